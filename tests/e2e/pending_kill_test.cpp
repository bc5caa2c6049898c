// The real binary killed while a reward waits for its button: the roulette's wheel still
// turning on a spent key, the gold offer's ready page after its ad, the gift box open
// after its ad. The store holds the
// reward as waiting, the next start shows it again, its button pays it once, and a start
// after that pays nothing again.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/binary_run.h"
#include "support/live_game.h"
#include "support/scene_fixture.h"
#include "support/killed_game.h"
#include "support/store_file.h"
#include "tools/crash/crash_harness.h"

namespace fh::testing {
namespace {

using PendingKill = KilledGameTest;

// Three runs share one data folder, and each picks up what the one before left in the store. The
// first is killed with a roulette prize waiting; the second collects it and is killed with the
// ad's gold waiting; the third collects the gold, restarts and finds both balances unchanged. With
// a prize of 7 the diamonds read 8, then 15, and stay at 15.
TEST_F(PendingKill, KilledWhileARewardWaitsTheNextStartShowsItAndItsButtonPaysItOnce) {
    // Both piped runs use these options, and the second plays an ad. The closing script plays none
    // and passes only the language, which it needs because it compares an English sentence.
    const std::vector<std::string> ads{"--ads", "earn", "--lang", "en"};
    // Declared outside the block because the prize is drawn at random: the later runs can only be
    // checked against the value the first one stored.
    std::string prize;
    {
        // A spin of the roulette, killed while the wheel turns.
        const std::string log = dir.str() + "/first.log";
        // The block ends this game's scope before the next one opens the same data folder. Each
        // run has its own store log, which nothingLost() takes once the game is dead.
        PipedGame game(dir, data(), "first", ads, {"FERNHOLLOW_STORE_LOG=" + log});
        // The reward button still being inactive after 10 frames shows that the kill lands while
        // the wheel turns, not after it stopped.
        ASSERT_TRUE(game.run(std::string("wait 3\n") + kClaimAndCloseDaily +
                             "expect pref KEY_COUNTFernhollow 3\n"
                             "press /Canvas/Home/RouletteButton\npress DailyBonusController.SpineButton\nframes 10\n"
                             "expect active DailyBonusController.RouleRewardButton 0\n"))
            << game.out() << game.err();
        // The store is read only after the kill, so the values below are those that outlived the
        // process.
        ASSERT_TRUE(game.kill());
        EXPECT_EQ(stored("KEY_COUNTFernhollow"), "2") << "the key is spent";
        // The prize is already stored while the wheel still turns. The ASSERT on the next line
        // also guards std::stoi further down, which would throw on a text such as "(missing)".
        prize = stored("RoulettePrize_Fernhollow");
        ASSERT_TRUE(std::set<std::string>({"2", "3", "5", "7", "10", "50"}).count(prize)) << prize;
        EXPECT_EQ(stored("DiaCount_Fernhollow"), "8") << "5 to begin with and the day's 3; the prize not yet";
        nothingLost(log);
    }
    // The balance once the prize is paid: a stored "50" gives 58.
    const int dia = 8 + std::stoi(prize);
    {
        // The prize waits on the wheel and its button pays it. Then the gold offer's ad,
        // killed on its ready page.
        const std::string log = dir.str() + "/second.log";
        PipedGame game(dir, data(), "second", ads, {"FERNHOLLOW_STORE_LOG=" + log});
        // The day was claimed in the first run, so the daily panel is only closed here. The key
        // count must still be 2 after the payment: collecting a waiting prize costs no second key.
        ASSERT_TRUE(game.run("wait 3\npress DailyRewardCtrl.CloseBtn\nexpect active RouleTimer_Ctrl.ButtonGlow 1\n"
                             "press /Canvas/Home/RouletteButton\n"
                             "expect active DailyBonusController.RouleRewardButton 1\n"
                             "expect text DailyBonusController.RouleRewardText \"+" + prize + "\"\n"
                             "press DailyBonusController.RouleRewardButton\n"
                             "expect pref DiaCount_Fernhollow " + std::to_string(dia) + "\n"
                             "expect pref KEY_COUNTFernhollow 2\n"
                             "press DailyBonusController.BackButton\n"
                             "press /Canvas/MoneyAdsBtn\npress /Canvas/MoneyAdsPanel/Offer/Yes\nwait 6\n"
                             "expect active /Canvas/MoneyAdsPanel/Ready 1\n"))
            << game.out() << game.err();
        ASSERT_TRUE(game.kill());
        EXPECT_EQ(stored("DiaCount_Fernhollow"), std::to_string(dia)) << "the prize, once";
        // Zero marks the prize as collected; the last run relies on it when it expects no reward
        // button on the wheel.
        EXPECT_EQ(stored("RoulettePrize_Fernhollow"), "0");
        EXPECT_EQ(stored("MoneyAdsPrize_Fernhollow"), "5000");
        // Nothing in these runs has earned gold yet, so the key doesn't exist at all. A stored "0"
        // would fail this check.
        EXPECT_EQ(stored("GoldFernhollow"), "(missing)") << "the gold not yet";
        nothingLost(log);
    }
    // The gold waits behind the offer button; OK pays it. A start after that pays
    // nothing again and offers a new ad.
    BinaryRun r = runScript(dir,
                            "wait 3\npress DailyRewardCtrl.CloseBtn\n"
                            "expect active RouleTimer_Ctrl.ButtonGlow 0\n"
                            "press /Canvas/MoneyAdsBtn\nexpect active /Canvas/MoneyAdsPanel/Ready 1\n"
                            "expect text /Canvas/MoneyAdsPanel/Ready/Text \"You got 5000 gold!\"\n"
                            "press /Canvas/MoneyAdsPanel/Ready/Ok\nwait 2\n"
                            "expect pref GoldFernhollow \"5000\"\nexpect pref MoneyAdsPrize_Fernhollow \"0\"\n"
                            "restart\nwait 3\npress DailyRewardCtrl.CloseBtn\n"
                            "press /Canvas/Home/RouletteButton\n"
                            "expect active DailyBonusController.RouleRewardButton 0\n"
                            "press DailyBonusController.BackButton\n"
                            "press /Canvas/MoneyAdsBtn\nexpect active /Canvas/MoneyAdsPanel/Offer 1\n"
                            "expect pref GoldFernhollow \"5000\"\n"
                            "expect pref DiaCount_Fernhollow " + std::to_string(dia) + "\n",
                            {"--lang", "en"});
    // The script's expect lines are judged through the exit status: one that fails ends the run
    // with a status other than 0.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// The same idea with one kill, between the gift's ad and its button. A gift of 10 takes the
// diamonds from 8 to 18, and they must still be 18 after a restart.
TEST_F(PendingKill, KilledWithTheGiftOpenTheNextStartShowsTheOpenGiftAndPaysItOnce) {
    const std::vector<std::string> ads{"--ads", "earn", "--lang", "en"};
    std::string gift;
    {
        const std::string log = dir.str() + "/gift.log";
        PipedGame game(dir, data(), "gift", ads, {"FERNHOLLOW_STORE_LOG=" + log});
        // The wait of 61 seconds lets the gift box appear before it is pressed. The last expect
        // line makes sure the ad has ended and the reward button is up before the kill.
        ASSERT_TRUE(game.run(std::string("wait 3\n") + kClaimAndCloseDaily +
                             "wait 61\npress /Canvas/GiftSpot/GiftBox\n"
                             "press /Canvas/GiftPopupPanel/Card/AdsBtn\nwait 6\n"
                             "expect active /Canvas/GiftPopupPanel/Card/RewardBtn 1\n"))
            << game.out() << game.err();
        ASSERT_TRUE(game.kill());
        // This key ends in _Quillnook, unlike the others here, and the script below checks it
        // under the same spelling. The gift was picked before its button was pressed, so its size
        // is known only from the store.
        gift = stored("GiftboxPrize_Quillnook");
        ASSERT_TRUE(std::set<std::string>({"3", "5", "7", "10", "15"}).count(gift)) << gift;
        EXPECT_EQ(stored("DiaCount_Fernhollow"), "8") << "the gift not yet";
        nothingLost(log);
    }
    const std::string dia = std::to_string(8 + std::stoi(gift));
    // The box is expected after 3 seconds, without the long wait of the first run, so it must come
    // from the waiting gift. After the restart the script does wait 61 seconds, and the box must
    // stay away and the diamonds unchanged.
    BinaryRun r = runScript(dir,
                            "wait 3\npress DailyRewardCtrl.CloseBtn\n"
                            "expect active /Canvas/GiftSpot/GiftBox 1\npress /Canvas/GiftSpot/GiftBox\n"
                            "expect active /Canvas/GiftPopupPanel/Card/RewardBtn 1\n"
                            "press /Canvas/GiftPopupPanel/Card/RewardBtn\nwait 2\n"
                            "expect pref DiaCount_Fernhollow " + dia + "\nexpect pref GiftboxPrize_Quillnook 0\n"
                            "expect active /Canvas/GiftSpot/GiftBox 0\n"
                            "restart\nwait 3\npress DailyRewardCtrl.CloseBtn\nwait 61\n"
                            "expect active /Canvas/GiftSpot/GiftBox 0\nexpect pref DiaCount_Fernhollow " + dia + "\n",
                            {"--lang", "en"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
}  // namespace fh::testing
