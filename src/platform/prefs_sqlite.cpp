#include "platform/prefs_sqlite.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/log.h"

namespace fh {

namespace fs = std::filesystem;

namespace {

// A background checkpoint once this many sets have gone into the WAL, or every second.
constexpr int kCheckpointAfterSets = 256;
constexpr int kBusyTimeoutMs = 5000;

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

void exec(sqlite3* db, const char* sql, const std::string& path) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return;
    std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    throw PrefsError("prefs: cannot use '" + path + "' (" + message +
                     "); move the file away to start with a fresh store");
}

sqlite3* openConnection(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw PrefsError("prefs: cannot open '" + path + "' (" + message + ")");
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql, const std::string& path) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        throw PrefsError("prefs: cannot use '" + path + "' (" + sqlite3_errmsg(db) +
                         "); move the file away to start with a fresh store");
    return statement;
}

}  // namespace

SqlitePrefs::SqlitePrefs(const std::string& path) : path_(path) {
    try {
        const fs::path folder = fs::path(path).parent_path();
        std::error_code ec;
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (ec) throw PrefsError("prefs: cannot create the folder '" + folder.string() + "' (" + ec.message() + ")");

        db_ = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        exec(db_, "PRAGMA journal_mode=WAL", path);
        exec(db_, "PRAGMA synchronous=NORMAL", path);
        // A WAL that has been folded in and restarted is cut back to this size.
        exec(db_, "PRAGMA journal_size_limit=4194304", path);
        exec(db_,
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

        checkpointDb_ = openConnection(path, SQLITE_OPEN_READWRITE);
        sqlite3_wal_autocheckpoint(checkpointDb_, 0);
        // A connection opens its file lazily; until it has, a checkpoint does nothing.
        exec(checkpointDb_, "PRAGMA journal_mode=WAL", path);
        checkpointer_ = std::thread([this] { checkpointLoop(); });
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
    sqlite3_finalize(set_);
    sqlite3_close(checkpointDb_);
    // The last connection to close folds the WAL into the database file.
    sqlite3_close(db_);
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
    if (rc != SQLITE_DONE)
        throw PrefsError("prefs: cannot read '" + path_ + "' (" + message +
                         "); move the file away to start with a fresh store");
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

void SqlitePrefs::write(const std::string& key, Kind kind, const void* value) {
    {
        StatementReset reset{set_};
        sqlite3_bind_text(set_, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(set_, 2, kind);
        switch (kind) {
        case kInt: sqlite3_bind_int(set_, 3, *static_cast<const int*>(value)); break;
        case kFloat: sqlite3_bind_double(set_, 3, double(*static_cast<const float*>(value))); break;
        case kText: {
            const auto& text = *static_cast<const std::string*>(value);
            sqlite3_bind_text(set_, 3, text.data(), int(text.size()), SQLITE_STATIC);
            break;
        }
        }
        if (sqlite3_step(set_) != SQLITE_DONE) {
            logf("prefs: could not store '{}': {}", key, sqlite3_errmsg(db_));
            if (batchDepth_ > 0) batchFailed_ = true;
            return;
        }
    }
    if (batchDepth_ > 0 && !batchUndo_.count(key)) {
        auto it = rows_.find(key);
        batchUndo_.emplace(key, it == rows_.end() ? std::nullopt : std::optional<Row>(it->second));
    }
    // What the file now holds, the way loadRows() reads it back.
    Row& row = rows_[key];
    row.kind = kind;
    row.text.clear();
    switch (kind) {
    case kInt:
        row.type = SQLITE_INTEGER;
        row.i = *static_cast<const int*>(value);
        break;
    case kFloat: {
        const float f = *static_cast<const float*>(value);
        row.type = std::isnan(f) ? SQLITE_NULL : SQLITE_FLOAT;
        row.f = double(f);
        break;
    }
    case kText:
        row.type = SQLITE_TEXT;
        row.text = *static_cast<const std::string*>(value);
        break;
    }
    if (batchDepth_ == 0) noteWrite();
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
    char* error = nullptr;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &error) != SQLITE_OK) {
        logf("prefs: could not begin a batch: {}", error ? error : sqlite3_errmsg(db_));
        sqlite3_free(error);
        // The sets still go in one by one rather than not at all.
        sets();
        return;
    }
    batchDepth_ = 1;
    batchFailed_ = false;
    try {
        sets();
    } catch (...) {
        endBatch(false);
        throw;
    }
    endBatch(!batchFailed_);
}

void SqlitePrefs::endBatch(bool keep) {
    batchDepth_ = 0;
    if (keep && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        logf("prefs: could not commit a batch: {}", sqlite3_errmsg(db_));
        keep = false;
    }
    if (!keep) {
        // Nothing of the batch reached the file, so memory goes back to what the file holds.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        for (auto& [key, before] : batchUndo_) {
            if (before) rows_[key] = std::move(*before);
            else rows_.erase(key);
        }
    }
    const bool wrote = keep && !batchUndo_.empty();
    batchUndo_.clear();
    if (wrote) noteWrite();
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
