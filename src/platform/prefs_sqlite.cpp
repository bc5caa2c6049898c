/*
 * Serves key/value settings from memory and mirrors them to one SQLite file: the getters look in
 * rows_, while a set changes both rows_ and the prefs table. Opening first checks copies of the
 * file, then opens it, gives it an id, loads its rows and, in WAL mode, starts a thread that folds
 * the WAL in over a second connection. When the file refuses a set, the value stays in rows_ and
 * also goes to held_, and fault_ names the cause until retryHeld() or writeAnew() gets it written.
 * The thread reports a vanished file through lost_, which the caller's thread acts on; mutex_
 * guards the stop flag and the count of sets.
 */
#include "platform/prefs_sqlite.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <random>

#include "platform/host.h"
#include "platform/log.h"

namespace fh {

namespace fs = std::filesystem;

namespace {

// A background checkpoint once this many sets have gone into the WAL, or every second.
constexpr int kCheckpointAfterSets = 256;
// Long enough for another connection's own short transaction, short enough that a
// frame never waits long on a program that keeps the file locked: its writes are held.
constexpr int kBusyTimeoutMs = 250;

// A SQLite result code that change(), run() and stepSet() report instead of touching the database;
// 0 means no injected failure.
std::atomic<int> injectedFailure{0};

// These numbers are the ones stored in the kind column, so changing their meaning would misread
// files already written.
const char* kindName(int kind) {
    switch (kind) {
    case 0: return "an integer";
    case 1: return "a float";
    case 2: return "a text";
    default: return "an unknown kind";
    }
}

// Leaves a statement ready for its next use, whatever path the caller returns by.
struct StatementReset {
    sqlite3_stmt* statement;
    // The bindings point into the caller's key and row without a copy, so they are dropped here
    // before those go away. The reset also ends the statement's use of the database, which would
    // otherwise stay open.
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

StoreFault classifyCode(int rc, int systemErrno) {
    // SQLite's word for a file deleted or renamed under an open connection.
    if (rc == SQLITE_READONLY_DBMOVED) return StoreFault::Replaced;
    // The low byte is the primary code. SQLITE_READONLY_DBMOVED is 1032, that is 8 + 4 * 256, and
    // would be masked to 8, plain SQLITE_READONLY, which is why it is tested before this.
    switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return StoreFault::ReadOnly;
    case SQLITE_FULL: return StoreFault::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return StoreFault::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return StoreFault::Damaged;
    default: break;
    }
    // Codes such as SQLITE_IOERR or SQLITE_CANTOPEN do not tell the cause, so the system's errno
    // decides. With an errno of 0 the answer is Refused.
    if (systemErrno == ENOSPC || systemErrno == EDQUOT) return StoreFault::DiskFull;
    if (systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM) return StoreFault::ReadOnly;
    return StoreFault::Refused;
}

// A file that cannot be written on a file system mounted read-only: the mount is the cause.
StoreFault classify(int rc, int systemErrno, const std::string& path) {
    const StoreFault fault = classifyCode(rc, systemErrno);
    // A read-only mount can only hide behind these two answers; a full disk, a lock or damage is
    // already a precise cause.
    if (fault != StoreFault::ReadOnly && fault != StoreFault::Refused) return fault;
    if (systemErrno == EROFS) return StoreFault::ReadOnlyDisk;
    fs::path folder = fs::path(path).parent_path();
    // A bare file name has an empty parent path, which statvfs() would not find; the file is then
    // in the current folder.
    if (folder.empty()) folder = ".";
    struct statvfs disk {};
    // If statvfs() itself fails, the first answer stands.
    if (::statvfs(folder.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY)) return StoreFault::ReadOnlyDisk;
    return fault;
}

// db may be null, as for an injected failure; errno then counts as 0. The detail is passed in as a
// string, so callers take SQLite's message before coming here.
[[noreturn]] void refuse(sqlite3* db, int rc, const std::string& path, const std::string& detail) {
    const StoreFault fault = classify(rc, db ? sqlite3_system_errno(db) : 0, path);
    throw PrefsError(storeFaultMessage(fault, path, detail), fault);
}

// A statement that may change the file: refused at once while tests inject a failure.
void change(sqlite3* db, const char* sql, const std::string& path) {
    if (const int failure = injectedFailure.load()) refuse(nullptr, failure, path, sqlite3_errstr(failure));
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc == SQLITE_OK) return;
    // The message is copied and SQLite's buffer freed before refuse() throws, or the buffer would
    // leak. sqlite3_free() takes null.
    std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    refuse(db, rc, path, message);
}

// NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use one
// connection at the same time. That is why the checkpoint thread gets its own.
sqlite3* openConnection(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It holds the message and
        // errno, so both are read before it is closed, and it must be closed or it leaks.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        const StoreFault fault = classify(rc, db ? sqlite3_system_errno(db) : errno, path);
        sqlite3_close(db);
        throw PrefsError(storeFaultMessage(fault, path, message), fault);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// The caller owns the statement and must finalize it before closing the connection.
sqlite3_stmt* prepare(sqlite3* db, const char* sql, const std::string& path) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) refuse(db, rc, path, sqlite3_errmsg(db));
    return statement;
}

