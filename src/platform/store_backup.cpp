/*
 * Copies a live SQLite store into time-stamped files, thins those files out, and puts one back
 * when the store is damaged. Backing up and restoring take the same path: copyDatabase writes a
 * temporary neighbour, checkBackupFile examines it, and a rename gives it its final name. The
 * stamp in the name is what listing, pruning and lookup go by, read through momentOfName. A
 * restore needs the target and its -wal and -shm gone first, so recoverFromBackup calls
 * moveStoreAside before restoreBackup. Copying, checking and restoring report failure as text,
 * empty for success, while moveStoreAside throws.
 */
#include "platform/store_backup.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "platform/civil_date.h"
#include "platform/log.h"
#include "platform/prefs_sqlite.h"

namespace fh {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBackupHead = "prefs-";
constexpr const char* kBackupTail = ".sqlite";
// Kept whatever their age, so a game left alone for months still has backups.
constexpr int kNewestKept = 3;
// Calendar days counting today: if today is day 100, the window is days 94 to 100.
constexpr int kDaysKept = 7;

struct Moment {
    long long year;
    unsigned month, day, hour, minute, second;
};

Moment momentOf(double localSeconds) {
    const auto total = static_cast<long long>(std::floor(localSeconds));
    long long days = total / 86400, rest = total % 86400;
    // Division truncates toward zero, so a moment before day 0 leaves a negative remainder. For
    // -1, days 0 and rest -1 become days -1 and rest 86399, which is 23:59:59.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    const CivilDate d = civilFromDays(days);
    return {d.year, d.month, d.day, unsigned(rest / 3600), unsigned(rest / 60 % 60), unsigned(rest % 60)};
}

// Fields are zero-padded and run from year to second, so for four-digit years text order is time
// order. listBackups sorts by that, and momentOfName counts on the 19 characters.
std::string stampOf(double localSeconds) {
    const Moment m = momentOf(localSeconds);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u_%02u-%02u-%02u", m.year, m.month, m.day, m.hour, m.minute, m.second);
    return text;
}

// The moment of a backup's name; none for any other name.
std::optional<double> momentOfName(const std::string& name) {
    const std::string head = kBackupHead, tail = kBackupTail;
    // prefs-yyyy-MM-dd_HH-mm-ss.sqlite
    if (name.size() != head.size() + 19 + tail.size() || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    const std::string s = name.substr(head.size(), 19);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Dashes belong at 4, 7, 13 and 16, an underscore at 10, and '0' stands for any digit.
        // Once this loop has passed, the stoi calls below cannot throw.
        const char want = i == 4 || i == 7 || i == 13 || i == 16 ? '-' : i == 10 ? '_' : '0';
        if (want == '0' ? (s[i] < '0' || s[i] > '9') : s[i] != want) return std::nullopt;
    }
    const int year = std::stoi(s.substr(0, 4));
    const unsigned month = unsigned(std::stoi(s.substr(5, 2))), day = unsigned(std::stoi(s.substr(8, 2)));
    const int hour = std::stoi(s.substr(11, 2)), minute = std::stoi(s.substr(14, 2)), second = std::stoi(s.substr(17, 2));
    // The right shape is not yet a date: 2027-02-30 gets this far and is refused here. The month
    // is tested first, so daysInMonth gets only 1 to 12.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    // The reverse of momentOf: 18:48:09 adds 64800 + 2880 + 9 = 67689 seconds to the start of its
    // day.
    return double(daysFromCivil(year, month, day) * 86400 + hour * 3600LL + minute * 60LL + second);
}

// Closes the handle on every way out of a function. sqlite3_close accepts null, so an unopened one
// is fine; a copy of this struct would close the same handle twice.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

// The handle lands in `c` even when opening fails, because SQLite usually hands one back then too
// and it must still be closed.
std::string openDb(Connection& c, const std::string& path, int flags) {
    const int rc = sqlite3_open_v2(path.c_str(), &c.db, flags, nullptr);
    if (rc == SQLITE_OK) {
        // A lock held briefly by another connection is waited out for up to two seconds before
        // SQLite reports busy.
        sqlite3_busy_timeout(c.db, 2000);
        return "";
    }
    // A null handle means SQLite could not allocate one, so only the result code can supply the
    // text.
    return c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(rc);
}

// Copies the database at `from` to a new file `to` page by page through SQLite's online
// backup, which reads one consistent moment however the source is being written; the
// copy is left in rollback-journal mode, a single file that opens read-only.
std::string copyDatabase(const std::string& from, const std::string& to) {
    std::error_code ec;
    // A leftover from an interrupted run would otherwise be opened as the destination.
    fs::remove(to, ec);
    Connection src, dst;
    // Without the CREATE flag a missing source is an error, not a new empty database.
    if (auto e = openDb(src, from, SQLITE_OPEN_READWRITE); !e.empty()) return "cannot open " + from + ": " + e;
    if (auto e = openDb(dst, to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); !e.empty())
        return "cannot create " + to + ": " + e;
    sqlite3_backup* backup = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!backup) return std::string("backup refused: ") + sqlite3_errmsg(dst.db);
    // -1 asks for all pages in one call, so only SQLITE_DONE is success. Busy or locked counts as
    // failure; there is no retry loop here.
    const int step = sqlite3_backup_step(backup, -1);
    // Must run after a failed step too, since it frees the backup object. The step's code is kept
    // apart because finish does not report a step that was merely busy or locked.
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finish != SQLITE_OK)
        return std::string("backup failed: ") + sqlite3_errstr(step != SQLITE_DONE ? step : finish);
    char* error = nullptr;
    // Pages copied from a WAL-mode source carry that mode in the header, so it is changed on the
    // copy once the backup has finished.
    if (sqlite3_exec(dst.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : "journal mode";
        sqlite3_free(error);
        return why;
    }
    return "";
}

