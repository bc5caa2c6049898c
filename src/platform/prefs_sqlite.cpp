#include "platform/prefs_sqlite.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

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

std::atomic<int> injectedFailure{0};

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
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

StoreFault classify(int rc, int systemErrno) {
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
    if (systemErrno == ENOSPC || systemErrno == EDQUOT) return StoreFault::DiskFull;
    if (systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM) return StoreFault::ReadOnly;
    return StoreFault::Refused;
}

[[noreturn]] void refuse(sqlite3* db, int rc, const std::string& path, const std::string& detail) {
    const StoreFault fault = classify(rc, db ? sqlite3_system_errno(db) : 0);
    throw PrefsError(storeFaultMessage(fault, path, detail), fault);
}

// A statement that may change the file: refused at once while tests inject a failure.
void change(sqlite3* db, const char* sql, const std::string& path) {
    if (const int failure = injectedFailure.load()) refuse(nullptr, failure, path, sqlite3_errstr(failure));
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc == SQLITE_OK) return;
    std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    refuse(db, rc, path, message);
}

sqlite3* openConnection(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        const StoreFault fault = classify(rc, db ? sqlite3_system_errno(db) : errno);
        sqlite3_close(db);
        throw PrefsError(storeFaultMessage(fault, path, message), fault);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql, const std::string& path) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) refuse(db, rc, path, sqlite3_errmsg(db));
    return statement;
}

// Runs a statement of the open transaction; a failure the tests inject comes first.
int run(sqlite3* db, const char* sql) {
    if (const int failure = injectedFailure.load()) return failure;
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace

std::string storeFaultMessage(StoreFault fault, const std::string& path, const std::string& detail) {
    const std::string head = "prefs: cannot use '" + path + "' (" + detail + "): ";
    switch (fault) {
    case StoreFault::ReadOnly: {
        const std::string folder = fs::path(path).parent_path().string();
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
    case StoreFault::Damaged:
    case StoreFault::None: break;
    }
    return head + "the file is damaged or is not a saved game; move the file away to start with a fresh store";
}

void SqlitePrefs::failWritesForTesting(int sqliteCode) { injectedFailure = sqliteCode; }

SqlitePrefs::SqlitePrefs(const std::string& path) : path_(path) {
    try {
        const fs::path folder = fs::path(path).parent_path();
        std::error_code ec;
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (ec) {
            const StoreFault fault = classify(SQLITE_CANTOPEN, ec.value());
            throw PrefsError(storeFaultMessage(fault, folder.string(), "cannot create the folder: " + ec.message()), fault);
        }

        // The WAL and its index are files beside the store: without them no set lasts.
        if (!folder.empty() && ::access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS))
            throw PrefsError(storeFaultMessage(StoreFault::ReadOnly, path, std::strerror(errno)), StoreFault::ReadOnly);
        db_ = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // Nothing is changed before the file is known to be a store or empty.
        checkIsOurs();
        if (sqlite3_db_readonly(db_, "main") == 1)
            refuse(db_, SQLITE_READONLY, path, "opened read-only");
        // Where the file is written back whole between sets (host.h), any moment between
        // two sets must be a whole store in that one file: a rollback journal, gone
        // again before a set returns, and no checkpoints.
        const bool whole = host::storeWrittenBackWhole();
        change(db_, whole ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL", path);
        change(db_, "PRAGMA synchronous=NORMAL", path);
        // A WAL that has been folded in and restarted is cut back to this size.
        change(db_, "PRAGMA journal_size_limit=4194304", path);
        change(db_,
               "CREATE TABLE IF NOT EXISTS prefs("
               "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
               path);
        // Checkpoints belong to the background connection, never to a set.
        sqlite3_wal_autocheckpoint(db_, 0);

        loadRows();
        set_ = prepare(db_,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       path);

        if (!whole) {
            checkpointDb_ = openConnection(path, SQLITE_OPEN_READWRITE);
            sqlite3_wal_autocheckpoint(checkpointDb_, 0);
            // A connection opens its file lazily; until it has, a checkpoint does nothing.
            change(checkpointDb_, "PRAGMA journal_mode=WAL", path);
            checkpointer_ = std::thread([this] { checkpointLoop(); });
        }
    } catch (...) {
        sqlite3_finalize(set_);
        sqlite3_close(checkpointDb_);
        sqlite3_close(db_);
        throw;
    }
}

SqlitePrefs::~SqlitePrefs() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (checkpointer_.joinable()) checkpointer_.join();
    // A last try for what is held; the player was told while it was.
    if (!held_.empty() && !retryHeld())
        logf("prefs: {} values were never saved to '{}' ({})", held_.size(), path_, faultDetail_);
    sqlite3_finalize(set_);
    sqlite3_close(checkpointDb_);
    // The last connection to close folds the WAL into the database file.
    sqlite3_close(db_);
}

void SqlitePrefs::checkIsOurs() {
    // An empty file (or a new one) becomes a store; a database needs our table as we make it.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema", -1, &st, nullptr);
    bool anything = false, table = false;
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        anything = true;
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (type && name && std::string(type) == "table" && std::string(name) == "prefs") table = true;
    }
    std::string message = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) refuse(db_, rc, path_, message);
    if (!anything) return;
    if (!table) throw PrefsError(storeFaultMessage(StoreFault::Foreign, path_, "it has no prefs table"), StoreFault::Foreign);

    std::string columns;
    rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs')", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        columns += (columns.empty() ? "" : ",") + std::string(name ? name : "");
    }
    message = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) refuse(db_, rc, path_, message);
    if (columns != "key,kind,value")
        throw PrefsError(storeFaultMessage(StoreFault::Foreign, path_, "its prefs table has the columns " + columns),
                         StoreFault::Foreign);
}

