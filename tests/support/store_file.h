#pragma once
// The store's file as another program sees it, through a connection of its own.
#include <sqlite3.h>

#include <string>

namespace fh::testing {

// Runs `sql` on the file; SQLite's words when it fails, else "".
inline std::string runSqlOn(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) error = sqlite3_errmsg(db);
    } else {
        error = "cannot open " + path;
    }
    sqlite3_close(db);
    return error;
}

// The value the file holds under `key`, as text; "(missing)" when it has none.
inline std::string storedInFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value = "(no file)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        value = "(missing)";
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace fh::testing