// The error_code overload does not throw for a file it cannot delete, so cleanup cannot hide the
// error being returned and one stubborn file does not stop a prune.
void removeQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

}  // namespace

std::string backupsFolder(const std::string& dataDir) { return (fs::path(dataDir) / kBackupsFolderName).string(); }

// Run on finished backups and also on temporary copies before their rename. It stops at the first
// problem: the store's own check, then SQLite's integrity check, then the exact column list.
std::string checkBackupFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return "no such file";
    // the store's own check (on copies): integrity, the one prefs table, its id
    const StoreCheck store = checkStoreFile(path);
    if (store.fault != StoreFault::None) return store.message;
    // A store can be without fault and still fresh; that leaves nothing to restore, so it is
    // refused.
    if (store.fresh) return "an empty file";
    Connection c;
    if (auto e = openDb(c, path, SQLITE_OPEN_READONLY); !e.empty()) return e;
    sqlite3_stmt* st = nullptr;
    std::string result;
    int rc = sqlite3_prepare_v2(c.db, "PRAGMA integrity_check", -1, &st, nullptr);
    // A sound database gives a single row reading "ok". Otherwise the first row already names a
    // problem, which is enough to refuse the file.
    if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        result = text ? text : "";
    } else {
        result = sqlite3_errmsg(c.db);
    }
    // Finalizing a null statement does nothing, so this also serves a failed prepare. The error
    // text was read before it.
    sqlite3_finalize(st);
    if (result != "ok") return "integrity check: " + result;
    std::string columns;
    // For a missing table this query gives no rows rather than an error, so `columns` stays empty.
    rc = sqlite3_prepare_v2(c.db, "SELECT name FROM pragma_table_info('prefs')", -1, &st, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        columns += (columns.empty() ? "" : ",") + std::string(name ? name : "");
    }
    sqlite3_finalize(st);
    // Order counts as well: key,value,kind is refused.
    if (columns != "key,kind,value") return columns.empty() ? "no prefs table" : "prefs table with columns " + columns;
    return "";
}

