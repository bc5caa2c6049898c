// The real binary driven by scenario scripts, as a player's bug report would run it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/window_place.h"
#include "support/binary_run.h"

namespace fh {
namespace {

using testing::BinaryRun;

// Both ways of starting the game use the test's own folder, so a file put there beforehand is what
// the game finds. gtest builds a new fixture for each test, so no store is carried over between
// them.
class BinaryTest : public ::testing::Test {
protected:
    BinaryRun run(const std::string& script, std::vector<std::string> extra = {}) {
        return testing::runScript(dir, script, std::move(extra));
    }
    BinaryRun spawn(std::vector<std::string> args) { return testing::spawnGame(dir, std::move(args)); }
    testing::TempDir dir;
};

// Three presses make 3 of a maximum of 50, which is 6.0%. The maximum is still missing from the
// store, so the 50 is a default and was not written.
TEST_F(BinaryTest, PressesGrowThePotAndPrintShowsTheMeterAndStore) {
    auto r = run(
        "wait 3   # the loading panel\n" +
        std::string(testing::kClaimAndCloseDaily) +
        "press PlantsGrowCtrl.MainPot\n"
        "press PlantsGrowCtrl.MainPot   # a comment\n"
        "press PlantsGrowCtrl.MainPot\n"
        "print text PlantsGrowSlider.sliderText\n"
        "print pref GrowCurrent_Fernhollow\n"
        "print pref NoSuchKey\n"
        "expect pref GrowMax_Fernhollow (missing)\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole output is compared: each print gives one line, while presses, waits and an
    // expectation that holds give none.
    EXPECT_EQ(r.out,
              "text PlantsGrowSlider.sliderText = \"6.0%\"\n"
              "pref GrowCurrent_Fernhollow = 3\n"
              "pref NoSuchKey = (missing)\n");
}

// One press is 1 of 50, or 2.0%. The count must outlive the restart, and 600 seconds away must
// leave the meter alone.
TEST_F(BinaryTest, RestartKeepsTheStoreAndAwayMovesOnlyTheWallClock) {
    auto r = run(
        "wait 3\n" +
        std::string(testing::kClaimAndCloseDaily) +
        "press PlantsGrowCtrl.MainPot\n"
        "restart\n"
        "expect pref GrowCurrent_Fernhollow 1\n"
        "away 600\n"
        "expect text PlantsGrowSlider.sliderText \"2.0%\"\n");
    EXPECT_EQ(r.status, 0) << r.err << r.out;
}

struct StatusCase {
    // Becomes part of the test's name, for which gtest takes only letters, digits and underscores,
    // and no duplicates within the suite.
    const char* name;
    const char* script;
    int status;
};

class BinaryStatusTest : public BinaryTest, public ::testing::WithParamInterface<StatusCase> {};

// Status 1 means that an expectation failed, and 2 that a command could not be carried out. In the
// first case a valid print follows the failed expectation, and the status must still be 1.
TEST_P(BinaryStatusTest, EndsWithTheStatusOfTheFirstFault) {
    auto r = run(GetParam().script);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BinaryStatusTest,
    ::testing::Values(StatusCase{"FailedExpect", "expect pref GrowCurrent_Fernhollow 7\nprint pref GrowCurrent_Fernhollow\n", 1},
                      StatusCase{"UnknownCommand", "jump 3\n", 2},
                      StatusCase{"UnresolvedTarget", "press /Canvas/Nowhere\n", 2},
                      StatusCase{"UnknownType", "press NoSuchCtrl.Field\n", 2},
                      StatusCase{"InactiveTarget", "press /Templates\n", 2},
                      StatusCase{"BadNumber", "wait soon\n", 2}),
    [](const auto& p) { return std::string(p.param.name); });

// The seen value goes to stdout in the same form as a print, so a script's output shows why it
// stopped.
TEST_F(BinaryTest, FailedExpectPrintsWhatItSaw) {
    auto r = run("expect pref GrowCurrent_Fernhollow 7\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "pref GrowCurrent_Fernhollow = (missing)\n");
}

TEST_F(BinaryTest, OpensAWindowAndPresentsFrames) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (make test runs this under Xvfb)";
    // Sprite rasters go to the test's folder, not the user's cache.
    setenv("FERNHOLLOW_CACHE_DIR", (dir.str() + "/cache").c_str(), 1);
    auto r = spawn({FH_BINARY, "--data-dir", dir.str() + "/data", "--frames", "5"});
    // setenv changes this test process, whose environment the game inherits, so the variable is
    // removed right after the run. A fatal check placed before this line could leave it set for
    // later tests.
    unsetenv("FERNHOLLOW_CACHE_DIR");
    EXPECT_EQ(r.status, 0) << r.err;
}

// Three starts share one window.json. An intact place comes back unchanged, a damaged file is
// replaced by the 540 by 960 window, and a size from the command line leaves the file as the
// second start wrote it.
TEST_F(BinaryTest, TheWindowOpensWhereItWasLeftAndIsKeptForTheNextStart) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (make test runs this under Xvfb)";
    const std::string data = dir.str() + "/data", cache = "FERNHOLLOW_CACHE_DIR=" + dir.str() + "/cache";
    std::filesystem::create_directories(data);
    ASSERT_TRUE(writeWindowPlace(data + "/window.json", {70, 50, 300, 520}));
    auto r = testing::spawnGame(dir, {FH_BINARY, "--data-dir", data, "--frames", "3"}, {cache});
    EXPECT_EQ(r.status, 0) << r.err;
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(readWindowPlace(data + "/window.json"), (WindowPlace{70, 50, 300, 520}));

    // A damaged file: the first window, kept in its place.
    std::ofstream(data + "/window.json") << "{\"x\": 70, \"y\": ";
    r = testing::spawnGame(dir, {FH_BINARY, "--data-dir", data, "--frames", "3"}, {cache});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto first = readWindowPlace(data + "/window.json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 540);
    EXPECT_EQ(first->height, 960);

    // A size asked for on the command line is for that run only.
    r = testing::spawnGame(dir, {FH_BINARY, "--data-dir", data, "--frames", "3", "--size", "200x400"}, {cache});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readWindowPlace(data + "/window.json"), first);
}

TEST_F(BinaryTest, ABrokenSceneStopsTheWindowRunWithItsStatus) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (make test runs this under Xvfb)";
    // The game's resources with the first scene cut short; the scene loads while the
    // window opens, and its fault still ends the run.
    namespace fs = std::filesystem;
    // The links made below point to paths built from this folder. A relative path would be
    // resolved from the link's own folder, so it has to be absolute.
    const fs::path own = FH_SOURCE_RESOURCES, res = dir.str() + "/resources";
    fs::create_directories(res / "scenes");
    for (const auto& entry : fs::directory_iterator(own))
        if (entry.path().filename() != "scenes") fs::create_symlink(entry.path(), res / entry.path().filename());
    // Scenes are copied, not linked, because the next line overwrites one of them; through a link
    // that write would cut short the source file.
    for (const auto& entry : fs::directory_iterator(own / "scenes")) fs::copy_file(entry.path(), res / "scenes" / entry.path().filename());
    std::ofstream(res / "scenes" / "MainScene_01.json") << "{\"objects\": [";
    auto r = testing::spawnGame(dir, {FH_BINARY, "--data-dir", dir.str() + "/data", "--resources", res.string(), "--frames", "3"},
                                {"FERNHOLLOW_CACHE_DIR=" + dir.str() + "/cache"});
    // Status 3 is kept for a broken scene, apart from 1 and 2 for scripts and 4 for a store that
    // cannot be opened.
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("broken scene"), std::string::npos) << r.err;
}

TEST_F(BinaryTest, AStoreFileThatIsNotAStoreStopsTheGameAndStaysAsItWas) {
    std::filesystem::create_directories(dir.str() + "/data");
    const std::string junk = "this is not a saved game, but it must not be overwritten either\n";
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the game opens it.
    std::ofstream(dir.str() + "/data/prefs.sqlite") << junk;
    auto r = run("frames 1\n");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("cannot open the saved game"), std::string::npos) << r.err;
    EXPECT_EQ(testing::fileText(dir.str() + "/data/prefs.sqlite"), junk);
}

TEST_F(BinaryTest, ScreenshotWritesAPng) {
    std::string png = dir.str() + "/shot.png";
    auto r = run("frames 3\nscreenshot " + png + "\n", {"--size", "540x960"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string bytes = testing::fileText(png);
    // A PNG begins with an eight-byte signature whose second to fourth bytes spell PNG, so a
    // longer file holds more than the signature.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace fh
