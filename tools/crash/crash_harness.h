#pragma once
// The crash harness: plays a scripted session of the real game in a child process,
// kills it with SIGKILL at a random moment, then checks what the kill left: SQLite's
// own integrity check, that every set the store had acknowledged is there, that the
// book and the garden agree, and that the game starts on the store.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace fh::crash {

// What one check found wrong; empty when all is well.
using Problems = std::vector<std::string>;

// SQLite's integrity check of the store file, and that its table reads.
Problems integrityProblems(const std::string& storeFile);

// Sets the store log (see platform/store_log.h) marks done whose value is not in the
// store. A later try of the same key may have reached the file before the kill, so its
// value counts as well.
// `checked`, when given, gets how many keys had an acknowledged set.
Problems lostSets(const std::string& storeFile, const std::string& logFile, int* checked = nullptr);

// The book and the garden: each kind's counter equals the entries of that kind marked
// owned, and the garden's layout holds exactly the owned plants, as many as its count.
Problems disagreements(const std::string& storeFile);

// The scripted session: the first day claimed, then rounds of a draw, a plant from the
// pot and a restart or an absence.
std::string sessionScript(int rounds);

struct Options {
    std::string game;     // the fernhollow binary
    std::string workDir;  // each trial gets a folder below it
    std::uint64_t seed = 1;
    int trials = 20;
    int rounds = 12;
    bool keepBad = true;  // a bad trial's folder stays, for a look
};

struct Summary {
    int trials = 0;
    int corrupt = 0;
    int lost = 0;            // trials with a lost set
    int disagreements = 0;
    int failedStarts = 0;
    int killedMidway = 0;    // the kill came before the session's end
    int checkedKeys = 0;     // keys with an acknowledged set, over all trials
    std::vector<std::string> notes;  // what went wrong, trial by trial
    bool clean() const { return corrupt == 0 && lost == 0 && disagreements == 0 && failedStarts == 0; }
    // "500 trials, 0 corrupt, 0 lost, 0 disagreements, 0 failed starts (...)"
    std::string figures() const;
};

// Runs the trials; a line per bad trial goes to `progress`. Throws std::runtime_error
// when the session itself does not run to its end without a kill.
Summary runTrials(const Options& options, std::ostream& progress);

}  // namespace fh::crash
