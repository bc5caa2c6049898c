// The real binary while its saved game stops taking writes, breaks, or is wanted by a
// second copy of the game. The script reaches the game line by line through a pipe,
// so the test can change the store between its commands.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/prefs_sqlite.h"
#include "support/binary_run.h"
#include "support/live_game.h"
#include "support/store_file.h"

namespace fh {
namespace {

using testing::BinaryRun;

int countOf(const std::string& text, const std::string& needle) {  // overlapping ones too
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// A headless game reading its script from a pipe, its store in the test's data folder.
class LiveGame : public testing::PipedGame {
public:
    LiveGame(const testing::TempDir& dir, const std::string& name) : PipedGame(dir, dir.str() + "/data", name) {}
};

class StoreFaultTest : public ::testing::Test {
protected:
    std::string storePath() const { return dir.str() + "/data/prefs.sqlite"; }
    // SQL on the file from a connection of its own, as another program would run it.
    void exec(const std::string& sql) { EXPECT_EQ(testing::runSqlOn(storePath(), sql), ""); }
    std::string fileValue(const std::string& key) { return testing::storedInFile(storePath(), key); }
    // Starts a game and grows the pot once, so its count is in the file.
    void startAndTapOnce(LiveGame& game) {
        ASSERT_TRUE(game.run(std::string("wait 3\n") + testing::kClaimAndCloseDaily +
                             "press PlantsGrowCtrl.MainPot\nprint pref GrowCurrent_Fernhollow\n"))
            << game.err();
        ASSERT_EQ(fileValue("GrowCurrent_Fernhollow"), "1");
    }
    testing::TempDir dir;
};

TEST_F(StoreFaultTest, PlayWaitsBehindAMessageWhileTheFileRefusesAndGoesOnOnceItTakesThem) {
    LiveGame game(dir, "");
    startAndTapOnce(game);
    exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
         "CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The tap is kept in memory, the message covers the game at once, and a minute of
    // retries adds no log line.
    ASSERT_TRUE(game.run("press PlantsGrowCtrl.MainPot\n"
                         "print active /StoreFault\n"
                         "print text /StoreFault/Card/Title\n"
                         "print pref GrowCurrent_Fernhollow\n"
                         "wait 60\n"
                         "press PlantsGrowCtrl.MainPot\n"
                         "print pref GrowCurrent_Fernhollow\n"
                         "print active /StoreFault\n"))
        << game.err();
    EXPECT_EQ(fileValue("GrowCurrent_Fernhollow"), "1");
    EXPECT_EQ(countOf(game.err(), "prefs:"), 1) << game.err();

    exec("DROP TRIGGER refuse_update; DROP TRIGGER refuse_insert;");
    game.send("wait 1.5\nprint active /StoreFault\npress PlantsGrowCtrl.MainPot\nprint pref GrowCurrent_Fernhollow\n");
    const BinaryRun r = game.finish();
    EXPECT_EQ(r.status, 0) << r.err;
    // The tap made before the message counts; the one made behind it does not.
    EXPECT_EQ(r.out,
              "pref GrowCurrent_Fernhollow = 1\n"
              "active /StoreFault = 1\n"
              "text /StoreFault/Card/Title = \"Your progress cannot be saved\"\n"
              "pref GrowCurrent_Fernhollow = 2\n"
              "pref GrowCurrent_Fernhollow = 2\n"
              "active /StoreFault = 1\n"
              "active /StoreFault = 0\n"
              "pref GrowCurrent_Fernhollow = 3\n");
    EXPECT_EQ(fileValue("GrowCurrent_Fernhollow"), "3");
    EXPECT_EQ(countOf(r.err, "takes writes again"), 1) << r.err;
}

TEST_F(StoreFaultTest, APageGoneBadDuringPlayStopsTheGameAsAtOpening) {
    LiveGame game(dir, "");
    startAndTapOnce(game);
    // Everything into the database file, then the table's first page overwritten.
    long long root = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'prefs'", -1, &st, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        root = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    {
        std::fstream file(storePath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(std::streamoff((root - 1) * 4096));
        const std::string garbage(4096, '\xee');
        file.write(garbage.data(), std::streamsize(garbage.size()));
    }
    game.send("press PlantsGrowCtrl.MainPot\nwait 3\nprint pref GrowCurrent_Fernhollow\n");
    const BinaryRun r = game.finish();
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("the saved game stopped taking writes"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("pref GrowCurrent_Fernhollow = 2"), std::string::npos) << r.out;
}

TEST_F(StoreFaultTest, ASecondCopyOnTheSameFolderSaysSoAndLeavesTheFirstPlaying) {
    LiveGame first(dir, "first");
    startAndTapOnce(first);
    const BinaryRun second = testing::spawnGame(
        dir, {FH_BINARY, "--headless", "--data-dir", dir.str() + "/data", "--frames", "3", "--time-server",
              testing::kNoTimeServer});
    EXPECT_EQ(second.status, 6) << second.err;
    EXPECT_NE(second.err.find("another copy of the game is already running"), std::string::npos) << second.err;
    // The first one never waited on the file: it plays on and saves.
    ASSERT_TRUE(first.run("press PlantsGrowCtrl.MainPot\n")) << first.err();
    EXPECT_EQ(first.finish().status, 0);
    EXPECT_EQ(fileValue("GrowCurrent_Fernhollow"), "2");
    // Once it has ended, the folder is free again.
    const BinaryRun after = testing::runScript(dir, "print pref GrowCurrent_Fernhollow\n");
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, "pref GrowCurrent_Fernhollow = 2\n");
}

TEST_F(StoreFaultTest, AnotherProgramsDatabaseAtTheStoresPlaceIsLeftAsItIs) {
    std::filesystem::create_directories(dir.str() + "/data");
    exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES(1, 'keep me');");
    const std::string before = testing::fileText(storePath());
    const BinaryRun r = testing::runScript(dir, "frames 1\n");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("another program's database"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("move the file away"), std::string::npos) << r.err;
    EXPECT_EQ(testing::fileText(storePath()), before);
}

TEST_F(StoreFaultTest, TheDataFolderDeletedInPlayIsWrittenAnewWithEverythingAndHeldAgain) {
    LiveGame game(dir, "");
    startAndTapOnce(game);
    std::string plants;
    for (int i = 0; i < 53; ++i) plants += "set pref Plant" + std::to_string(i) + "_test int 1\n";
    ASSERT_TRUE(game.run(plants)) << game.err();
    ASSERT_EQ(fileValue("Plant52_test"), "1");
    std::filesystem::remove_all(dir.str() + "/data");
    // The store's thread looks once a second; no frame runs meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(game.run("frames 1\nprint active /StoreFault\nprint text /StoreFault/Card/Message\nwait 2\n"
                         "print active /StoreFault\npress PlantsGrowCtrl.MainPot\n"))
        << game.err();
    EXPECT_EQ(fileValue("Plant0_test"), "1");
    EXPECT_EQ(fileValue("Plant52_test"), "1");
    EXPECT_EQ(fileValue("GrowCurrent_Fernhollow"), "2") << "play went on, saving";
    const BinaryRun second = testing::spawnGame(
        dir, {FH_BINARY, "--headless", "--data-dir", dir.str() + "/data", "--frames", "3", "--time-server",
              testing::kNoTimeServer});
    EXPECT_EQ(second.status, 6) << "the folder is held again: " << second.err;
    const BinaryRun first = game.finish();
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("active /StoreFault = 1\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("deleted or replaced"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("active /StoreFault = 0\n"), std::string::npos) << first.out;
    const BinaryRun after =
        testing::runScript(dir, "print pref Plant0_test\nprint pref Plant52_test\nprint pref GrowCurrent_Fernhollow\n");
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, "pref Plant0_test = 1\npref Plant52_test = 1\npref GrowCurrent_Fernhollow = 2\n");
}