void SqlitePrefs::loadRows() {
    sqlite3_stmt* all = prepare(db_, "SELECT key, kind, value FROM prefs", path_);
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const auto* key = static_cast<const char*>(sqlite3_column_blob(all, 0));
        Row row;
        row.kind = sqlite3_column_int(all, 1);
        row.type = sqlite3_column_type(all, 2);
        if (row.type == SQLITE_INTEGER) row.i = sqlite3_column_int64(all, 2);
        if (row.type == SQLITE_FLOAT) row.f = sqlite3_column_double(all, 2);
        if (row.type == SQLITE_TEXT || row.type == SQLITE_BLOB) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(all, 2));
            if (bytes) row.text.assign(bytes, std::size_t(sqlite3_column_bytes(all, 2)));
        }
        rows_[std::string(key ? key : "", std::size_t(sqlite3_column_bytes(all, 0)))] = std::move(row);
    }
    std::string message = sqlite3_errmsg(db_);
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) refuse(db_, rc, path_, message);
}

const SqlitePrefs::Row* SqlitePrefs::readRow(const std::string& key, Kind wanted) const {
    auto it = rows_.find(key);
    if (it == rows_.end()) return nullptr;
    const Row& row = it->second;
    if (row.kind != wanted) {
        logf("prefs: '{}' holds {}, read as {}; using the default", key, kindName(row.kind), kindName(wanted));
        return nullptr;
    }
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
    return static_cast<float>(row->f);
}

std::string SqlitePrefs::getString(const std::string& key, const std::string& def) {
    const Row* row = readRow(key, kText);
    return row ? row->text : def;
}

bool SqlitePrefs::hasKey(const std::string& key) { return rows_.count(key) != 0; }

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

int SqlitePrefs::stepSet(const std::string& key, const Row& row) {
    if (const int failure = injectedFailure.load()) {
        lastError_ = sqlite3_errstr(failure);
        return failure;
    }
    StatementReset reset{set_};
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

void SqlitePrefs::write(const std::string& key, Kind kind, const void* value) {
    Row row = rowOf<Row>(kind, value);
    if (batchDepth_ > 0) {
        if (!batchUndo_.count(key)) {
            auto it = rows_.find(key);
            batchUndo_.emplace(key, it == rows_.end() ? std::nullopt : std::optional<Row>(it->second));
        }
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
    rows_[key] = row;
    held_.insert_or_assign(key, std::move(row));
}

void SqlitePrefs::batch(const std::function<void()>& sets) {
    if (batchDepth_ > 0) {
        ++batchDepth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{batchDepth_};
        sets();
        return;
    }
    batchDepth_ = 1;
    batchInFile_ = false;
    batchFailure_ = 0;
    if (fault_ == StoreFault::None) {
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
    if (sets.empty()) return;
    if (fault_ != StoreFault::None) {
        for (auto& [key, row] : sets) held_.insert_or_assign(key, std::move(row));
        return;
    }
    hold(batchFailure_, std::move(sets));
}

void SqlitePrefs::hold(int rc, std::unordered_map<std::string, Row>&& rows) {
    for (auto& [key, row] : rows) held_.insert_or_assign(key, std::move(row));
    fault_ = classify(rc, sqlite3_system_errno(db_));
    faultDetail_ = lastError_;
    heldSince_ = std::chrono::steady_clock::now();
    // One line for the whole time writes are held, however many sets come meanwhile.
    logf("{}", fault_ == StoreFault::Damaged
                   ? storeFaultMessage(fault_, path_, faultDetail_)
                   : "prefs: cannot write '" + path_ + "' (" + faultDetail_ + "); holding the changes and trying again each second");
    if (onHeld_) onHeld_();
}

bool SqlitePrefs::retryHeld() {
    if (fault_ == StoreFault::None) return true;
    if (fault_ == StoreFault::Damaged) return false;
    int rc = run(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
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
        const StoreFault now = classify(rc, sqlite3_system_errno(db_));
        if (now == StoreFault::Damaged) logf("{}", storeFaultMessage(now, path_, lastError_));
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

void SqlitePrefs::noteWrite() {
    std::lock_guard lock(mutex_);
    if (++setsSinceCheckpoint_ >= kCheckpointAfterSets) wake_.notify_one();
}

void SqlitePrefs::checkpointLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::seconds(1),
                       [this] { return stopping_ || setsSinceCheckpoint_ >= kCheckpointAfterSets; });
        if (stopping_ || setsSinceCheckpoint_ == 0) continue;
        setsSinceCheckpoint_ = 0;
        lock.unlock();
        // Passive: copies what it can without waiting for or blocking the main connection.
        const int rc = sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                 nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            logf("prefs: background checkpoint failed: {}", sqlite3_errmsg(checkpointDb_));
        lock.lock();
    }
}

std::string defaultDataDir(const std::string& appFolder) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / appFolder).string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    if (!home || !*home) return appFolder;
    return (fs::path(home) / ".local" / "share" / appFolder).string();
}

}  // namespace fh
