/*
 * Runs the saved-game commands of the command line and holds the import they share with the option
 * panel. split takes the command and its value out of argv and leaves the other options for
 * parseOptions, which settles the data folder. Listing is answered at once; export, import and
 * restore first lock the folder. Problems travel as text, with "" for success, and runSaveCommand
 * turns them into a line on err and an exit status.
 */
#include "shell/save_commands.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "core/save_code.h"
#include "platform/command_line.h"
#include "platform/prefs_sqlite.h"
#include "platform/store_backup.h"
#include "platform/store_guard.h"

namespace fh {

namespace fs = std::filesystem;

namespace {

enum class Command { None, Export, Import, List, Restore };

struct Asked {
    Command command = Command::None;
    std::string value;  // the file or the backup's name
    // Pointers into argv, with the program name first, so that parseOptions can read them as an
    // argument list.
    std::vector<char*> rest;  // the game's own options
};

const std::vector<CommandOption> kUsage = {
    {"--export-save", "FILE", "write the whole saved game to FILE as one portable save, then exit", nullptr},
    {"--import-save", "FILE", "check the save in FILE whole and load it, after a backup of the saved game, then exit",
     nullptr},
    {"--list-backups", "", "list the backups of the saved game, newest first, then exit", nullptr},
    {"--restore-backup", "NAME", "put the backup NAME (as --list-backups prints it) in place of the saved game, then exit",
     nullptr},
};

// Pulls the command out of argv; an error for two commands or a missing value.
std::string split(int argc, char** argv, Asked& asked) {
    if (argc > 0) asked.rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        bool valueGiven = false;
        // Cuts at the first "=" alone: "--export-save=my=save.txt" gives the option
        // "--export-save" and the value "my=save.txt".
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            valueGiven = true;
        }
        Command c = arg == "--export-save"    ? Command::Export
                    : arg == "--import-save"  ? Command::Import
                    : arg == "--list-backups" ? Command::List
                    : arg == "--restore-backup" ? Command::Restore
                                                : Command::None;
        if (c == Command::None) {
            // Passes on the uncut argument, so that an option such as --data-dir=DIR keeps its
            // value.
            asked.rest.push_back(argv[i]);
            continue;
        }
        if (asked.command != Command::None) return "takes one of --export-save, --import-save, --list-backups and --restore-backup at a time";
        asked.command = c;
        if (c == Command::List) {
            if (valueGiven) return "--list-backups takes no value";
            continue;
        }
        if (!valueGiven) {
            if (i + 1 >= argc) return arg + " needs a value";
            // Takes the next argument whatever it looks like, and steps past it so that the loop
            // does not read it as an option.
            value = argv[++i];
        }
        // Catches "--import-save=" as well as an empty argument after the option.
        if (value.empty()) return arg + " needs a value";
        asked.value = value;
    }
    return "";
}

// Failure shows in `error`, not in the result, because an empty file also reads as "". `error` is
// written on failure alone, so the caller has to pass it in empty.
std::string readFile(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return "";
    }
    // The size is tested before reading, so an oversized file is never taken into memory. A file
    // of exactly kMostSaveBytes still passes.
    if (size > kMostSaveBytes) {
        error = path + " is far larger than any save";
        return "";
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that did not open has its fail bit set without the end-of-file bit, and is reported
    // here.
    if (!in && !in.eof()) error = "cannot read " + path;
    return text.str();
}

// Writes beside `path` and renames into place, so a failed write leaves no half save.
std::string writeFile(const std::string& path, const std::string& text) {
    // The same folder as the target, so the rename does not have to cross file systems.
    const std::string part = path + ".part";
    {
        // The inner block closes the stream before the rename below, which some systems refuse for
        // an open file.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes the buffered bytes out now, so that a full disk shows in the stream's state; an
        // error during the destructor's close would go unnoticed.
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(part, ec);
            return "cannot write " + part;
        }
    }
    std::error_code ec;
    // Replaces a file that already has this name.
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        return "cannot write " + path + ": " + ec.message();
    }
    return "";
}

}  // namespace

std::string saveCommandsUsage() { return "\nSaved game:\n" + describeOptions(kUsage); }

// Goes from the checks that write nothing, through the backup, to the single write at the end, so
// a return before replaceAll leaves the store's values alone. The text is checked here even if the
// caller has done so, because the paste button brings it straight from the clipboard.
std::string importSave(PrefsStore& store, const std::string& dataDir, const std::string& saveText, double localNow,
                       bool korean, std::string& backupName) {
    const SaveCheck check = readSave(saveText);
    if (!check.ok()) return saveProblemText(check, korean);
    // Asked before the backup, so that no backup is made for an import that could not be stored.
    if (store.writeFault() != StoreFault::None)
        return korean ? "지금은 저장할 수 없습니다. 잠시 후 다시 해 주세요." : "The game cannot save now; try again in a moment.";
    std::string error;
    // A store without a file counts as a failed backup, which stops the import.
    const auto backup = store.filePath().empty() ? std::nullopt : makeBackup(store.filePath(), dataDir, localNow, error);
    if (!backup)
        return korean ? "지금 게임을 백업할 수 없어 불러오지 않았습니다." : "The game could not be backed up first, so nothing is loaded.";
    // Set before the replacement, so the caller has the backup's name even when the write then
    // fails.
    backupName = backup->name;
    if (!store.replaceAll(check.entries))
        return korean ? "저장할 수 없어 불러오지 않았습니다." : "The save could not be written, so nothing is loaded.";
    return "";
}