// Runs a statement of the open transaction; a failure the tests inject comes first.
int run(sqlite3* db, const char* sql) {
    // Unlike change(), this hands the code back instead of throwing, so that the caller can roll
    // back and keep its rows.
    if (const int failure = injectedFailure.load()) return failure;
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace

// Returns "" for an empty database or one holding just the prefs table with the expected columns.
// A result that starts with "sqlite:" means SQLite could not read the schema, which callers treat
// as a read failure; other text means the database belongs to something else.
std::string storeSchemaFault(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &st, nullptr);
    bool table = false;
    std::string other;
    // rc runs through prepare, step and loop: a failed prepare skips the loop and is caught by the
    // SQLITE_DONE test below.
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const std::string t = type ? type : "", n = name ? name : "";
        // The prefs table is WITHOUT ROWID, so its primary key adds no automatic index to the
        // schema. An index, view or trigger listed here is therefore something extra; the first
        // one found is named in the message.
        if (t == "table" && n == "prefs") table = true;
        else if (other.empty()) other = t + " '" + n + "'";
    }
    std::string message = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return "sqlite:" + message;
    // No objects at all is a database not yet set up; openFile() creates the table in it later.
    if (!table && other.empty()) return "";
    if (!table) return "it has no prefs table";
    // Whatever else a file holds would run or be kept up by the game's own writes.
    if (!other.empty()) return "it holds a " + other + " beside the prefs table";

    // The names are joined in table order, so the same three columns in another order, say
    // "value,key,kind", are refused too. Column types are not compared.
    std::string columns;
    rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        columns += (columns.empty() ? "" : ",") + std::string(name ? name : "");
    }
    message = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return "sqlite:" + message;
    if (columns != "key,kind,value") return "its prefs table has the columns " + columns;
    return "";
}

// The id lives in user_version, a number in the database header. 0 means no id was given yet, and
// is also the result when the query fails.
long long storeIdOf(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    long long id = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        id = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return id;
}

namespace {

// A folder of its own under the system's temporary folder, removed with this.
class ScratchFolder {
public:
    // mkdtemp() replaces the X's inside the buffer, so the pattern must be a writable string. On
    // failure path_ stays empty and error_ holds the reason; the caller has to look at path()
    // before using it.
    ScratchFolder() {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "store-check-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        else error_ = std::strerror(errno);
    }
    // The error code overload keeps a failed removal from throwing out of a destructor.
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // Two objects with the same path would each remove the folder, the first while the other still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_, error_;
};

// What one copy (the file alone, or with its WAL) holds.
struct CopyLook {
    std::string fault;  // "" when sound and of our schema
    // True when SQLite could not read the copy or the integrity check failed. A fault text without
    // this flag or unopened means a readable database of another layout, which becomes Foreign
    // rather than Damaged.
    bool damaged = false;
    // The copy could not be opened at all: that says nothing of the saved game.
    bool unopened = false;
    int systemErrno = 0;
    long long id = 0;
};

// The copy is opened for writing because SQLite may have to roll back a journal or fold in a WAL,
// which changes files. This is why it is given copies and not the saved game.
CopyLook lookAtCopy(const std::string& file) {
    CopyLook look;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        std::string verdict;
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        // A sound database gives the single row "ok"; otherwise the first row describes the first
        // problem, and that one is enough here. rc is set back to SQLITE_OK so that a row is not
        // taken for an error below.
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            verdict = text ? text : "";
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) {
            look.fault = sqlite3_errmsg(db);
            look.damaged = true;
        } else if (verdict != "ok") {
            look.fault = "integrity check: " + verdict.substr(0, 200);
            look.damaged = true;
        } else {
            look.fault = storeSchemaFault(db);
            // Seven characters is the length of the "sqlite:" mark, cut off so that it does not
            // show up in the player's message.
            if (look.fault.rfind("sqlite:", 0) == 0) {
                look.fault = look.fault.substr(7);
                look.damaged = true;
            }
            look.id = storeIdOf(db);
        }
    } else {
        look.fault = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // A copy that cannot be opened may just be a trouble with the temporary folder, so it is
        // not evidence of damage. Other codes from opening do count as damage.
        look.damaged = (rc & 0xff) != SQLITE_CANTOPEN;
        look.unopened = !look.damaged;
        look.systemErrno = db ? sqlite3_system_errno(db) : 0;
    }
    // The texts were copied into look above, since SQLite's own message buffer goes with the
    // connection.
    sqlite3_close(db);
    return look;
}

bool nonEmptyFile(const std::string& path) {
    std::error_code ec;
    // On an error file_size() returns the largest possible number, which would pass the test for >
    // 0; the last test of ec is what turns that into false.
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

}  // namespace