std::optional<StoreBackup> makeBackup(const std::string& storePath, const std::string& dataDir, double localNow,
                                      std::string& error) {
    const std::string folder = backupsFolder(dataDir);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + folder + ": " + ec.message();
        return std::nullopt;
    }
    StoreBackup made;
    made.name = std::string(kBackupHead) + stampOf(localNow) + kBackupTail;
    made.path = (fs::path(folder) / made.name).string();
    // Floored to equal what momentOfName reads back from the name.
    made.madeAt = std::floor(localNow);
    // beside, under a name no listing takes for a backup, until it has passed its check
    const std::string part = made.path + ".part";
    // Assigned afresh, so text the caller left in `error` is not taken for a failure. Each later
    // step runs only while it is empty.
    error = copyDatabase(storePath, part);
    if (error.empty()) error = checkBackupFile(part);
    if (error.empty()) {
        // Within one folder the rename moves no data; on POSIX it replaces a backup made in the
        // same second.
        fs::rename(part, made.path, ec);
        if (ec) error = "cannot rename the backup into place: " + ec.message();
    }
    if (!error.empty()) {
        removeQuietly(part);
        removeQuietly(part + "-journal");
        logf("backup: none made of {}: {}", storePath, error);
        return std::nullopt;
    }
    // Reached only after the rename, so a failed attempt deletes no older backup.
    pruneBackups(dataDir, localNow);
    return made;
}

