// The real binary: a plant from the pot is planted in the garden and stays after a
// restart.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/binary_run.h"

namespace fh {
namespace {

using testing::BinaryRun;

// English is fixed because the drag script compares the exact wording of the warning. The caller's
// folder is passed on, so a restart inside the script finds what was saved before it.
BinaryRun runGardenScript(const testing::TempDir& dir, const std::string& script) {
    return testing::runScript(dir, script, {"--lang", "en"}, 5);
}

TEST(GardenBinary, APlantFromThePotStandsOnTheFirstTileAfterARestart) {
    testing::TempDir dir;
    std::string script = "wait 3   # the loading panel\n" + std::string(testing::kClaimAndCloseDaily);
    // Fifty taps finish one plant and not two: the script then expects a count of exactly 1.
    for (int i = 0; i < 50; ++i) script += "press PlantsGrowCtrl.MainPot\n";
    script +=
        "wait 0.3\n"
        "expect pref ObjChildCountFernhollow 1\n"
        "print pref TileListFernhollow\n"
        "restart\n"
        "wait 0.5\n"
        "expect pref ObjChildCountFernhollow 1\n"
        "print pref TileListFernhollow\n"
        "expect active /GardenRoot/GardenPlant 1\n";
    BinaryRun r = runGardenScript(dir, script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::istringstream lines(r.out);
    // The script prints the layout twice, so the first output line is from before the restart and
    // the second from after it.
    std::string before, after;
    std::getline(lines, before);
    std::getline(lines, after);
    // the first tile of the garden, any plant of the book
    EXPECT_EQ(before.rfind("pref TileListFernhollow = \"107.-16.", 0), 0u) << before;
    // Whole lines are compared, so the plant's number and kind, left open above, must survive the
    // restart along with its place.
    EXPECT_EQ(after, before);
}

// Reference points at the garden camera's home (110, -22), size 10: a world unit is 96
// reference units. A plant is gripped half a unit above its base.
TEST(GardenBinary, DragsOntoThePondAndToAFreePlaceThroughTheTabAndARestart) {
    testing::TempDir dir;
    std::string script = "wait 3\n" + std::string(testing::kClaimAndCloseDaily);
    for (int i = 0; i < 50; ++i) script += "press PlantsGrowCtrl.MainPot\n";
    // The first grip is x = 540 + (107 - 110) * 96 = 252 and y = 960 - (-15.5 + 22) * 96 = 336.
    // The second drag can start at the same point only because the refused plant has gone back to
    // its tile. The last drag covers 96 reference units each way, so the view shifts by one world
    // unit in x and y.
    script +=
        "wait 2\n"
        "press PlantsGrowCtrl.OkButton\n"
        "press /Canvas/BottomBar/Tab1\n"
        "# the plant on the first tile (107, -16) onto the pond's shore (105, -18)\n"
        "down 252 336\n"
        "move 60 528\n"
        "move 60 528\n"
        "up\n"
        "wait 0.2\n"
        "expect active /Canvas/Warningbar/Msg6 1\n"
        "expect text /Canvas/Warningbar/Msg6 \"This is an impossible location.\"\n"
        "print pref TileListFernhollow\n"
        "# and to a free place (113, -22)\n"
        "down 252 336\n"
        "move 828 912\n"
        "move 828 912\n"
        "up\n"
        "wait 0.3\n"
        "print pref TileListFernhollow\n"
        "# a look around: the map held and moved down-left, so the view goes up-right\n"
        "down 540 1250\n"
        "move 444 1346\n"
        "up\n"
        "expect pref ZoomValue_XFernhollow 111\n"
        "expect pref ZoomValue_YFernhollow -21\n"
        "restart\n"
        "wait 0.5\n"
        "print pref TileListFernhollow\n"
        "expect pref ZoomValue_XFernhollow 111\n"
        "expect pref ZoomValue_YFernhollow -21\n";
    BinaryRun r = runGardenScript(dir, script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::istringstream lines(r.out);
    std::string backHome, moved, restored;
    std::getline(lines, backHome);
    std::getline(lines, moved);
    std::getline(lines, restored);
    // rfind with position 0 matches only at the start of the line, which makes this a prefix test.
    EXPECT_EQ(backHome.rfind("pref TileListFernhollow = \"107.-16.", 0), 0u) << backHome;
    EXPECT_EQ(moved.rfind("pref TileListFernhollow = \"113.-22.", 0), 0u) << moved;
    EXPECT_EQ(restored, moved);
}

}  // namespace
}  // namespace fh
