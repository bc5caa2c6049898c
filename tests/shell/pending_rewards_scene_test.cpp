// Rewards won and not yet collected on the real scene: the roulette's prize before its
// button, the gift box once its ad has paid, the gold offer's ready page. The game
// restarted from its store in that moment finds the reward waiting where it was, and
// its button pays it once, in full; a start after collecting pays nothing again. (The
// real binary SIGKILLed in that moment: tests/e2e/pending_kill_test.cpp.)
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/data_controller.h"
#include "core/prefs_values.h"
#include "platform/ui.h"
#include "support/scene_fixture.h"
#include "timers/daily_bonus_controller.h"

namespace fh::testing {
namespace {

class PendingRewards : public SceneFixture {
public:
    using SceneFixture::frames;
    using SceneFixture::run;
    using SceneFixture::scene;
    using SceneFixture::text;

    PrefsStore& store() { return *app->engine().services().prefs; }
    BigNumber stored(const std::string& key, bool gold) {
        return gold ? getBigNumber(store(), key, BigNumber(-1)) : BigNumber(getStoredInt(store(), key, -1));
    }
    bool interactable(const std::string& t) {
        GameObject* o = target(t);
        Button* b = o ? o->getComponent<Button>() : nullptr;
        return b && b->interactable;
    }
    bool shown(const std::string& t) {
        GameObject* o = target(t);
        return o && o->activeInHierarchy();
    }
    BigNumber balance(bool gold) {
        return gold ? DataController::Instance().gold() : BigNumber(DataController::Instance().Dia());
    }
    // A start after `restart`: the daily panel closed, as a player does first.
    void restartAndClose() {
        app->restart();
        run("wait 2.1");
        closeDailyPanel();
    }
};

struct Pending {
    const char* name;
    const char* key;
    bool gold;                    // paid in gold, else diamonds
    std::set<int> amounts;        // what it may be worth
    std::function<void(PendingRewards&)> win;           // up to the moment it waits
    std::function<void(PendingRewards&, int)> waits;    // a start finds it waiting, worth this
    const char* collect;                                // the player's presses that take it
    std::function<void(PendingRewards&)> nothingWaits;  // a start with nothing waiting
};

const Pending kPending[] = {
    {"the roulette's prize, the wheel still turning", DailyBonusController::kPrizeKey, false, {2, 3, 5, 7, 10, 50},
     [](PendingRewards& t) {
         ASSERT_EQ(getStoredInt(t.store(), "KEY_COUNTFernhollow", -1), 3);
         t.run("press /Canvas/Home/RouletteButton\npress DailyBonusController.SpineButton\nframes 10");
         auto& wheel = *t.scene().find("/ShellManagers/RouletteWheel")->getComponent<DailyBonusController>();
         ASSERT_TRUE(wheel.spinning());
         EXPECT_EQ(getStoredInt(t.store(), "KEY_COUNTFernhollow", -1), 2) << "the key is spent";
     },
     [](PendingRewards& t, int prize) {
         // the roulette button glows; inside, the wheel stands on the prize with its button
         EXPECT_TRUE(t.shown("RouleTimer_Ctrl.ButtonGlow"));
         t.run("press /Canvas/Home/RouletteButton");
         EXPECT_TRUE(t.shown("DailyBonusController.RouleRewardButton"));
         EXPECT_TRUE(t.shown("DailyBonusController.DiaIcon"));
         EXPECT_EQ(t.text("DailyBonusController.RouleRewardText"), "+" + std::to_string(prize));
         EXPECT_FALSE(t.interactable("DailyBonusController.SpineButton")) << "the prize is taken first";
         EXPECT_FALSE(t.interactable("DailyBonusController.BackButton"));
         EXPECT_EQ(getStoredInt(t.store(), "KEY_COUNTFernhollow", -1), 2) << "no key given back or spent again";
     },
     "press DailyBonusController.RouleRewardButton",
     [](PendingRewards& t) {
         t.run("press /Canvas/Home/RouletteButton");
         EXPECT_FALSE(t.shown("DailyBonusController.RouleRewardButton"));
         EXPECT_TRUE(t.interactable("DailyBonusController.SpineButton"));
         EXPECT_TRUE(t.interactable("DailyBonusController.BackButton"));
         EXPECT_EQ(t.text("DailyBonusController.RouleRewardText"), "+0");
         t.run("press DailyBonusController.BackButton");
     }},
    {"the gift box after its ad", "GiftboxPrize_Quillnook", false, {3, 5, 7, 10, 15},
     [](PendingRewards& t) {
         t.run("wait 61\npress /Canvas/GiftSpot/GiftBox\npress /Canvas/GiftPopupPanel/Card/AdsBtn\nwait 6\n"
               "expect active /Canvas/GiftPopupPanel/Card/RewardBtn 1");
     },
     [](PendingRewards& t, int dia) {
         // the box stands in its place, and no second one turns up this run
         t.run("wait 61\nexpect active /Canvas/GiftSpot/GiftBox 1\nexpect active /Canvas/GiftPopupPanel 0\n"
               "press /Canvas/GiftSpot/GiftBox\n"
               "expect active /Canvas/GiftPopupPanel/Card/RewardBtn 1\n"
               "expect active /Canvas/GiftPopupPanel/Card/AdsBtn 0");
         EXPECT_FALSE(t.interactable("/Canvas/GiftPopupPanel/Card/Back"));
         int displays = 0;
         for (int i = 0; i < 5; ++i) {
             const std::string bar = "/Canvas/GiftPopupPanel/Card/Gift_" + std::to_string(i);
             if (!t.shown(bar)) continue;
             ++displays;
             EXPECT_EQ(t.text(bar + "/Amount"), "x" + std::to_string(dia));
         }
         EXPECT_EQ(displays, 1);
         EXPECT_EQ(t.text("/Canvas/GiftPopupPanel/Card/Info"), "The gift is open: take it!");
     },
     "press /Canvas/GiftPopupPanel/Card/RewardBtn",
     [](PendingRewards& t) {
         // the box of this install came and went: none until its counter refills
         t.run("wait 61\nexpect active /Canvas/GiftSpot/GiftBox 0");
     }},
    {"the gold offer's ready page", "MoneyAdsPrize_Fernhollow", true, {5000},
     [](PendingRewards& t) {
         t.run("press /Canvas/MoneyAdsBtn\npress /Canvas/MoneyAdsPanel/Offer/Yes\nwait 6\n"
               "expect active /Canvas/MoneyAdsPanel/Ready 1");
     },
     [](PendingRewards& t, int gold) {
         // the offer button leads to the ready page, not to another ad
         t.run("expect active /Canvas/MoneyAdsPanel 0\npress /Canvas/MoneyAdsBtn\n"
               "expect active /Canvas/MoneyAdsPanel/Ready 1\nexpect active /Canvas/MoneyAdsPanel/Offer 0");
         EXPECT_EQ(t.text("/Canvas/MoneyAdsPanel/Ready/Text"), "You got " + std::to_string(gold) + " gold!");
     },
     "press /Canvas/MoneyAdsPanel/Ready/Ok",
     [](PendingRewards& t) {
         t.run("press /Canvas/MoneyAdsBtn\nexpect active /Canvas/MoneyAdsPanel/Offer 1\n"
               "expect active /Canvas/MoneyAdsPanel/Ready 0\npress /Canvas/MoneyAdsPanel/Offer/No");
     }},
};

TEST_F(PendingRewards, ARestartWhileARewardWaitsShowsItAgainAndItsButtonPaysItOnce) {
    options.ads = "earn";
    options.language = "en";
    for (const Pending& p : kPending) {
        SCOPED_TRACE(p.name);
        runner.reset();
        app.reset();
        dir.clear();
        startGame();
        run("wait 2.1");
        closeDailyPanel();
        // an install that never stored the key: nothing waits
        EXPECT_FALSE(store().hasKey(p.key));

        const BigNumber before = balance(p.gold);
        p.win(*this);
        if (::testing::Test::HasFatalFailure()) return;
        const BigNumber held = stored(p.key, p.gold);
        EXPECT_EQ(balance(p.gold).toString(), before.toString()) << "not paid before its button";
        const auto whole = held.toInt64();
        ASSERT_TRUE(whole && p.amounts.count(int(*whole))) << held.toString();
        const int amount = int(*whole);

        // ended twice before its button: it waits each time, paid by neither start
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start + 1) + " after the win");
            restartAndClose();
            EXPECT_EQ(balance(p.gold).toString(), before.toString());
            EXPECT_EQ(stored(p.key, p.gold).toString(), held.toString());
            p.waits(*this, amount);
            if (start == 1) run(p.collect);  // the first time it is left on screen, not taken
        }
        EXPECT_EQ(balance(p.gold).toString(), (before + BigNumber(amount)).toString()) << "paid in full, at its button";
        EXPECT_EQ(stored(p.key, p.gold).toString(), std::string("0")) << "and cleared with the credit";
        run("wait 2");

        // a start after collecting pays nothing again and shows nothing waiting
        restartAndClose();
        EXPECT_EQ(balance(p.gold).toString(), (before + BigNumber(amount)).toString());
        p.nothingWaits(*this);
        run("wait 2");
        EXPECT_EQ(balance(p.gold).toString(), (before + BigNumber(amount)).toString());
    }
}

}  // namespace
}  // namespace fh::testing
