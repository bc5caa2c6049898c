#pragma once
// The preference store on an SQLite file: one table of (key, kind, value).
//
// Every set is its own transaction in WAL mode, so it has reached the database file
// when it returns: a killed process loses nothing it set. A batch makes several sets
// one transaction. Checkpoints run on a
// background connection so the main thread only ever appends to the WAL. Reads are
// served from a copy of the table in memory, read at open and kept by every set that
// reached the file; a set that fails leaves the copy as it was.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fh {

// The store file could not be opened or is not a store.
class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqlitePrefs : public PrefsStore {
public:
    // Opens or creates the store at `path`, creating its folder. Throws PrefsError.
    explicit SqlitePrefs(const std::string& path);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::optional<StoredValue> stored(const std::string& key) override;
    int getInt(const std::string& key, int def = 0) override;
    float getFloat(const std::string& key, float def = 0) override;
    std::string getString(const std::string& key, const std::string& def = "") override;
    bool hasKey(const std::string& key) override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    void batch(const std::function<void()>& sets) override;

    const std::string& path() const { return path_; }

private:
    enum Kind { kInt = 0, kFloat = 1, kText = 2 };
    // A row as the file holds it: its kind and the SQLite type and value stored.
    struct Row {
        int kind = 0;
        int type = 0;
        long long i = 0;
        double f = 0;
        std::string text;
    };
    void loadRows();
    // The row of `key` when it holds a readable value of that kind; logs why not.
    const Row* readRow(const std::string& key, Kind wanted) const;
    void write(const std::string& key, Kind kind, const void* value);
    void noteWrite();
    void endBatch(bool keep);
    void checkpointLoop();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3* checkpointDb_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    std::unordered_map<std::string, Row> rows_;

    // The open batch: how deep, whether a set in it failed, and each touched key's row
    // as it was before (none when the key was new), to put back if it does not commit.
    int batchDepth_ = 0;
    bool batchFailed_ = false;
    std::unordered_map<std::string, std::optional<Row>> batchUndo_;

    std::mutex mutex_;
    std::condition_variable wake_;
    int setsSinceCheckpoint_ = 0;
    bool stopping_ = false;
    std::thread checkpointer_;
};

// The per-user data folder of the program: $XDG_DATA_HOME/<appFolder>, else
// ~/.local/share/<appFolder>.
std::string defaultDataDir(const std::string& appFolder);
inline constexpr const char* kPrefsFileName = "prefs.sqlite";

}  // namespace fh
