#pragma once
// Backups of the saved game in backups/ of the data folder, made with SQLite's online
// backup from a connection of their own (never by copying a live file): written beside
// under a temporary name, checked (integrity, the store's table) and only then renamed
// into place, so a kill during a backup leaves the last good one as it was.
//
// Names are the local moment they were made: "prefs-2027-01-03_18-48-09.sqlite". The
// folder keeps the last three and the newest of each of the last seven days.
#include <optional>
#include <string>
#include <vector>

namespace fh {

inline constexpr const char* kBackupsFolderName = "backups";

struct StoreBackup {
    std::string name;    // as --list-backups prints it
    std::string path;
    double madeAt = 0;   // local seconds (see WallClock), from the name
};

std::string backupsFolder(const std::string& dataDir);

// "" when the file at `path` is a sound store (SQLite's integrity check passes and it
// holds the prefs table as the game makes it); else what is wrong.
std::string checkBackupFile(const std::string& path);

// Backs up the store file `storePath` into the backups folder of `dataDir` as of
// `localNow`, then prunes the folder. The new backup, or none with `error` set (the
// backups there are left as they were).
std::optional<StoreBackup> makeBackup(const std::string& storePath, const std::string& dataDir, double localNow,
                                      std::string& error);

// The backups in the folder, newest first (names of the game's own form only).
std::vector<StoreBackup> listBackups(const std::string& dataDir);

// Which of `backups` (newest first) to keep as of `localNow`: the newest three and the
// newest of each of the last seven days.
std::vector<bool> backupsToKeep(const std::vector<StoreBackup>& backups, double localNow);
void pruneBackups(const std::string& dataDir, double localNow);

// The backup of that name, as --list-backups printed it; none for a path, an unknown
// name or anything else.
std::optional<StoreBackup> findBackup(const std::string& dataDir, const std::string& name);

// The store's file and its WAL and index moved aside unchanged, renamed with `word` and
// the moment ("prefs.damaged-2027-01-03_18-48-09.sqlite"). Returns the new path of the store file
// ("" when there was none to move); throws std::runtime_error when it cannot move them.
std::string moveStoreAside(const std::string& storePath, double localNow, const std::string& word = "damaged");

// Puts `backup` in place of the store at `storePath` (which must not be open): copied
// through SQLite beside it, checked, renamed into place. "" or what went wrong, with
// the store file untouched.
std::string restoreBackup(const StoreBackup& backup, const std::string& storePath);

// A store that failed its check at start, put back from the newest backup that passes
// its own: the store and its WAL moved aside unchanged first. None when no backup is
// good, and then nothing was moved.
struct StoreRecovery {
    StoreBackup from;
    std::string aside;  // where the damaged store went
};
std::optional<StoreRecovery> recoverFromBackup(const std::string& storePath, const std::string& dataDir,
                                               double localNow);

// "2027-01-03 18:48:09" of a backup's moment, for messages.
std::string backupMomentText(const StoreBackup& backup);

}  // namespace fh
