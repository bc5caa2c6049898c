#pragma once
// The saved game by hand, from the command line: --export-save FILE, --import-save FILE,
// --list-backups and --restore-backup NAME. Each works on the data folder of the run
// (--data-dir, else the player's own) while no copy of the game holds it, and ends.
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/app.h"

namespace fh {

// Statuses of the commands besides those of the game (0 done, 4 the saved game cannot be
// opened, 6 the folder is in use): the save or backup asked for was refused, and
// nothing changed.
inline constexpr int kSaveRefused = 1;

// Runs the command argv names, with the game's other options (--data-dir) around it;
// none when argv names no such command. `err` gets what went wrong, `out` what was done.
std::optional<int> runSaveCommand(const AppIdentity& identity, int argc, char** argv, std::ostream& out,
                                  std::ostream& err);

// The usage lines of the commands, for --help.
std::string saveCommandsUsage();

// Imports a checked save into `store` as one batch, after a backup of the store's file
// in `dataDir` at `localNow`. "" when done (`backupName` names the backup), else why not,
// with nothing changed.
std::string importSave(PrefsStore& store, const std::string& dataDir, const std::string& saveText, double localNow,
                       bool korean, std::string& backupName);

}  // namespace fh
