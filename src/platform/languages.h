#pragma once
// The languages a game speaks, each with the texts the engine itself shows a player (the
// saved game's faults, a second copy on the same data, the simulated ad video). The game
// gives them with its identity; the engine holds no language of its own.
#include <string>
#include <vector>

namespace fh {

struct EngineTexts {
    // The saved game's message: its title in play and at start.
    std::string cannotSave, cannotOpen;
    // What is wrong, and what to do.
    std::string readOnly, diskFull, locked, damaged, foreign, strayWal, readOnlyDisk, replaced, refused;
    // The last line: in play the game waits and retries; at start, start again.
    std::string waitInPlay, startAgain;
    std::string secondCopy;
    // The saved game put back from a backup at start; "{when}" in `restoredBody` is the
    // backup's moment, "{aside}" where the damaged file went.
    std::string restoredTitle, restoredBody, restoredFooter;
    // The simulated ad video; "{}" in `rewardIn` is the seconds left.
    std::string adTitle, adEarned, adRewardIn, adClose, adSkip;
};

struct Language {
    std::string code;  // as --lang and the system locale name it ("xx" for xx_YY.UTF-8)
    std::string name;  // as the usage names it
    EngineTexts texts;
};

// The language of a run: `asked` when the game speaks it, else the one the system locale
// names (the first of LC_ALL, LC_MESSAGES, LANG that is set), else the game's first. None
// when the game names no language.
const Language* runLanguage(const std::vector<Language>& languages, const std::string& asked);

// The engine's own texts in the running engine's language; empty texts when the game
// gave none.
const EngineTexts& engineTexts();

}  // namespace fh
