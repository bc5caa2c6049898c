// What a player can tell from the screen alone, in the real scene: the claimed daily
// day, the round buttons' words, the roulette's keys, the energy stop's way out, the
// gift box after its ad, the book's numbers and the tutorial's pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/giftbox_load_ctrl.h"
#include "platform/ui.h"
#include "timers/roule_timer_ctrl.h"
#include "shell/shell_fixture.h"

namespace fh::testing {

class PlayerCanTell : public ShellScene, public ::testing::WithParamInterface<const char*> {
protected:
    bool shown(const std::string& path) {
        GameObject* o = scene().find(path);
        return o && o->activeInHierarchy();
    }
    Rect onScreen(const std::string& path) { return app->engine().ui().screenRect(*target(path)); }
};

namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The day claimed carries its mark, at this start and the next; the days to come do not.
TEST_P(PlayerCanTell, TheDailyPanelMarksTheClaimedDay) {
    startHome(GetParam());
    const std::string bars = "/Canvas/DailyPanel/Card/Bars/";
    run("restart\nwait 2.1");
    ASSERT_TRUE(shown("/Canvas/DailyPanel"));
    EXPECT_TRUE(shown(bars + "Day0/Claimed"));
    for (int day = 1; day < 8; ++day) EXPECT_FALSE(shown(bars + "Day" + std::to_string(day) + "/Claimed")) << day;
}

// The tutorial's step that turns auto-grow on points at the pot it asks for taps on, not
// at the switch that now reads STOP and would turn auto-grow off.
TEST_P(PlayerCanTell, TheAutoGrowStepOfTheTutorialPointsAtThePot) {
    startHome(GetParam());
    const std::string guide = "/Canvas/Home/Guide/";
    for (int i = 0; i < 11 && !shown(guide + "Guide2"); ++i) run("press PlantsGrowCtrl.MainPot");
    ASSERT_TRUE(shown(guide + "Guide2"));
    ASSERT_TRUE(target("PlantsAutoCtrl.AutoStopBtn")->activeInHierarchy()) << "the step turned auto-grow on";
    for (double t : {0.0, 0.5, 1.1}) {
        run("wait " + std::to_string(t));
        const Rect pointer = onScreen(guide + "Guide2/Pointer");
        EXPECT_TRUE(overlap(pointer, onScreen("PlantsGrowCtrl.MainPot"))) << t;
        EXPECT_FALSE(overlap(pointer, onScreen("PlantsAutoCtrl.AutoStopBtn"))) << t;
    }
}

// The book's slot numbers are as large as the smallest of its other texts, and larger
// than the 20 they were.
TEST_P(PlayerCanTell, TheBooksSlotNumbersAreAsLargeAsItsOtherSmallTexts) {
    startHome(GetParam());
    run("press /Canvas/Home/BookButton");
    GameObject* book = target("/Canvas/CollectionPanel");
    int smallestOther = 1000, smallestNumber = 1000, numbers = 0;
    scene().forEachObject([&](GameObject& o) {
        const Text* t = o.getComponent<Text>();
        if (!t || !o.activeInHierarchy() || !o.isDescendantOf(book) || t->text.empty()) return;
        if (o.name == "No") {
            smallestNumber = std::min(smallestNumber, t->fontSize);
            ++numbers;
        } else {
            smallestOther = std::min(smallestOther, t->fontSize);
        }
    });
    ASSERT_GT(numbers, 0);
    EXPECT_GE(smallestNumber, smallestOther);
    EXPECT_GE(smallestNumber, 26);
}

// The gift box asks for an ad only until the ad has paid; then it says the gift is open.
TEST_P(PlayerCanTell, TheGiftBoxStopsAskingForAnAdOnceItPaid) {
    startHome(GetParam());
    const bool korean = std::string(GetParam()) == "ko";
    const std::string info = "/Canvas/GiftPopupPanel/Card/Info";
    GiftboxLoad_Ctrl& gift = *GiftboxLoad_Ctrl::instance.get();
    gift.giftbox_Btn();
    const std::string asks = text(info);
    EXPECT_EQ(asks, korean ? "광고를 보고 선물을 받으세요" : "Watch an ad to open the gift");
    gift.giftbox_AdsComplete();
    const std::string paid = text(info);
    EXPECT_NE(paid, asks);
    EXPECT_EQ(paid.find(korean ? "광고" : "ad"), std::string::npos) << paid;
    EXPECT_TRUE(shown("/Canvas/GiftPopupPanel/Card/RewardBtn"));
    run("press /Canvas/GiftPopupPanel/Card/RewardBtn");
    EXPECT_FALSE(shown("/Canvas/GiftPopupPanel"));
}

// The round buttons and the energy's refill say what they are, in the run's language,
// on the screen and clear of every other button.
TEST_P(PlayerCanTell, EveryRoundButtonHasItsWord) {
    startHome(GetParam());
    const bool korean = std::string(GetParam()) == "ko";
    target("/Canvas/Home/EnergyBand/EnergyFastBtn")->setActive(true);
    struct Case {
        const char* button;
        const char* english;
        const char* korean;
    };
    const Case cases[] = {
        {"/Canvas/SpeedBoost/Button", "Speed x2", "속도 2배"},
        {"/Canvas/Home/RouletteButton", "Roulette", "룰렛"},
        {"/Canvas/Home/UpgradeButton", "Upgrades", "업그레이드"},
        {"/Canvas/MoneyAdsBtn", "Free gold", "무료 골드"},
        {"/Canvas/Home/EnergyBand/EnergyFastBtn", "Refill", "충전"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string label = std::string(c.button) + "/Label";
        ASSERT_TRUE(shown(label));
        EXPECT_EQ(text(label), korean ? c.korean : c.english);
        const Rect r = onScreen(label);
        EXPECT_TRUE(r.x >= 0 && r.x + r.w <= 1080) << "on the screen";
        scene().forEachObject([&](GameObject& o) {
            const Button* b = o.getEnabledComponent<Button>();
            if (!b || !o.activeInHierarchy() || &o == target(c.button) || o.isDescendantOf(target("/Canvas/TopBar"))) return;
            if (o.isDescendantOf(target("/Canvas/BottomBar")) || !o.isDescendantOf(target("/Canvas"))) return;
            for (GameObject* p = &o; p; p = p->parent())
                if (p->getComponent<Image>() && p->transform.size.x >= 1080 && p != &o) return;  // a panel, closed or not
            EXPECT_FALSE(overlap(r, app->engine().ui().screenRect(o))) << o.path();
        });
    }
}

// The keys left show beside the roulette's button and follow a spin.
TEST_P(PlayerCanTell, TheRoulettesKeysShowBesideItsButton) {
    startHome(GetParam());
    const std::string keys = "/Canvas/Home/RouletteButton/Keys/KeyText";
    ASSERT_TRUE(shown(keys));
    EXPECT_EQ(text(keys), "3/3");
    run("press /Canvas/Home/RouletteButton");
    target("/ShellManagers/RouleTimer_Ctrl")->getComponent<RouleTimer_Ctrl>()->KeyUse();
    run("frames 1");
    EXPECT_EQ(text(keys), "2/3");
    EXPECT_FALSE(overlap(onScreen(keys), onScreen("/Canvas/Home/RouletteButton")));
}

// When auto-grow stops for energy while none comes back by itself, the upgrade button
// glows: the energy recovery upgrade is the way out; opening the panel puts it out.
TEST_P(PlayerCanTell, AnEnergyStopLeadsToTheRecoveryUpgrade) {
    startHome(GetParam());
    const std::string glow = "/Canvas/Home/UpgradeButton/Glow";
    EXPECT_FALSE(shown(glow));
    store().setInt("currentenergyFernhollow", 0);
    run("restart\nwait 2.1");
    closeDailyPanel();
    run("press PlantsAutoCtrl.AutoStartBtn\nwait 1");
    EXPECT_TRUE(target("PlantsAutoCtrl.AutoStartBtn")->activeInHierarchy()) << "auto-grow stopped";
    EXPECT_TRUE(shown(glow));
    run("press /Canvas/Home/UpgradeButton");
    EXPECT_FALSE(shown(glow));
    // with energy coming back by itself the stop needs no pointer
    run("press /Canvas/UpgradePanel/Card/Close");
    store().setInt("Recovery_Fernhollow", 1);
    run("press PlantsAutoCtrl.AutoStartBtn\nwait 1");
    EXPECT_FALSE(shown(glow));
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayerCanTell, ::testing::Values("en", "ko"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace fh::testing
