// Backups of the saved game: checked before they count, never half written, pruned to
// the last three and one a day for a week, and put back only in place of a store moved
// aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs_sqlite.h"
#include "platform/store_backup.h"
#include "support/temp_folder.h"

namespace fh::testing {
namespace {

namespace fs = std::filesystem;

constexpr double kDay = 86400;
// 2027-01-03 12:00:00 local
const double kNoon = (20821.0) * kDay + 12 * 3600;

class StoreBackups : public ::testing::Test {
protected:
    std::string store() { return folder.file("prefs.sqlite"); }
    std::string dataDir() { return folder.path().string(); }
    void savedGame(int dia) {
        SqlitePrefs prefs(store());
        prefs.setInt("DiaCount_Fernhollow", dia);
    }
    TempFolder folder;
};

TEST_F(StoreBackups, ABackupIsACheckedCopyOfTheLiveStore) {
    SqlitePrefs live(store());
    live.setInt("DiaCount_Fernhollow", 9);
    std::string error;
    // made while the game holds the store open, its last set still in the WAL
    const auto made = makeBackup(store(), dataDir(), kNoon, error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(made->name, "prefs-2027-01-03_12-00-00.sqlite");
    EXPECT_EQ(checkBackupFile(made->path), "");
    SqlitePrefs copy(made->path);
    EXPECT_EQ(copy.getInt("DiaCount_Fernhollow"), 9);
}

TEST_F(StoreBackups, AKillDuringABackupLeavesTheLastGoodOne) {
    savedGame(1);
    std::string error;
    ASSERT_TRUE(makeBackup(store(), dataDir(), kNoon, error)) << error;
    // what a kill leaves: a half-written file beside, under its temporary name
    const std::string half = backupsFolder(dataDir()) + "/prefs-2027-01-03_12-30-00.sqlite.part";
    std::ofstream(half) << "SQLite format 3";
    const auto listed = listBackups(dataDir());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "prefs-2027-01-03_12-00-00.sqlite");
    // the next backup goes on as if nothing had been left
    savedGame(2);
    ASSERT_TRUE(makeBackup(store(), dataDir(), kNoon + 3600, error)) << error;
    EXPECT_EQ(listBackups(dataDir()).size(), 2u);
    // and what was left half goes
    EXPECT_FALSE(fs::exists(half));
}

TEST_F(StoreBackups, ADamagedStoreMakesNoBackup) {
    std::ofstream(store()) << std::string(8192, 'x');
    std::string error;
    EXPECT_FALSE(makeBackup(store(), dataDir(), kNoon, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(listBackups(dataDir()).empty());
    EXPECT_TRUE(fs::is_empty(backupsFolder(dataDir())));
}

TEST(StoreBackupKeeping, TheLastThreeAndOneADayForAWeek) {
    // newest first: three today, two yesterday, one a day back to ten days ago
    std::vector<StoreBackup> b;
    for (double at : {kNoon, kNoon - 3600, kNoon - 7200, kNoon - kDay, kNoon - kDay - 3600})
        b.push_back({"", "", at});
    for (int d = 2; d <= 10; ++d) b.push_back({"", "", kNoon - d * kDay});
    const auto keep = backupsToKeep(b, kNoon);
    const std::vector<bool> want = {true, true, true, true, false, true, true, true, true, true, false, false, false, false};
    EXPECT_EQ(keep, want);
}

TEST_F(StoreBackups, PruningLeavesWhatItKeeps) {
    savedGame(1);
    std::string error;
    for (int h = 0; h < 6; ++h) ASSERT_TRUE(makeBackup(store(), dataDir(), kNoon - 10 * kDay + h * kDay * 2, error));
    // days -10, -8, -6, -4, -2, 0: the newest three, and the week's days among the rest
    const auto left = listBackups(dataDir());
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left.back().name, "prefs-2026-12-28_12-00-00.sqlite");
}

TEST_F(StoreBackups, OnlyAListedNameFindsABackup) {
    savedGame(1);
    std::string error;
    const auto made = makeBackup(store(), dataDir(), kNoon, error);
    ASSERT_TRUE(made);
    EXPECT_TRUE(findBackup(dataDir(), made->name));
    for (const std::string& wrong : {made->path, "../" + made->name, "backups/" + made->name, std::string("prefs.sqlite"),
                                     std::string("prefs-2027-01-03_12-00-01.sqlite"), std::string("")})
        EXPECT_FALSE(findBackup(dataDir(), wrong)) << wrong;
}

TEST_F(StoreBackups, ARestoreTakesThePlaceOfAStoreMovedAsideWithItsWal) {
    savedGame(5);
    std::string error;
    const auto made = makeBackup(store(), dataDir(), kNoon, error);
    ASSERT_TRUE(made);
    std::ofstream(store()) << "damaged";
    std::ofstream(store() + "-wal") << "its wal";
    // a restore never lands on a store still in place
    EXPECT_NE(restoreBackup(*made, store()), "");
    const std::string aside = moveStoreAside(store(), kNoon + 60);
    EXPECT_EQ(fs::path(aside).filename(), "prefs.damaged-2027-01-03_12-01-00.sqlite");
    EXPECT_EQ(std::ifstream(aside + "-wal").good(), true);
    ASSERT_EQ(restoreBackup(*made, store()), "");
    EXPECT_FALSE(fs::exists(store() + "-wal"));
    SqlitePrefs back(store());
    EXPECT_EQ(back.getInt("DiaCount_Fernhollow"), 5);
    // the damaged pair is kept as it was
    std::ifstream in(aside);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "damaged");
}

}  // namespace
}  // namespace fh::testing