// Decides whether the file may be opened for writing, reading the original and its side files only
// to copy them. The result is either fresh, a fault with its message, or the id of a sound store.
// The file is judged alone first and then with its WAL, so a fault that appears only in the second
// look can be put down to the WAL.
StoreCheck checkStoreFile(const std::string& path) {
    StoreCheck check;
    const std::string wal = path + "-wal";
    const std::string head = "prefs: cannot use '" + path + "' (";
    auto walFault = [&](StoreFault fault, const std::string& why) {
        check.fault = fault;
        check.message = head + why + "): the file '" + wal +
                        "' beside the saved game is not its own; both are left as they are. Move '" + wal +
                        "' away (not the saved game), then start again";
        return check;
    };
    // A missing file and one of zero bytes both count as a new store. A WAL with content beside
    // either cannot be folded into anything, so it is reported instead of being handed to SQLite.
    if (!nonEmptyFile(path)) {
        check.fresh = true;
        if (nonEmptyFile(wal)) return walFault(StoreFault::StrayWal, "a WAL with no saved game beside it");
        return check;
    }
    // Lives until the function returns, so each return below also removes the copies.
    ScratchFolder scratch;
    if (scratch.path().empty()) {
        check.fault = StoreFault::Refused;
        check.message = head + "no temporary folder to check it in: " + scratch.error() +
                        "): the saved game is left as it is; free the temporary folder (TMPDIR), then start again";
        return check;
    }
    auto copy = [&](const std::string& from, const std::string& to) {
        std::error_code ec;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        return ec;
    };
    auto cannotRead = [&](const std::string& file, const std::error_code& ec) {
        // The copy is written to the temporary folder, so ENOSPC speaks of that folder; DiskFull
        // would send the player to the disk of the saved game.
        const StoreFault fault = ec.value() == ENOSPC ? StoreFault::Refused : classify(SQLITE_CANTOPEN, ec.value(), file);
        check.fault = fault;
        check.message = storeFaultMessage(fault, file, "cannot read it to check it: " + ec.message());
        return check;
    };

    // A rollback journal left by a kill while the id was written goes with each copy:
    // opening rolls it back, as opening the store itself would.
    const std::string journal = path + "-journal";
    const bool hotJournal = nonEmptyFile(journal);

    // The file alone, as it was last folded in.
    const std::string alone = scratch.path() + "/alone.sqlite";
    // The WAL is left out on purpose: SQLite looks for side files by name beside the database,
    // finds none for this copy, and so shows what the file itself holds.
    if (auto ec = copy(path, alone)) return cannotRead(path, ec);
    if (hotJournal)
        if (auto ec = copy(journal, alone + "-journal")) return cannotRead(journal, ec);
    const CopyLook file = lookAtCopy(alone);
    if (file.unopened) {
        check.fault = classify(SQLITE_CANTOPEN, file.systemErrno, path);
        check.message = storeFaultMessage(check.fault, path, "cannot open a copy to check it: " + file.fault);
        return check;
    }
    // With its own content at fault the file is reported whatever its WAL holds; the WAL is not
    // looked at.
    if (!file.fault.empty()) {
        check.fault = file.damaged ? StoreFault::Damaged : StoreFault::Foreign;
        check.message = storeFaultMessage(check.fault, path, file.fault);
        return check;
    }
    check.id = file.id;
    if (!nonEmptyFile(wal)) return check;

    // With its WAL, as opening it would fold the WAL in.
    const std::string both = scratch.path() + "/both.sqlite";
    // A fresh copy, since opening the first one may have changed it, for example by rolling back
    // the journal.
    if (auto ec = copy(path, both)) return cannotRead(path, ec);
    if (hotJournal)
        if (auto ec = copy(journal, both + "-journal")) return cannotRead(journal, ec);
    // SQLite finds a WAL only under the database's name plus "-wal", so the copy has to be named
    // that way. The -shm index is not copied, as SQLite rebuilds it from the WAL.
    if (auto ec = copy(wal, both + "-wal")) return cannotRead(wal, ec);
    const CopyLook withWal = lookAtCopy(both);
    if (!withWal.fault.empty())
        return walFault(StoreFault::StrayWal, "with its WAL: " + withWal.fault);
    // The id sits in the file's first page, and a WAL with its own version of that page overrides
    // it. If the file says 41 and the pair says 97, the WAL came from another store. The
    // comparison depends on giveId() writing the id into the file and not into the WAL.
    if (withWal.id != file.id)
        return walFault(StoreFault::StrayWal, "its WAL carries the store id " + std::to_string(withWal.id) +
                                                 ", the file " + std::to_string(file.id));
    return check;
}

// Builds the text for the player: the file, the technical detail, the cause and what to do about
// it. Damaged has no case of its own and gets the last return.
std::string storeFaultMessage(StoreFault fault, const std::string& path, const std::string& detail) {
    const std::string head = "prefs: cannot use '" + path + "' (" + detail + "): ";
    switch (fault) {
    case StoreFault::ReadOnly: {
        const std::string folder = fs::path(path).parent_path().string();
        // Permissions are looked up at the time of the message, to name the file or its folder as
        // the obstacle. When neither test finds one, or the path has no folder part, the wording
        // names both.
        const bool file = ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0;
        const bool inFolder = !folder.empty() && ::access(folder.c_str(), W_OK) != 0;
        return head + (file ? "the file is read-only" : inFolder ? "its folder is read-only" : "the file or its folder is read-only") +
               "; make it writable, then start again";
    }
    case StoreFault::DiskFull: return head + "the disk is full; free some space, then start again";
    case StoreFault::Locked: return head + "another program holds the file; close it, then start again";
    case StoreFault::Foreign:
        return head + "it is another program's database, not a saved game, and is left as it is; "
                      "give --data-dir another folder";
    case StoreFault::Refused: return head + "the saved game cannot be written now and is left as it is; try again later";
    case StoreFault::StrayWal:
        return head + "the file '" + path + "-wal' beside it is not its own; both are left as they are. Move '" + path +
               "-wal' away (not the saved game), then start again";
    case StoreFault::ReadOnlyDisk:
        return head + "the disk or partition holding it is mounted read-only; mount it writable, then start again";
    case StoreFault::Replaced:
        return head + "the file was deleted or replaced while the game ran; the game writes everything it holds "
                      "into a new file there";
    case StoreFault::Damaged:
    case StoreFault::None: break;
    }
    return head + "the file is damaged or is not a saved game; move the file away to start with a fresh store";
}