std::vector<StoreBackup> listBackups(const std::string& dataDir) {
    std::vector<StoreBackup> found;
    std::error_code ec;
    // A missing folder sets `ec` and gives an empty list.
    for (fs::directory_iterator it(backupsFolder(dataDir), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (auto at = momentOfName(name); at && it->is_regular_file(ec))
            found.push_back({name, it->path().string(), *at});
    }
    // Newest first: backupsToKeep and recoverFromBackup both depend on this order.
    std::sort(found.begin(), found.end(), [](const StoreBackup& a, const StoreBackup& b) { return a.name > b.name; });
    return found;
}

// Either rule is enough to keep a backup, and the result matches `backups` index by index. With
// seven from today (0 to 6) and one from yesterday (7), 0, 1 and 2 stay by count and 7 as its
// day's newest; 3 to 6 go.
std::vector<bool> backupsToKeep(const std::vector<StoreBackup>& backups, double localNow) {
    std::vector<bool> keep(backups.size(), false);
    const long long today = static_cast<long long>(std::floor(localNow / 86400));
    std::map<long long, bool> dayKept;
    for (std::size_t i = 0; i < backups.size(); ++i) {
        if (int(i) < kNewestKept) keep[i] = true;
        const long long day = static_cast<long long>(std::floor(backups[i].madeAt / 86400));
        // The first backup met for a day is its newest. One dated after today, as when the clock
        // was set back, gets no daily place and stays only among the newest three.
        if (day > today - kDaysKept && day <= today && !dayKept[day]) {
            dayKept[day] = true;
            keep[i] = true;
        }
    }
    return keep;
}

// Must not run while a backup is being written to this folder, because it deletes .part files;
// makeBackup calls it after its rename.
void pruneBackups(const std::string& dataDir, double localNow) {
    // what a kill during an earlier backup left beside
    std::error_code ec;
    for (fs::directory_iterator it(backupsFolder(dataDir), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Searching inside the name also catches "….sqlite.part-journal". What stands before
        // ".part" must be a backup's name, so other files are left alone.
        if (name.find(".sqlite.part") != std::string::npos && momentOfName(name.substr(0, name.find(".part"))))
            removeQuietly(it->path().string());
    }
    const auto backups = listBackups(dataDir);
    const auto keep = backupsToKeep(backups, localNow);
    for (std::size_t i = 0; i < backups.size(); ++i)
        if (!keep[i]) removeQuietly(backups[i].path);
}

std::optional<StoreBackup> findBackup(const std::string& dataDir, const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || !momentOfName(name))
        return std::nullopt;
    // The path comes from the listing, not from the caller's text.
    for (const auto& b : listBackups(dataDir))
        if (b.name == name) return b;
    return std::nullopt;
}

std::string moveStoreAside(const std::string& storePath, double localNow, const std::string& word) {
    const fs::path store(storePath);
    const std::string asideName = store.stem().string() + "." + word + "-" + stampOf(localNow) + store.extension().string();
    const fs::path aside = store.parent_path() / asideName;
    std::error_code ec;
    // With no store file nothing is moved, not even a -wal or -shm lying there.
    if (!fs::exists(store, ec)) return "";
    fs::rename(store, aside, ec);
    if (ec) throw std::runtime_error("cannot move " + storePath + " aside: " + ec.message());
    // the WAL and its index go with it, so the pair still opens as it was
    for (const char* tail : {"-wal", "-shm"}) {
        // SQLite finds these by adding the tail to the full database name, so the new names are
        // built the same way.
        const fs::path from = storePath + tail;
        if (fs::exists(from, ec)) fs::rename(from, aside.string() + tail, ec);
        if (ec) throw std::runtime_error("cannot move " + from.string() + " aside: " + ec.message());
    }
    // The move is already done, so failing to make the path absolute only means returning it as
    // built.
    const fs::path whole = fs::absolute(aside, ec);
    return ec ? aside.string() : whole.lexically_normal().string();
}

// Checks the backup before writing and the copy before renaming, so a bad copy ends in the
// .restoring file and not at `storePath`.
std::string restoreBackup(const StoreBackup& backup, const std::string& storePath) {
    if (auto why = checkBackupFile(backup.path); !why.empty()) return backup.name + " is not sound: " + why;
    std::error_code ec;
    // a WAL left beside would be read into the restored file as its own
    for (const char* tail : {"", "-wal", "-shm"})
        if (fs::exists(storePath + tail, ec)) return storePath + tail + " is still there; move it aside first";
    const std::string part = storePath + ".restoring";
    std::string error = copyDatabase(backup.path, part);
    if (error.empty()) error = checkBackupFile(part);
    if (error.empty()) {
        fs::rename(part, storePath, ec);
        if (ec) error = "cannot rename the restored store into place: " + ec.message();
    }
    if (!error.empty()) {
        removeQuietly(part);
        removeQuietly(part + "-journal");
    }
    return error;
}

std::optional<StoreRecovery> recoverFromBackup(const std::string& storePath, const std::string& dataDir,
                                               double localNow) {
    for (const auto& backup : listBackups(dataDir)) {
        if (auto why = checkBackupFile(backup.path); !why.empty()) {
            logf("backup: {} is not sound ({}); trying an older one", backup.name, why);
            continue;
        }
        // Done only once a sound backup is in hand. If the move fails, the exception passes
        // through to the caller.
        const std::string aside = moveStoreAside(storePath, localNow);
        if (auto why = restoreBackup(backup, storePath); !why.empty()) {
            logf("backup: {} could not be put back ({})", backup.name, why);
            // the damaged store goes back where it was, as it was
            std::error_code ec;
            if (!aside.empty()) {
                fs::rename(aside, storePath, ec);
                for (const char* tail : {"-wal", "-shm"})
                    if (fs::exists(aside + tail, ec)) fs::rename(aside + tail, storePath + tail, ec);
            }
            // A failed restore ends the search; only backups that fail their check lead on to an
            // older one.
            return std::nullopt;
        }
        return StoreRecovery{backup, aside};
    }
    return std::nullopt;
}

std::string backupMomentText(const StoreBackup& backup) {
    std::string s = stampOf(backup.madeAt);
    // Index 10 is the underscore, 13 and 16 the dashes of the time; the date's dashes at 4 and 7
    // stay.
    s[10] = ' ';
    s[13] = ':';
    s[16] = ':';
    return s;
}

}  // namespace fh
