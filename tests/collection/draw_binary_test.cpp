// The real binary: with 90 pearls a draw from the Draw tab plants a new plant in the
// garden, as a scenario script shows it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/binary_run.h"

namespace fh::testing {
namespace {

TEST(DrawBinary, NinetyPearlsBuyADrawThatPlantsANewPlantInTheGarden) {
    struct Case {
        const char* percent;  // the stored rare chance
        const char* label;    // the result label the draw shows
        const char* kinds;    // the garden letters it may plant
    };
    for (const Case c : {Case{"0", "0", "FLC"}, Case{"100", "2", "R"}}) {
        SCOPED_TRACE(c.percent);
        TempDir dir;
        BinaryRun r = runScript(dir, std::string(R"(wait 2.5
set pref PearlCount_Fernhollow int 90
set pref RarePercentFernhollow float )") + c.percent + R"(
restart
wait 2.5
)" + kClaimAndCloseDaily + R"(expect text UIManager.PearlDisplayer "90"
expect pref ObjChildCountFernhollow 0
press /Canvas/BottomBar/Tab3
expect active DrawCollectionCtrl.DrawPlantsPanel 1
press DrawCollectionCtrl.BtnList[0]
expect pref PearlCount_Fernhollow 0
expect text UIManager.PearlDisplayer "0"
wait 1.1
expect active DrawCollectionCtrl.ResultbarList[)" + c.label + R"(] 1
wait 0.5
expect pref ObjChildCountFernhollow 1
print pref TileListFernhollow
# no pearls left: the warning, and nothing else
press DrawCollectionCtrl.BtnList[0]
expect active /Canvas/Warningbar/Msg5 1
expect pref PearlCount_Fernhollow 0
expect pref ObjChildCountFernhollow 1
press /Canvas/DrawPlantsPanel/Card/Close
expect active DrawCollectionCtrl.DrawPlantsPanel 0
press /Canvas/BottomBar/Tab1
wait 1
expect active /GardenRoot/GardenPlant 1
restart
wait 2.5
expect active /GardenRoot/GardenPlant 1
)");
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"re(pref TileListFernhollow = "-?\d+\.-?\d+\.(\d+)\.([FLCR])")re"))) << r.out;
        const std::string letter = m[2], number = m[1];
        EXPECT_NE(std::string(c.kinds).find(letter), std::string::npos) << letter;

        // the planted plant is the one the book now owns
        const std::string kind = letter == "F" ? "Flower" : letter == "L" ? "Leaf" : letter == "C" ? "Cactus" : "Rare";
        BinaryRun book = runScript(dir, "expect pref " + kind + "_" + number + "Fernhollow_isPurchased 1\n" +
                                            "expect pref " + kind + "Current_Fernhollow 1\n");
        EXPECT_EQ(book.status, 0) << book.out << book.err;
    }
}

}  // namespace
}  // namespace fh::testing
