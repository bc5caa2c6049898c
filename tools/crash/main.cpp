// fh_crash: kills scripted sessions of the game at random moments and checks what each
// kill left in the store. `make crash-test TRIALS=N` runs it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/command_line.h"
#include "tools/crash/crash_harness.h"

int main(int argc, char** argv) {
    fh::crash::Options o;
    long long number = 0;
    // Makes the parser for one number option: `least` is its lower bound and `into` its target, so
    // --seed 0 passes while --trials 0 is refused. An empty string means accepted, other text is
    // the error. The target keeps its default when the value is refused.
    auto count = [&number](long long least, long long* into) {
        return [&number, least, into](const std::string& v) {
            if (!fh::parseWholeNumber(v, number) || number < least) return std::string("takes a whole number");
            *into = number;
            return std::string();
        };
    };
    long long trials = 500, seed = 1, rounds = 12;
    bool help = false;
    const std::vector<fh::CommandOption> options{
        {"--game", "FILE", "the game binary (else fernhollow beside this program)",
         [&o](const std::string& v) { o.game = v; return std::string(); }},
        {"--trials", "N", "how many sessions to kill (500)", count(1, &trials)},
        {"--seed", "N", "the seed of the kill moments and the sessions (1)", count(0, &seed)},
        {"--rounds", "N", "rounds of play in a session (12)", count(1, &rounds)},
        {"--work", "DIR", "where the trials' folders go (else a fresh folder under the temp folder)",
         [&o](const std::string& v) { o.workDir = v; return std::string(); }},
        {"--help", "", "print this help, then exit", [&help](const std::string&) { help = true; return std::string(); }},
    };
    if (std::string error = fh::parseCommandLine(options, argc, argv); !error.empty()) {
        std::cerr << "fh_crash: " << error << "\n";
        // Status 2 says that no verdict was reached, for bad options here and for an exception
        // from the trials below. Status 1 is kept for trials that ran and found a problem, so a
        // caller can tell the two apart.
        return 2;
    }
    if (help) {
        std::cout << "usage: fh_crash [OPTION]...\nKills scripted sessions of the game with SIGKILL and checks each "
                     "store: SQLite's integrity,\nevery acknowledged set, book and garden, and a start on it.\n\n"
                  << fh::describeOptions(options);
        return 0;
    }
    namespace fs = std::filesystem;
    if (o.game.empty()) o.game = (fs::path(argv[0]).parent_path() / "fernhollow").string();
    bool ownWork = o.workDir.empty();
    // The process id in the name keeps two runs at the same time out of each other's folders.
    if (ownWork) o.workDir = (fs::temp_directory_path() / ("fh-crash-" + std::to_string(::getpid()))).string();
    o.trials = int(trials);
    o.seed = std::uint64_t(seed);
    o.rounds = int(rounds);
    try {
        fh::crash::Summary sum = fh::crash::runTrials(o, std::cerr);
        std::cout << sum.figures() << "\n";
        // Deletes just the folder this program chose itself, and only after a clean result. A
        // folder given with --work stays, and after a bad trial the evidence stays too.
        if (ownWork && sum.clean()) fs::remove_all(o.workDir);
        return sum.clean() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "fh_crash: " << e.what() << "\n";
        return 2;
    }
}
