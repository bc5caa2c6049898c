// The real binary: a new player follows the tutorial into the main quests, and gold
// tapped by hand buys an upgrade that speeds auto-grow, as scenario scripts show it.
#include <gtest/gtest.h>

#include <string>

#include "support/binary_run.h"

namespace fh::testing {
namespace {

// Every line carries its own newline, so the result can be joined straight into a script; a count
// of 0 gives an empty string.
std::string presses(const std::string& target, int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "press " + target + "\n";
    return lines;
}

const std::string kPot = "PlantsGrowCtrl.MainPot";
// Ends with a slash, so a child's name follows directly; kQuest has none, because the tests also
// check that object itself.
const std::string kGuide = "/Canvas/Home/Guide/";
const std::string kQuest = "/Canvas/Home/MainQuest/Root";

// The language goes to the binary as --lang and also names the test instance; the title is what
// the first quest must show in that language.
struct TutorialCase {
    const char* lang;
    const char* firstTitle;
};

class TutorialBinary : public ::testing::TestWithParam<TutorialCase> {};

// Runs the whole tutorial once per language, then restarts on the same folder to see what was
// saved.
TEST_P(TutorialBinary, ANewPlayerFollowsItIntoTheFirstMainQuest) {
    TempDir dir;
    // The taps add up to the gold checked after the restart: 1 for the first step, 9 and 1 for the
    // second, 10 for the third, so 21. The last tap comes after that check and moves the quest
    // from 0/30 to 1/30, which shows that tutorial taps did not count for it.
    const std::string script = "wait 3\n" + std::string(kClaimAndCloseDaily) + "wait 2\n" +
        "expect active " + kGuide + "Guide0 1\n"
        "expect active " + kQuest + " 0\n"
        "# the first tap lands on the guide, which taps the pot\n"
        "press " + kPot + "\n"
        "expect active " + kGuide + "Guide0 0\n"
        "expect active " + kGuide + "Guide1 1\n"
        "expect pref GrowCurrent_Fernhollow 1\n"
        "expect text " + kGuide + "Guide1/Card/Progress/Count \"0/10\"\n" +
        presses(kPot, 9) +
        "expect text " + kGuide + "Guide1/Card/Progress/Count \"9/10\"\n"
        "press " + kPot + "\n"
        "expect active " + kGuide + "Guide1 0\n"
        "expect active " + kGuide + "Guide2 1\n"
        "expect active PlantsAutoCtrl.AutoStopBtn 1\n"
        "# the tap that ended the counting step did not count for this one\n"
        "expect text " + kGuide + "Guide2/Card/Progress/Count \"0/10\"\n" +
        presses(kPot, 10) +
        "expect active " + kGuide + "Guide2 0\n"
        "expect pref TutoCheck_Fernhollow 1\n"
        "# the quest bar shows from the next start\n"
        "expect active " + kQuest + " 0\n"
        "restart\nwait 3\n" + kCloseDaily +
        "expect active " + kGuide + "Guide0 0\n"
        "expect active " + kQuest + " 1\n"
        "expect active " + kQuest + "/Bar0 1\n"
        "expect active " + kQuest + "/Bar1 0\n"
        "expect text " + kQuest + "/Bar0/Title \"" + GetParam().firstTitle + "\"\n"
        "expect text " + kQuest + "/Bar0/Progress/Count \"0/30\"\n"
        "# every tap by hand of the tutorial paid its gold\n"
        "expect text /Canvas/TopBar/GoldChip/Count \"21\"\n"
        "press " + kPot + "\n"
        "expect text " + kQuest + "/Bar0/Progress/Count \"1/30\"\n";
    // Every check is inside the script; the output is printed with the status to show which one
    // failed.
    BinaryRun r = runScript(dir, script, {"--lang", GetParam().lang});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// The generator's result becomes part of the test name, where GoogleTest accepts letters, digits
// and underscores, so a code such as en-US would not work here.
INSTANTIATE_TEST_SUITE_P(Languages, TutorialBinary,
                         ::testing::Values(TutorialCase{"en", "Tap the flowerpot"}, TutorialCase{"ko", "화분을 탭하세요"}),
                         [](const auto& p) { return std::string(p.param.lang); });

// Past the tutorial and 20 taps short of the auto speed upgrade's price: 20 taps by
// hand, then (or not) the upgrade, whose price stays flat, then 49 s of auto-grow;
// prints the energy it left.
BinaryRun tapThenAutoGrow(const TempDir& dir, bool buy) {
    const std::string panel = "/Canvas/UpgradePanel/Card/";
    // Gold starts at 119980 and each tap pays 1, so 20 taps reach 120000, shown as 120A. The prefs
    // are set before the restart so that the next start begins with the tutorial done and this
    // gold.
    std::string script = "wait 3\n" + std::string(kClaimAndCloseDaily) + "wait 2\n" +
        "set pref TutoCheck_Fernhollow int 1\nset pref GoldFernhollow text 119980\nrestart\nwait 3\n" + kCloseDaily +
        presses(kPot, 20) + "expect text /Canvas/TopBar/GoldChip/Count \"120A\"\n";
    if (buy)
        script += "press /Canvas/Home/UpgradeButton\n"
                  "expect text " + panel + "Upgrades/AutoSpeed/Values \"  0.5 -> 0.49\"\n"
                  "expect text " + panel + "Upgrades/AutoSpeed/Buy/Price \"120A\"\n"
                  "press " + panel + "Upgrades/AutoSpeed/Buy\n"
                  "expect text " + panel + "Upgrades/AutoSpeed/Values \"  0.49 -> 0.48\"\n"
                  "expect text " + panel + "Upgrades/AutoSpeed/Buy/Price \"120A\"\n"
                  "expect text /Canvas/TopBar/GoldChip/Count \"0\"\n"
                  "expect pref AutoSpeedFernhollow 0.49\n"
                  "# an item the gold does not pay for says so\n"
                  "press " + panel + "Items/Item1/Buy\n"
                  "expect active /Canvas/Warningbar/Msg7 1\n"
                  "expect text /Canvas/Warningbar/Msg7 \"Not enough gold.\"\n"
                  "expect text " + panel + "Items/Item1/Level \"1\"\n"
                  "wait 2.5\n"
                  "press " + panel + "Close\n"
                  "expect active /Canvas/UpgradePanel 0\n";
    // The extra 0.1 s puts the last tap clearly inside the wait: 49 s is exactly 98 steps of 0.5 s
    // and 100 steps of 0.49 s, so a wait of 49 s would end right on a tap.
    script += "press PlantsAutoCtrl.AutoStartBtn\nwait 49.1\nprint text EnergySlider.countText\n";
    return runScript(dir, script);
}

TEST(UpgradeBinary, GoldFromTappingBuysAFasterAutoGrow) {
    // Separate folders keep the bought upgrade and the spent energy of one run out of the other.
    TempDir plain, upgraded;
    BinaryRun before = tapThenAutoGrow(plain, false);
    BinaryRun after = tapThenAutoGrow(upgraded, true);
    ASSERT_EQ(before.status, 0) << before.out << before.err;
    ASSERT_EQ(after.status, 0) << after.out << after.err;
    // a tap at once and one every 0.5 s, or every 0.49 s once upgraded
    EXPECT_EQ(before.out, "text EnergySlider.countText = \"101/200\"\n");
    // Each automatic tap takes 1 of 200 energy. At 0.5 s there are 1 + 98 = 99 taps, leaving 101;
    // at 0.49 s there are 1 + 100 = 101, leaving 99. The faster run therefore ends with the lower
    // number.
    EXPECT_EQ(after.out, "text EnergySlider.countText = \"99/200\"\n");
}

// The panel seen with no gold, closed, and opened again once tapping paid the price:
// the buy button takes the press.
TEST(UpgradeBinary, ThePanelReopenedWithEnoughGoldBuysAutoSpeed) {
    TempDir dir;
    const std::string panel = "/Canvas/UpgradePanel/Card/";
    // The panel is first opened before there is gold for the upgrade, so a buy button that kept
    // its state from then would fail the second visit. Gold per tap is set after the restart and
    // has to apply at once: 20 taps at 6000 make 120000, shown as 120A, and the purchase brings it
    // down to 0.
    BinaryRun r = runScript(dir, "wait 3\n" + std::string(kClaimAndCloseDaily) + "wait 2\n" +
        "set pref TutoCheck_Fernhollow int 1\nrestart\nwait 3\n" + kCloseDaily +
        "press /Canvas/Home/UpgradeButton\nwait 1.5\npress " + panel + "Close\n" +
        "# twenty taps pay auto speed's first price\n"
        "set pref GoldPerClickFernhollow text \"6000\"\n" + presses(kPot, 20) +
        "expect text /Canvas/TopBar/GoldChip/Count \"120A\"\n"
        "press /Canvas/Home/UpgradeButton\n"
        "press " + panel + "Upgrades/AutoSpeed/Buy\n"
        "expect pref AutoSpeedFernhollow 0.49\n"
        "expect text /Canvas/TopBar/GoldChip/Count \"0\"\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(MainQuestBinary, AWatchedAdClearsTheStepThatAsksForOne) {
    TempDir dir;
    // The quest level is set straight to 13, the step that asks for an ad, so the earlier steps
    // need no playing. With --ads earn the ad pays out; after 6 s the level must be 14, and 2 s
    // later the counter must have gone from 8 to 15.
    BinaryRun r = runScript(dir, "wait 3\n" + std::string(kClaimAndCloseDaily) + "wait 2\n" +
        "set pref TutoCheck_Fernhollow int 1\nset pref MainQuestLevel_Fernhollow int 13\nrestart\nwait 3\n" + kCloseDaily +
        "expect text " + kQuest + "/Bar13/Title \"Watch an ad\"\n"
        "expect text /Canvas/TopBar/DiaChip/Count \"8\"\n"
        "press /Canvas/MoneyAdsBtn\npress /Canvas/MoneyAdsPanel/Offer/Yes\nwait 6\n"
        "expect pref MainQuestLevel_Fernhollow 14\n"
        "expect active " + kQuest + "/Bar14 1\n"
        "wait 2\n"
        "expect text /Canvas/TopBar/DiaChip/Count \"15\"\n",
        {"--ads", "earn"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
}  // namespace fh::testing
