// Quick clicks in a real window: a press and its release that the game's loop reads in
// one turn, and two such clicks at once, are each a tap on the pot.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/window_place.h"
#include "support/binary_run.h"

namespace fh::testing {
namespace {

// The pot's growth as the game stored it; none before its first tap.
std::optional<long long> storedGrowth(const std::string& dataDir) {
    sqlite3* db = nullptr;
    std::optional<long long> found;
    if (sqlite3_open_v2((dataDir + "/prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'GrowCurrent_Fernhollow'", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            found = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return found;
}

// A program of the test's that a failed check leaves running is ended with it.
struct EndedWithTheTest {
    pid_t pid = -1;
    ~EndedWithTheTest() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

TEST(QuickClicks, TwoClicksInOneFrameAreTwoTapsOnThePot) {
    TempDir dir;
    const std::string data = dir.str() + "/data";
    BinaryRun set = runScript(dir, std::string("wait 2.1\n") + kClaimAndCloseDaily);
    ASSERT_EQ(set.status, 0) << set.err;
    // A display of its own: the clicks move its pointer, not the one other tests' windows
    // are clicked with while this runs beside them.
    LaunchedGame screen = launchGame(dir, {"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x480x24"}, {}, "x-");
    if (screen.pid <= 0) GTEST_SKIP() << "no Xvfb";
    const EndedWithTheTest screenEnds{screen.pid};
    std::string display;
    for (int i = 0; i < 200 && display.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string said = fileText(screen.outFile);
        if (said.find('\n') != std::string::npos) display = "DISPLAY=:" + said.substr(0, said.find('\n'));
    }
    ASSERT_FALSE(display.empty()) << fileText(screen.errFile);
    ASSERT_TRUE(writeWindowPlace(data + "/window.json", {40, 40, 120, 214}));
    LaunchedGame game = launchGame(dir, {FH_BINARY, "--data-dir", data, "--time-server", kNoTimeServer},
                                   {display, "SDL_AUDIODRIVER=dummy", "FERNHOLLOW_CACHE_DIR=" + dir.str() + "/cache"}, "game-");
    EndedWithTheTest gameEnds{game.pid};
    BinaryRun window = waitForGame(launchGame(
        dir, {"timeout", "60", "xdotool", "search", "--sync", "--all", "--pid", std::to_string(game.pid), "--name", "Fern Hollow"},
        {display}, "search-"));
    const std::string id = window.out.substr(0, window.out.find('\n'));
    // In the 120 x 214 window the pot's centre is at (60, 134), the daily panel's close
    // button at (105, 48), over the sky when the panel is closed.
    auto click = [&](const char* x, const char* y, const char* times) {
        waitForGame(launchGame(dir, {"xdotool", "mousemove", "--window", id, x, y, "click", "--repeat", times, "--delay", "1", "1"},
                               {display}, "click-"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    // The loading panel and the daily panel take the first clicks.
    for (int i = 0; i < 60 && !id.empty() && !storedGrowth(data); ++i) {
        click("105", "48", "1");
        click("60", "134", "1");
    }
    const std::optional<long long> first = storedGrowth(data);
    ASSERT_TRUE(first.has_value()) << "no click reached the pot: " << window.err;
    for (int i = 0; i < 4; ++i) click("60", "134", "2");
    kill(game.pid, SIGTERM);
    BinaryRun played = waitForGame(game);
    gameEnds.pid = -1;
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(storedGrowth(data).value_or(0) - *first, 8) << "four double clicks on the pot";
}

}  // namespace
}  // namespace fh::testing
