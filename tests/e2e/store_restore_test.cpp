// The real binary on a saved game damaged by hand: the newest good backup takes its
// place with a message, the damaged file and its WAL kept aside unchanged; without a
// good backup, or with another program's database there, the start is refused as before.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs_sqlite.h"
#include "platform/store_backup.h"
#include "support/binary_run.h"

namespace fh::testing {
namespace {

namespace fs = std::filesystem;

// Each test plays a game into its own data folder, breaks or swaps the store, then starts the
// binary again on that folder and compares bytes, exit status and messages.
class StoreRestore : public ::testing::Test {
protected:
    std::string data() { return dir.str() + "/data"; }
    std::string store() { return data() + "/prefs.sqlite"; }
    // A played game: its start made a backup holding 90 pearls.
    void playedWithBackup() {
        // The restart matters: the pearls are set after the first start, so a backup made at a
        // start can hold them from the second one on.
        auto r = runScript(dir, "set pref PearlCount_Fernhollow int 90\nrestart\nframes 1\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(listBackups(data()).empty());
    }
    // Bytes over the middle of the file, as a bad disk or a careless editor leaves it.
    void damage() {
        // Opening with both in and out keeps the existing bytes; out alone would empty the file
        // first.
        std::fstream f(store(), std::ios::in | std::ios::out | std::ios::binary);
        // Bytes 0 to 99 are SQLite's file header and stay intact, so the file still looks like a
        // database; bytes 100 to 3099 are overwritten, from the first page's b-tree header on.
        f.seekp(100);
        const std::string junk(3000, '\xff');
        f.write(junk.data(), std::streamsize(junk.size()));
    }
    std::vector<fs::path> aside() {
        std::vector<fs::path> found;
        // A WAL kept aside ends in .sqlite-wal, which is its whole extension, so it is left out
        // and each damaged store counts once.
        for (const auto& e : fs::directory_iterator(data()))
            if (e.path().filename().string().rfind("prefs.damaged-", 0) == 0 && e.path().extension() == ".sqlite")
                found.push_back(e.path());
        return found;
    }
    TempDir dir;
};

TEST_F(StoreRestore, ADamagedStoreStartsFromTheNewestBackupWithAMessage) {
    playedWithBackup();
    damage();
    // Read before the start, because the start moves this file away.
    const std::string damagedBytes = fileText(store());
    auto r = runScript(dir, "expect active /StoreRestored 1\nexpect pref PearlCount_Fernhollow 90\n"
                            "print text /StoreRestored/Card/Message\npress /StoreRestored/Tap\n"
                            "expect active /StoreRestored 0\n", {"--lang", "en"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("your progress comes back from the backup of 20"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("restored from the backup prefs-"), std::string::npos) << r.err;
    const auto kept = aside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fileText(kept[0].string()), damagedBytes);
    EXPECT_NE(r.out.find(kept[0].filename().string()), std::string::npos) << r.out;
    EXPECT_EQ(checkBackupFile(store()), "");
}

TEST_F(StoreRestore, TheWalBesideADamagedStoreGoesAsideWithIt) {
    playedWithBackup();
    {
        // The WAL is copied while this store is still open: SQLite normally checkpoints and
        // deletes it when the last connection closes. Its 5 pearls must not show up in the
        // restored game, which expects 90.
        SqlitePrefs other(dir.str() + "/other/prefs.sqlite");
        other.setInt("PearlCount_Fernhollow", 5);
        fs::copy_file(dir.str() + "/other/prefs.sqlite-wal", store() + "-wal", fs::copy_options::overwrite_existing);
    }
    const std::string walBytes = fileText(store() + "-wal");
    damage();
    auto r = runScript(dir, "expect active /StoreRestored 1\nexpect pref PearlCount_Fernhollow 90\n", {"--lang", "ko"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const auto kept = aside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fileText(kept[0].string() + "-wal"), walBytes);
}

TEST_F(StoreRestore, WithNoGoodBackupTheStartIsRefusedAndTheFileLeftAsItIs) {
    playedWithBackup();
    // The backups stay in place under their names but hold plain text, so they have to be rejected
    // by their content.
    for (const auto& b : listBackups(data())) std::ofstream(b.path, std::ios::trunc) << "not a backup any more";
    damage();
    const std::string damagedBytes = fileText(store());
    auto r = runScript(dir, "frames 1\n");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_EQ(fileText(store()), damagedBytes);
    EXPECT_TRUE(aside().empty());
}

TEST_F(StoreRestore, AnotherProgramsDatabaseIsNeverReplaced) {
    // A good backup exists here, so the refusal comes from whose database it is and not from
    // having nothing to restore.
    playedWithBackup();
    fs::remove(store());
    fs::remove(store() + "-wal");
    fs::remove(store() + "-shm");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Taken after the close, when SQLite has finished with the file.
    const std::string theirs = fileText(store());
    auto r = runScript(dir, "frames 1\n");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_EQ(fileText(store()), theirs);
    EXPECT_TRUE(aside().empty());
}

}  // namespace
}  // namespace fh::testing