// 0 switches the failures off again. The value is shared by every store in the process.
void SqlitePrefs::failWritesForTesting(int sqliteCode) { injectedFailure = sqliteCode; }

// Throws PrefsError when the file cannot be used as a store; nothing stays open then.
SqlitePrefs::SqlitePrefs(const std::string& path) : path_(path) {
    openFile(true);
}

// Opens everything the store needs, in an order that matters: check, connection, id, journal mode,
// table, rows, statement, thread. readRows is false when writeAnew() calls this, because rows_
// then holds the values to keep. Whatever throws on the way, closeFile() undoes the steps already
// taken.
void SqlitePrefs::openFile(bool readRows) {
    try {
        const fs::path folder = fs::path(path_).parent_path();
        std::error_code ec;
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (ec) {
            const StoreFault fault = classify(SQLITE_CANTOPEN, ec.value(), path_);
            throw PrefsError(storeFaultMessage(fault, folder.string(), "cannot create the folder: " + ec.message()), fault);
        }

        // The WAL and its index are files beside the store: without them no set lasts.
        if (!folder.empty() && ::access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
            // Kept at once, since later calls may overwrite errno. Other errors from access() are
            // let through, and the opening below reports them.
            const int error = errno;
            const StoreFault fault = classify(SQLITE_READONLY, error, path_);
            throw PrefsError(storeFaultMessage(fault, path_, std::strerror(error)), fault);
        }
        // Nothing is opened for writing before the file, with its WAL, is known to be
        // this store, or no store yet.
        const StoreCheck check = checkStoreFile(path_);
        if (check.fault != StoreFault::None) throw PrefsError(check.message, check.fault);
        db_ = openConnection(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // Asked again on the real connection: the check above saw copies, and the file can change
        // in between.
        checkIsOurs();
        // SQLite opens a write-protected file read-only and still reports success, so a read-only
        // store would otherwise show up only at the first write.
        if (sqlite3_db_readonly(db_, "main") == 1)
            refuse(db_, SQLITE_READONLY, path_, "opened read-only");
        // Has to come before WAL mode is switched on below, as the id must land in the file
        // itself.
        giveId();
        // Where the file is written back whole between sets (host.h), any moment between
        // two sets must be a whole store in that one file: a rollback journal, gone
        // again before a set returns, and no checkpoints.
        const bool whole = host::storeWrittenBackWhole();
        change(db_, whole ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL", path_);
        // In WAL mode a commit then does not wait for the disk; a power cut can lose the last sets
        // but leaves the database consistent.
        change(db_, "PRAGMA synchronous=NORMAL", path_);
        // A WAL that has been folded in and restarted is cut back to this size.
        change(db_, "PRAGMA journal_size_limit=4194304", path_);
        // value has no declared type, so SQLite keeps a number or text in the type it was bound
        // with, which readRow() later compares with the kind. The column names and their order
        // must match what storeSchemaFault() accepts, or the next start refuses the file.
        change(db_,
               "CREATE TABLE IF NOT EXISTS prefs("
               "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
               path_);
        // Checkpoints belong to the background connection, never to a set.
        sqlite3_wal_autocheckpoint(db_, 0);

        if (readRows) loadRows();
        set_ = prepare(db_,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       path_);

        if (!whole) {
            checkpointDb_ = openConnection(path_, SQLITE_OPEN_READWRITE);
            sqlite3_wal_autocheckpoint(checkpointDb_, 0);
            // A connection opens its file lazily; until it has, a checkpoint does nothing.
            change(checkpointDb_, "PRAGMA journal_mode=WAL", path_);
        }
        // Device and inode tell this very file from another one later put at the same path;
        // fileIsOurs() compares them.
        struct stat file {};
        if (::stat(path_.c_str(), &file) == 0) identity_ = {file.st_dev, file.st_ino};
        lost_ = false;
        stopping_ = false;
        // Started last, because the thread uses the second connection and the identity without
        // taking a lock on them.
        if (!whole) checkpointer_ = std::thread([this] { checkpointLoop(); });
    } catch (...) {
        closeFile();
        throw;
    }
}

// Also works on a half-opened store or twice in a row: a thread that never started is not
// joinable, and SQLite accepts null handles. The thread must have ended before its connection is
// closed.
void SqlitePrefs::closeFile() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (checkpointer_.joinable()) checkpointer_.join();
    // Before the connection, as sqlite3_close() refuses to close one that still has a statement.
    sqlite3_finalize(set_);
    sqlite3_close(checkpointDb_);
    // The last connection to close folds the WAL into the database file.
    sqlite3_close(db_);
    // Null handles mark the store as closed; retryHeld() and replaceAll() test db_ for this.
    set_ = nullptr;
    checkpointDb_ = db_ = nullptr;
}

// Looks the path up anew, so it notices a deleted file as well as another file moved over it,
// which has the same path but a different inode. It runs on the checkpoint thread.
bool SqlitePrefs::fileIsOurs() const {
    struct stat file {};
    if (::stat(path_.c_str(), &file) != 0) return false;
    return file.st_dev == identity_.first && file.st_ino == identity_.second && file.st_nlink > 0;
}

// Turns the thread's lost_ flag into a fault on the caller's thread, where the callback can run.
// Once the fault is Replaced further calls return at once, so the player is told a single time.
void SqlitePrefs::noticeLost() {
    if (!lost_.load() || fault_ == StoreFault::Replaced) return;
    // Everything is in memory: it all goes into a new file at the same place.
    fault_ = StoreFault::Replaced;
    faultDetail_ = "the file was deleted or replaced";
    heldSince_ = std::chrono::steady_clock::now();
    logf("{}", storeFaultMessage(fault_, path_, faultDetail_));
    if (onHeld_) onHeld_();
}

// Puts every row from memory into a new file at the old path. On failure the fault stays Replaced,
// so the next retryHeld() comes back here.
bool SqlitePrefs::writeAnew() {
    closeFile();
    // A file another hand put there is kept beside, never written over.
    std::error_code ec;
    if (fs::exists(path_, ec)) {
        const std::string aside = path_ + ".found-" + std::to_string(std::time(nullptr));
        // The side files move under the same new name, so the file set aside still finds its own
        // WAL.
        for (const char* tail : {"", "-wal", "-shm"})
            if (fs::exists(path_ + tail, ec)) fs::rename(path_ + tail, aside + tail, ec);
        logf("prefs: the file found at '{}' is kept as '{}'", path_, aside);
    }
    try {
        // Loading rows here would overwrite newer values in memory with those of the file.
        openFile(false);
    } catch (const PrefsError& e) {
        lastError_ = e.what();
        faultDetail_ = lastError_;
        return false;
    }
    if (writeRows(rows_, false, faultDetail_) != SQLITE_OK) {
        closeFile();
        return false;
    }
    logf("prefs: '{}' was deleted or replaced; written anew with the {} values held", path_, rows_.size());
    // Each held value is in rows_ too, since write() stores it in both, so it has just been
    // written.
    held_.clear();
    fault_ = StoreFault::None;
    faultDetail_.clear();
    if (onRenewed_) onRenewed_();
    return true;
}

SqlitePrefs::~SqlitePrefs() {
    // The thread may have noticed a lost file after the last set, and this is the last chance to
    // write the rows elsewhere.
    noticeLost();
    if (fault_ == StoreFault::Replaced) writeAnew();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (checkpointer_.joinable()) checkpointer_.join();
    // A last try for what is held; the player was told while it was.
    if (!held_.empty() && !retryHeld())
        logf("prefs: {} values were never saved to '{}' ({})", held_.size(), path_, faultDetail_);
    // Comes last because the retry above still needs the connection and the prepared statement.
    closeFile();
}

void SqlitePrefs::checkIsOurs() {
    // An empty file (or a new one) becomes a store; a database needs our table as we make it.
    const std::string fault = storeSchemaFault(db_);
    if (fault.empty()) return;
    // SQLite could not read the schema, for instance because of a lock, so its own code names the
    // cause; Foreign is kept for a database that was read and is something else.
    if (fault.rfind("sqlite:", 0) == 0) refuse(db_, sqlite3_errcode(db_), path_, fault.substr(7));
    throw PrefsError(storeFaultMessage(StoreFault::Foreign, path_, fault), StoreFault::Foreign);
}

// An id once given stays, because a WAL left by an earlier run is matched against it.
void SqlitePrefs::giveId() {
    if (storeIdOf(db_) != 0) return;
    // Into the file itself, not its WAL: the check at the next opening compares the id
    // of the file read alone with the id read through the WAL.
    const bool wal = [&] {
        sqlite3_stmt* st = nullptr;
        bool on = false;
        if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            on = mode && std::string(mode) == "wal";
        }
        sqlite3_finalize(st);
        return on;
    }();
    if (wal) {
        // Folding in the WAL and leaving WAL mode makes the next write go straight into the file.
        // openFile() switches WAL mode on again afterwards where it is wanted.
        change(db_, "PRAGMA wal_checkpoint(TRUNCATE)", path_);
        change(db_, "PRAGMA journal_mode=DELETE", path_);
    }
    std::random_device random;
    // user_version is a signed 32-bit number, so the mask keeps 31 bits. 0 stands for "no id": a
    // draw of 0x80000000 is masked to 0 and drawn again.
    long long id = 0;
    while (id == 0) id = static_cast<long long>(random() & 0x7fffffffu);
    change(db_, ("PRAGMA user_version=" + std::to_string(id)).c_str(), path_);
}