// A saved game the game never started on (so there is nothing else to fall back on).
TEST_F(StoreFaultTest, AWalOfAnotherStoreBesideTheSavedGameLeavesBothFilesAsTheyWere) {
    {
        SqlitePrefs made(storePath());
        made.setInt("Plant0_test", 1);
        made.setInt("Plant31_test", 1);
    }
    std::string wal;
    {
        SqlitePrefs younger(dir.str() + "/younger/prefs.sqlite");
        younger.setInt("Plant0_test", 0);
        wal = testing::fileText(dir.str() + "/younger/prefs.sqlite-wal");
    }
    ASSERT_FALSE(wal.empty());
    std::ofstream(storePath() + "-wal", std::ios::binary) << wal;
    const std::string before = testing::fileText(storePath());
    // With no backup to start from, the game stops and touches neither file.
    const BinaryRun r = testing::runScript(dir, "frames 1\n");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("Move '" + storePath() + "-wal' away (not the saved game)"), std::string::npos) << r.err;
    EXPECT_EQ(testing::fileText(storePath()), before) << "the saved game changed";
    EXPECT_EQ(testing::fileText(storePath() + "-wal"), wal) << "the WAL changed";

    // With one (made by a start on the store alone), the pair is moved aside as it is and
    // play starts from the backup.
    std::filesystem::remove(storePath() + "-wal");
    ASSERT_EQ(testing::runScript(dir, "frames 1\n").status, 0);
    std::ofstream(storePath() + "-wal", std::ios::binary) << wal;
    const std::string played = testing::fileText(storePath());
    const BinaryRun restored = testing::runScript(dir, "frames 1\n");
    EXPECT_EQ(restored.status, 0) << restored.err;
    std::string aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.str() + "/data"))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
            entry.path().extension() == ".sqlite")
            aside = entry.path().string();
    ASSERT_FALSE(aside.empty()) << restored.err;
    EXPECT_EQ(testing::fileText(aside), played) << "the saved game kept aside changed";
    EXPECT_EQ(testing::fileText(aside + "-wal"), wal) << "the WAL kept aside changed";
}

}  // namespace
}  // namespace fh
