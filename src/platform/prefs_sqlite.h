#pragma once
// The preference store on an SQLite file: one table of (key, kind, value).
//
// Every set is its own transaction in WAL mode, so it has reached the database file
// when it returns: a killed process loses nothing it set. A batch makes several sets
// one transaction. Checkpoints run on a
// background connection so the main thread only ever appends to the WAL. Reads are
// served from a copy of the table in memory, read at open and kept by every set.
// A set or batch the file refuses is held in memory with every later one until a
// retry takes them all in one transaction (PrefsStore::retryHeld).
//
// Opening looks before it changes anything (checkStoreFile, on copies): a file that is
// not this game's store, or a WAL beside it that is not the store's own, is refused
// and both files are left as they are.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fh {

// The store file could not be opened or is not a store; `fault` says why.
class PrefsError : public std::runtime_error {
public:
    explicit PrefsError(const std::string& message, StoreFault fault = StoreFault::Damaged)
        : std::runtime_error(message), fault_(fault) {}
    StoreFault fault() const { return fault_; }

private:
    StoreFault fault_;
};

// What is wrong with the store at `path` and what to do, in one line for stderr.
std::string storeFaultMessage(StoreFault fault, const std::string& path, const std::string& detail);

// What a look at a store file and its WAL found, made without writing either.
struct StoreCheck {
    StoreFault fault = StoreFault::None;  // None: the store may be opened for writing
    std::string message;                  // for a fault: what is wrong and which file to move away
    bool fresh = false;                   // no store yet: a missing or empty file
    long long id = 0;                     // the store's id; 0 for an older store that has none yet
};

// Checks the store at `path` on copies in a temporary folder, so that nothing SQLite
// does on opening (folding a WAL in) can touch the real files: the file alone, then
// the file with its WAL, must each pass `integrity_check` and hold the game's schema,
// and the WAL must carry the same store id as the file (SQLite does not tie a WAL to
// its database file, so a WAL of another store would otherwise be folded in).
StoreCheck checkStoreFile(const std::string& path);
// Why the database open on `db` is not a store of the game's schema (the one prefs
// table, nothing else: no index, trigger or view); "" when it is one or is empty.
std::string storeSchemaFault(sqlite3* db);
// The id a store carries (its header's user version); 0 for none.
long long storeIdOf(sqlite3* db);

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
    StoreFault writeFault() const override {
        return fault_ == StoreFault::None && lost_.load() ? StoreFault::Replaced : fault_;
    }
    std::string writeFaultDetail() const override { return faultDetail_; }
    bool retryHeld() override;
    void onWritesHeld(std::function<void()> call) override { onHeld_ = std::move(call); }
    std::vector<std::string> keys() const override;
    bool replaceAll(const std::vector<std::pair<std::string, StoredValue>>& entries) override;
    std::string filePath() const override { return path_; }
    // Called once a file deleted or replaced during play has been written anew.
    void onWrittenAnew(std::function<void()> call) { onRenewed_ = std::move(call); }

    const std::string& path() const { return path_; }
    std::size_t heldCount() const { return held_.size(); }

    // Tests only: every write the stores of this process make from now on (opening
    // included) fails with this SQLite result code, without touching the file; 0 ends it.
    static void failWritesForTesting(int sqliteCode);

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
    void openFile(bool readRows);
    void closeFile();
    // Whether the file at the path is still the one opened (not deleted, moved, replaced).
    bool fileIsOurs() const;
    // Turns what the store's thread noticed into the fault the game sees.
    void noticeLost();
    // A new store at the path with every value held; false while it cannot be made.
    bool writeAnew();
    void checkIsOurs();
    // Gives an older store (or a new one) its id, written into the file itself.
    void giveId();
    void loadRows();
    // The row of `key` when it holds a readable value of that kind; logs why not.
    const Row* readRow(const std::string& key, Kind wanted) const;
    void write(const std::string& key, Kind kind, const void* value);
    // Runs the prepared set for one row; the SQLite result.
    int stepSet(const std::string& key, const Row& row);
    // Every row in one transaction, the table emptied first when `replacing`; the SQLite
    // result, with nothing of it left and `error` saying why when it failed.
    int writeRows(const std::unordered_map<std::string, Row>& rows, bool replacing, std::string& error);
    // Begins holding `rows` (and every later set) after a write failed with `rc`.
    void hold(int rc, std::unordered_map<std::string, Row>&& rows);
    void noteWrite();
    void endBatch(bool threw);
    void checkpointLoop();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3* checkpointDb_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    std::unordered_map<std::string, Row> rows_;

    // The open batch: how deep, whether its transaction is open in the file, the first
    // failure in it, its sets, and each touched key's row as it was before (none when
    // the key was new), to put back if it throws.
    int batchDepth_ = 0;
    bool batchInFile_ = false;
    int batchFailure_ = 0;
    std::unordered_map<std::string, Row> batchSets_;
    std::unordered_map<std::string, std::optional<Row>> batchUndo_;

    // Sets memory shows that have not reached the file, and why.
    std::unordered_map<std::string, Row> held_;
    StoreFault fault_ = StoreFault::None;
    std::string faultDetail_;
    std::chrono::steady_clock::time_point heldSince_;
    std::function<void()> onHeld_;
    std::function<void()> onRenewed_;
    std::pair<unsigned long, unsigned long> identity_{0, 0};  // device and inode of the file opened
    std::atomic<bool> lost_{false};                           // the store's thread found it gone
    std::string lastError_;  // the words of the last failed write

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