// Keeps the stored type beside the declared kind, and leaves judging whether they fit to
// readRow(), so that one bad row costs one value and not the whole store.
void SqlitePrefs::loadRows() {
    sqlite3_stmt* all = prepare(db_, "SELECT key, kind, value FROM prefs", path_);
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        // Read as bytes with a length, not as a C string, so a key containing a zero byte is not
        // cut short.
        const auto* key = static_cast<const char*>(sqlite3_column_blob(all, 0));
        Row row;
        row.kind = sqlite3_column_int(all, 1);
        row.type = sqlite3_column_type(all, 2);
        if (row.type == SQLITE_INTEGER) row.i = sqlite3_column_int64(all, 2);
        if (row.type == SQLITE_FLOAT) row.f = sqlite3_column_double(all, 2);
        if (row.type == SQLITE_TEXT || row.type == SQLITE_BLOB) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(all, 2));
            // SQLite gives null for a blob of zero length; text then stays empty.
            if (bytes) row.text.assign(bytes, std::size_t(sqlite3_column_bytes(all, 2)));
        }
        rows_[std::string(key ? key : "", std::size_t(sqlite3_column_bytes(all, 0)))] = std::move(row);
    }
    std::string message = sqlite3_errmsg(db_);
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) refuse(db_, rc, path_, message);
}