// Besides the statuses named in the header, 2 stands for a command line that cannot be used. No
// value at all means that argv holds no command and the caller goes on as usual.
std::optional<int> runSaveCommand(const AppIdentity& identity, int argc, char** argv, std::ostream& out,
                                  std::ostream& err) {
    Asked asked;
    const std::string wrong = split(argc, argv, asked);
    if (asked.command == Command::None && wrong.empty()) return std::nullopt;
    const std::string me = identity.name + ": ";
    if (!wrong.empty()) {
        err << me << wrong << "\n";
        return 2;
    }
    std::string error;
    // Gets the arguments without the command and its value, so --data-dir may stand before or
    // after them.
    auto options = parseOptions(identity, int(asked.rest.size()), asked.rest.data(), error);
    if (!options) {
        err << me << error << "\n";
        return 2;
    }
    const std::string dataDir = options->dataDir.empty() ? defaultDataDir(identity.name) : options->dataDir;
    const std::string storePath = (fs::path(dataDir) / kPrefsFileName).string();
    SystemWallClock clock;

    // Answered before the lock is taken, so the list can be printed while a copy of the game holds
    // the folder.
    if (asked.command == Command::List) {
        const auto backups = listBackups(dataDir);
        if (backups.empty()) out << "no backups in " << backupsFolder(dataDir) << "\n";
        for (const auto& b : backups) {
            // A damaged backup stays in the list, with the reason after its time.
            const std::string why = checkBackupFile(b.path);
            out << b.name << "  " << backupMomentText(b) << (why.empty() ? "" : "  damaged: " + why) << "\n";
        }
        return 0;
    }

    // Declared outside the try block, so it lives until the function returns and spans the whole
    // command.
    DataFolderLock lock;
    try {
        lock.take(dataDir);
    } catch (const DataFolderInUse& e) {
        err << me << e.what() << "\n";
        return 6;
    }
    std::error_code ec;
    try {
        switch (asked.command) {
        case Command::Export: {
            // Tested before the store is opened, so a mistaken data folder ends in a message
            // instead of an export.
            if (!fs::exists(storePath, ec)) {
                err << me << "no saved game in " << dataDir << "\n";
                return kSaveRefused;
            }
            SqlitePrefs store(storePath);
            // Kept in a variable so that the number printed is that of the entries written.
            const SaveEntries entries = storeEntries(store);
            if (auto why = writeFile(asked.value, writeSave(entries)); !why.empty()) {
                err << me << why << "\n";
                return kSaveRefused;
            }
            out << "saved " << entries.size() << " values to " << asked.value << "\n";
            return 0;
        }
        case Command::Import: {
            const std::string text = readFile(asked.value, error);
            if (!error.empty()) {
                err << me << error << "; nothing changed\n";
                return kSaveRefused;
            }
            // checked before the store is even opened: a bad save touches nothing
            if (const SaveCheck check = readSave(text); !check.ok()) {
                err << me << asked.value << ": " << saveProblemText(check, false) << " Nothing changed.\n";
                return kSaveRefused;
            }
            SqlitePrefs store(storePath);
            std::string backupName;
            if (auto why = importSave(store, dataDir, text, clock.now(), false, backupName); !why.empty()) {
                err << me << why << "\n";
                return kSaveRefused;
            }
            out << "loaded " << asked.value << "; the saved game before is backed up as " << backupName << "\n";
            return 0;
        }
        case Command::Restore: {
            const auto backup = findBackup(dataDir, asked.value);
            if (!backup) {
                err << me << "'" << asked.value << "' is not a backup name that --list-backups prints; give the name alone\n";
                return kSaveRefused;
            }
            // Checked before the saved game is moved, so a damaged backup leaves it in its place.
            if (auto why = checkBackupFile(backup->path); !why.empty()) {
                err << me << backup->name << " is damaged (" << why << "); nothing changed\n";
                return kSaveRefused;
            }
            // Moved, not deleted: the moved file is the way back if the restore fails, and stays
            // as a copy if it succeeds. An empty name means there is nothing to put back.
            const std::string aside = moveStoreAside(storePath, clock.now(), "replaced");
            if (auto why = restoreBackup(*backup, storePath); !why.empty()) {
                // the saved game goes back as it was
                if (!aside.empty()) {
                    fs::rename(aside, storePath, ec);
                    // SQLite finds these side files by the database's name, and the newest commits
                    // may be in "-wal" alone, so they return together with the main file.
                    for (const char* tail : {"-wal", "-shm"})
                        if (fs::exists(aside + tail, ec)) fs::rename(aside + tail, storePath + tail, ec);
                }
                err << me << why << "; nothing changed\n";
                return kSaveRefused;
            }
            out << "restored the saved game from " << backup->name << " (" << backupMomentText(*backup) << ")";
            if (!aside.empty()) out << "; the one before is kept as " << aside;
            out << "\n";
            return 0;
        }
        // None and List have returned further up, so no command gets here.
        default: break;
        }
    } catch (const PrefsError& e) {
        err << me << e.what() << "\n";
        return 4;
    } catch (const std::exception& e) {
        err << me << e.what() << "\n";
        return 4;
    }
    return 2;
}

}  // namespace fh
