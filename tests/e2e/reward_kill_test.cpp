// The real binary killed while a reward's icons are in the air: the store holds the
// reward exactly once, nothing it acknowledged is lost, and the next start pays nothing
// again.
#include <gtest/gtest.h>

#include <string>

#include "support/binary_run.h"
#include "support/live_game.h"
#include "support/killed_game.h"
#include "support/store_file.h"
#include "tools/crash/crash_harness.h"

namespace fh::testing {
namespace {

// Every basic plant owned and the pot one tap from done: the next plant is a duplicate.
std::string aDuplicateIsNext() {
    std::string s;
    const std::pair<const char*, int> kinds[] = {{"Flower", 20}, {"Leaf", 20}, {"Cactus", 10}};
    for (auto [kind, count] : kinds) {
        for (int i = 0; i < count; ++i)
            s += "set pref " + std::string(kind) + "_" + std::to_string(i) + "Fernhollow_isPurchased int 1\n";
        s += "set pref " + std::string(kind) + "Current_Fernhollow int " + std::to_string(count) + "\n";
    }
    return s + "set pref GrowCurrent_Fernhollow int 1\nset pref GrowMax_Fernhollow int 2\n";
}

// An icon of the currency on its way ("DiaRoot/DiaIcon"), and value text `text` showing
// `shown` beside its counter.
std::string inFlight(const std::string& icon, const std::string& text, const std::string& shown) {
    return "expect active /Canvas/RewardFlights/" + icon + " 1\n" + "expect text /Canvas/RewardFlights/ValueRoot/" +
           text + "/Text \"" + shown + "\"\n";
}

using RewardKill = KilledGameTest;

TEST_F(RewardKill, KilledMidFlightTheRewardIsInTheStoreOnceAndTheNextStartPaysNothingAgain) {
    const std::vector<std::string> ads{"--ads", "earn", "--lang", "en"};
    {
        // The first day's claim: its 3 diamonds fly when the game is killed.
        const std::string log = dir.str() + "/first.log";
        PipedGame game(dir, data(), "first", ads, {"FERNHOLLOW_STORE_LOG=" + log});
        ASSERT_TRUE(game.run("wait 3\npress DailyRewardCtrl.RewardBtn\npress /Canvas/DailyRewardPanel/Card/OK\n"
                             "frames 6\n" + inFlight("DiaRoot/DiaIcon", "ValueText", "+3")))
            << game.out() << game.err();
        ASSERT_TRUE(game.kill());
        EXPECT_EQ(stored("DiaCount_Fernhollow"), "8") << "5 to begin with and the day's 3";
        nothingLost(log);
    }
    {
        // The day is claimed: the panel only closes. The gold offer's gold and a
        // duplicate's pearls fly when the game is killed.
        const std::string log = dir.str() + "/second.log";
        PipedGame game(dir, data(), "second", ads, {"FERNHOLLOW_STORE_LOG=" + log});
        ASSERT_TRUE(game.run("wait 3\nexpect active DailyRewardCtrl.RewardBtn 0\npress DailyRewardCtrl.CloseBtn\n" +
                             aDuplicateIsNext() + "restart\nwait 3\npress DailyRewardCtrl.CloseBtn\n"
                             "press /Canvas/MoneyAdsBtn\npress /Canvas/MoneyAdsPanel/Offer/Yes\nwait 6\n"
                             "expect active /Canvas/MoneyAdsPanel/Ready 1\n"
                             "press /Canvas/MoneyAdsPanel/Ready/Ok\npress PlantsGrowCtrl.MainPot\nframes 6\n" +
                             inFlight("CoinRoot/CoinIcon", "ValueText[0]", "+5A") +
                             "expect active /Canvas/RewardFlights/PearlRoot/PearlIcon 1\n"))
            << game.out() << game.err();
        ASSERT_TRUE(game.kill());
        EXPECT_EQ(stored("DiaCount_Fernhollow"), "8");
        EXPECT_EQ(stored("GoldFernhollow"), "5001") << "the offer's 5000 and the tap's 1";
        const int pearls = std::stoi(stored("PearlCount_Fernhollow"));
        EXPECT_GE(pearls, 5);
        EXPECT_LE(pearls, 9);
        nothingLost(log);
    }
    // The next start reads the same and pays nothing of it again.
    const std::string pearls = stored("PearlCount_Fernhollow");
    BinaryRun r = runScript(dir, "wait 3\nexpect active DailyRewardCtrl.RewardBtn 0\npress DailyRewardCtrl.CloseBtn\n"
                                 "wait 2\nexpect pref DiaCount_Fernhollow 8\nexpect pref GoldFernhollow \"5001\"\n"
                                 "expect pref PearlCount_Fernhollow " + pearls + "\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
}  // namespace fh::testing