// Returns null when the key is missing, has another kind or has a stored type that does not fit
// the kind, and the getters then give their default. The pointer leads into rows_, so it must not
// be kept across a change of the store.
const SqlitePrefs::Row* SqlitePrefs::readRow(const std::string& key, Kind wanted) const {
    auto it = rows_.find(key);
    if (it == rows_.end()) return nullptr;
    const Row& row = it->second;
    if (row.kind != wanted) {
        logf("prefs: '{}' holds {}, read as {}; using the default", key, kindName(row.kind), kindName(wanted));
        return nullptr;
    }
    // Catches a row whose kind column says one thing and its value another, for example kind 0
    // with the text 'abc'. NULL fits a float, as that is how a NaN is stored.
    const bool fits = (wanted == kInt && row.type == SQLITE_INTEGER) ||
                      (wanted == kFloat && (row.type == SQLITE_FLOAT || row.type == SQLITE_NULL)) ||
                      (wanted == kText && row.type == SQLITE_TEXT);
    if (!fits) {
        logf("prefs: '{}' is damaged ({} with a stored value of type {}); using the default", key,
             kindName(row.kind), row.type);
        return nullptr;
    }
    return &row;
}

// The value goes through the typed getter and its checks, so a damaged row of a known kind comes
// back as that getter's default. Nothing is returned only for a missing key or an unknown kind.
std::optional<StoredValue> SqlitePrefs::stored(const std::string& key) {
    auto it = rows_.find(key);
    if (it == rows_.end()) return std::nullopt;
    StoredValue v;
    switch (it->second.kind) {
    case kInt: v.kind = StoredValue::Kind::Int; v.i = getInt(key); break;
    case kFloat: v.kind = StoredValue::Kind::Float; v.f = getFloat(key); break;
    case kText: v.kind = StoredValue::Kind::Text; v.s = getString(key); break;
    default:
        logf("prefs: '{}' holds {}; nothing to show", key, kindName(it->second.kind));
        return std::nullopt;
    }
    return v;
}

int SqlitePrefs::getInt(const std::string& key, int def) {
    const Row* row = readRow(key, kInt);
    if (!row) return def;
    // SQLite integers have 64 bits: 3000000000 passes readRow() but is above INT_MAX, 2147483647,
    // and a plain cast would change its value.
    if (row->i < INT_MIN || row->i > INT_MAX) {
        logf("prefs: '{}' is damaged (integer {} out of range); using the default", key, row->i);
        return def;
    }
    return int(row->i);
}

float SqlitePrefs::getFloat(const std::string& key, float def) {
    const Row* row = readRow(key, kFloat);
    if (!row) return def;
    // SQLite keeps a NaN as NULL.
    if (row->type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    // The float was widened to double when set, which is exact, so narrowing gives back the same
    // number.
    return static_cast<float>(row->f);
}

std::string SqlitePrefs::getString(const std::string& key, const std::string& def) {
    const Row* row = readRow(key, kText);
    return row ? row->text : def;
}

bool SqlitePrefs::hasKey(const std::string& key) { return rows_.count(key) != 0; }

// The kind has to match the type behind the pointer, because rowOf() casts it by the kind alone.
void SqlitePrefs::setInt(const std::string& key, int value) { write(key, kInt, &value); }
void SqlitePrefs::setFloat(const std::string& key, float value) { write(key, kFloat, &value); }
void SqlitePrefs::setString(const std::string& key, const std::string& value) { write(key, kText, &value); }

namespace {
// What the file holds after a set, the way loadRows() reads it back.
template <class Row>
Row rowOf(int kind, const void* value) {
    Row row;
    row.kind = kind;
    switch (kind) {
    case 0:
        row.type = SQLITE_INTEGER;
        row.i = *static_cast<const int*>(value);
        break;
    case 1: {
        const float f = *static_cast<const float*>(value);
        // Marked as NULL so that the row in memory has the type a reload from the file would give
        // it.
        row.type = std::isnan(f) ? SQLITE_NULL : SQLITE_FLOAT;
        row.f = double(f);
        break;
    }
    default:
        row.type = SQLITE_TEXT;
        row.text = *static_cast<const std::string*>(value);
        break;
    }
    return row;
}
}  // namespace

// Writes one row inside the open transaction, or as a transaction of its own when there is none.
// Returns SQLITE_DONE on success; on failure lastError_ holds the text.
int SqlitePrefs::stepSet(const std::string& key, const Row& row) {
    if (const int failure = injectedFailure.load()) {
        lastError_ = sqlite3_errstr(failure);
        return failure;
    }
    StatementReset reset{set_};
    // SQLITE_STATIC makes no copy, which is enough because key and row outlive the step and the
    // guard above clears the bindings on return.
    sqlite3_bind_text(set_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(set_, 2, row.kind);
    switch (row.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(set_, 3, row.i); break;
    case SQLITE_FLOAT:
    case SQLITE_NULL: sqlite3_bind_double(set_, 3, row.f); break;
    default: sqlite3_bind_text(set_, 3, row.text.data(), int(row.text.size()), SQLITE_STATIC); break;
    }
    const int rc = sqlite3_step(set_);
    if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    return rc;
}

// Takes one of three ways: into the running batch, straight to the file, or to held_ while a fault
// lasts. In each of them rows_ gets the new value, so a getter sees it whether or not the file
// took it.
void SqlitePrefs::write(const std::string& key, Kind kind, const void* value) {
    noticeLost();
    Row row = rowOf<Row>(kind, value);
    if (batchDepth_ > 0) {
        // Only the value from before the batch is kept. If a key holds 5 and the batch sets 6 and
        // then 7, undo still has 5; nullopt records that the key did not exist.
        if (!batchUndo_.count(key)) {
            auto it = rows_.find(key);
            batchUndo_.emplace(key, it == rows_.end() ? std::nullopt : std::optional<Row>(it->second));
        }
        // After the first failure the transaction will be rolled back anyway, so the remaining
        // sets are only collected.
        if (batchInFile_ && batchFailure_ == 0) {
            const int rc = stepSet(key, row);
            if (rc != SQLITE_DONE) batchFailure_ = rc;
        }
        batchSets_.insert_or_assign(key, row);
        rows_[key] = std::move(row);
        return;
    }
    if (fault_ == StoreFault::None) {
        const int rc = stepSet(key, row);
        rows_[key] = row;
        if (rc == SQLITE_DONE) {
            noteWrite();
            return;
        }
        std::unordered_map<std::string, Row> failed;
        failed.emplace(key, std::move(row));
        hold(rc, std::move(failed));
        return;
    }
    // The file is not tried again at each set; a newer value simply replaces the held one for the
    // same key.
    rows_[key] = row;
    held_.insert_or_assign(key, std::move(row));
}

// Runs the sets in one transaction. If they throw, none of them stays; if the file fails, they
// stay in memory and are held.
void SqlitePrefs::batch(const std::function<void()>& sets) {
    if (batchDepth_ > 0) {
        // An inner batch joins the outer one: it begins and commits nothing. The guard lowers the
        // depth again even when sets() throws.
        ++batchDepth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{batchDepth_};
        sets();
        return;
    }
    noticeLost();
    batchDepth_ = 1;
    batchInFile_ = false;
    batchFailure_ = 0;
    if (fault_ == StoreFault::None) {
        // IMMEDIATE takes the write lock now, so a locked file shows up here and not halfway
        // through. The sets run even if this fails, and endBatch() then holds them.
        const int rc = run(db_, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK)
            batchInFile_ = true;
        else {
            batchFailure_ = rc;
            lastError_ = injectedFailure ? sqlite3_errstr(rc) : sqlite3_errmsg(db_);
        }
    }
    try {
        sets();
    } catch (...) {
        endBatch(true);
        throw;
    }
    endBatch(false);
}

void SqlitePrefs::endBatch(bool threw) {
    // The depth and both maps are cleared before anything else, so a set made from a callback that
    // hold() runs is an ordinary one and not part of this batch.
    batchDepth_ = 0;
    auto sets = std::move(batchSets_);
    auto undo = std::move(batchUndo_);
    batchSets_.clear();
    batchUndo_.clear();
    if (!threw && batchInFile_ && batchFailure_ == 0) {
        const int rc = run(db_, "COMMIT");
        if (rc == SQLITE_OK) {
            batchInFile_ = false;
            if (!sets.empty()) noteWrite();
            return;
        }
        batchFailure_ = rc;
        lastError_ = injectedFailure ? sqlite3_errstr(rc) : sqlite3_errmsg(db_);
    }
    // SQLite may already have rolled back by itself after some errors; autocommit is then on
    // again, and a second ROLLBACK would fail.
    if (batchInFile_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    batchInFile_ = false;
    if (threw) {
        // Nothing of the batch stays, in the file or in memory.
        for (auto& [key, before] : undo) {
            if (before) rows_[key] = std::move(*before);
            else rows_.erase(key);
        }
        return;
    }
    // If the transaction could not begin but nothing was set, there is nothing to hold and no
    // fault to report.
    if (sets.empty()) return;
    // The fault was there before this batch and has been reported, so the rows just join those
    // already held.
    if (fault_ != StoreFault::None) {
        for (auto& [key, row] : sets) held_.insert_or_assign(key, std::move(row));
        return;
    }
    hold(batchFailure_, std::move(sets));
}

// Starts the time of a fault: keeps the rows for a later try, works out the cause and tells the
// listener. Callers fill lastError_ first, as it becomes the detail of the message.
void SqlitePrefs::hold(int rc, std::unordered_map<std::string, Row>&& rows) {
    for (auto& [key, row] : rows) held_.insert_or_assign(key, std::move(row));
    fault_ = classify(rc, sqlite3_system_errno(db_), path_);
    faultDetail_ = lastError_;
    if (fault_ == StoreFault::Replaced) lost_ = true;  // the next retry writes everything anew
    heldSince_ = std::chrono::steady_clock::now();
    // One line for the whole time writes are held, however many sets come meanwhile.
    logf("{}", fault_ == StoreFault::Damaged
                   ? storeFaultMessage(fault_, path_, faultDetail_)
                   : "prefs: cannot write '" + path_ + "' (" + faultDetail_ + "); holding the changes and trying again each second");
    if (onHeld_) onHeld_();
}

// Returns true when nothing is left waiting. A damaged file is not tried again; a lost or closed
// one is written anew.
bool SqlitePrefs::retryHeld() {
    noticeLost();
    if (fault_ == StoreFault::Replaced || !db_) return writeAnew();
    if (fault_ == StoreFault::None) return true;
    if (fault_ == StoreFault::Damaged) return false;
    int rc = run(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        // The held rows go in as one transaction, so the file gets all of them or none, and held_
        // stays complete for another try until the commit succeeds.
        for (const auto& [key, row] : held_) {
            const int step = stepSet(key, row);
            if (step != SQLITE_DONE) {
                rc = step;
                break;
            }
        }
    } else {
        lastError_ = injectedFailure ? sqlite3_errstr(rc) : sqlite3_errmsg(db_);
    }
    if (rc == SQLITE_OK) {
        rc = run(db_, "COMMIT");
        if (rc != SQLITE_OK) lastError_ = injectedFailure ? sqlite3_errstr(rc) : sqlite3_errmsg(db_);
    }
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        const StoreFault now = classify(rc, sqlite3_system_errno(db_), path_);
        if (now == StoreFault::Replaced) lost_ = true;
        if (now == StoreFault::Damaged) logf("{}", storeFaultMessage(now, path_, lastError_));
        // The cause can change between tries, say from a lock to a full disk, so the fault follows
        // the latest one.
        fault_ = now;
        faultDetail_ = lastError_;
        return false;
    }
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - heldSince_).count();
    logf("prefs: '{}' takes writes again; {} held values saved after {:.0f} s", path_, held_.size(), waited);
    held_.clear();
    fault_ = StoreFault::None;
    faultDetail_.clear();
    noteWrite();
    return true;
}

// The order is that of a hash map, so it is not sorted and not stable between runs. Keys still
// waiting to be written are included.
std::vector<std::string> SqlitePrefs::keys() const {
    std::vector<std::string> all;
    all.reserve(rows_.size());
    for (const auto& [key, row] : rows_) all.push_back(key);
    return all;
}

// Writes the rows as one transaction and returns SQLITE_OK or the first failure, with its text in
// error. With replacing, the old rows are deleted in that same transaction, so a failure brings
// them back.
int SqlitePrefs::writeRows(const std::unordered_map<std::string, Row>& rows, bool replacing, std::string& error) {
    int rc = run(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && replacing) rc = run(db_, "DELETE FROM prefs");
    for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it)
        if (const int step = stepSet(it->first, it->second); step != SQLITE_DONE) rc = step;
    if (rc == SQLITE_OK) rc = run(db_, "COMMIT");
    if (rc == SQLITE_OK) return rc;
    error = injectedFailure ? sqlite3_errstr(rc) : sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

bool SqlitePrefs::replaceAll(const std::vector<std::pair<std::string, StoredValue>>& entries) {
    // Nothing is replaced while values are held, while the file is closed, or inside a batch,
    // whose open transaction would not let another begin.
    if (writeFault() != StoreFault::None || !db_ || batchDepth_ > 0) return false;
    std::unordered_map<std::string, Row> next;
    // A key given twice keeps its last value: entries a=1 and a=2 store 2.
    for (const auto& [key, v] : entries) {
        switch (v.kind) {
        case StoredValue::Kind::Int: next[key] = rowOf<Row>(kInt, &v.i); break;
        case StoredValue::Kind::Float: next[key] = rowOf<Row>(kFloat, &v.f); break;
        case StoredValue::Kind::Text: next[key] = rowOf<Row>(kText, &v.s); break;
        }
    }
    if (writeRows(next, true, lastError_) != SQLITE_OK) {
        logf("prefs: the whole store could not be replaced in '{}' ({}); nothing changed", path_, lastError_);
        return false;
    }
    // Memory changes only after the commit, so a failure leaves both the file and rows_ as they
    // were.
    rows_ = std::move(next);
    noteWrite();
    return true;
}

// Counts committed writes; a whole batch counts as one, however many keys it sets. Reaching the
// limit wakes the thread ahead of its next second.
void SqlitePrefs::noteWrite() {
    std::lock_guard lock(mutex_);
    if (++setsSinceCheckpoint_ >= kCheckpointAfterSets) wake_.notify_one();
}

void SqlitePrefs::checkpointLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::seconds(1),
                       [this] { return stopping_ || setsSinceCheckpoint_ >= kCheckpointAfterSets; });
        // Goes back to the loop's condition, which ends the thread with the lock still held by its
        // owner object.
        if (stopping_) continue;
        // Deleted with its folder, moved away or replaced: the main thread finds out at
        // its next set or frame, and writes everything anew.
        if (!lost_ && !fileIsOurs()) {
            lost_ = true;
            continue;
        }
        if (lost_ || setsSinceCheckpoint_ == 0) continue;
        // Set to zero before unlocking, so that sets arriving during the checkpoint count towards
        // the next one.
        setsSinceCheckpoint_ = 0;
        // The checkpoint does disk work; with the lock held, noteWrite() would make the game wait
        // for it.
        lock.unlock();
        // Passive: copies what it can without waiting for or blocking the main connection.
        const int rc = sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                 nullptr, nullptr);
        // SQLITE_BUSY means another checkpoint or user was in the way, which is expected; a later
        // round carries on.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            logf("prefs: background checkpoint failed: {}", sqlite3_errmsg(checkpointDb_));
        lock.lock();
    }
}

// Tries XDG_DATA_HOME, then HOME, then the home folder in the user database. With
// XDG_DATA_HOME=/srv/data and the folder "game" the result is /srv/data/game; a relative
// XDG_DATA_HOME is ignored.
std::string defaultDataDir(const std::string& appFolder) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / appFolder).string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    // Without any home folder the result is a relative path, so the store ends up below the
    // current folder.
    if (!home || !*home) return appFolder;
    return (fs::path(home) / ".local" / "share" / appFolder).string();
}

}  // namespace fh
