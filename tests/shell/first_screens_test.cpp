// What a new player meets on the first screens: the gift box, the tab bar after a
// panel, quick taps on an empty pot, the texts of a Korean game and the layout, in the
// real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/shop_dia_reward_ctrl.h"
#include "core/bigint_ctrl.h"
#include "garden/garden_cam_ctrl.h"
#include "grow/plants_grow_ctrl.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "shell/shell_fixture.h"
#include "timers/giftbox_timer_ctrl.h"

namespace fh::testing {
namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class FirstScreens : public ShellScene {
protected:
    Rect onScreen(const std::string& path) { return app->engine().ui().screenRect(*target(path)); }
    // The selected tab of the bottom bar, by its lit icon; -1 when none or several.
    int litTab() {
        int lit = -1;
        for (int i = 0; i < 5; ++i)
            if (active("/Canvas/BottomBar/Tab" + std::to_string(i) + "/On")) lit = lit < 0 ? i : -2;
        return lit < 0 ? -1 : lit;
    }
    ScreenType view() { return GardenCamCtrl::instance->screenType; }
    // A new run on the same data folder.
    void startAgain(const std::string& language = "en") {
        runner.reset();
        app.reset();
        startHome(language);
    }
    // A tap a finger makes: down and up one frame apart, at reference coordinates.
    void tap(int x, int y) {
        run("down " + std::to_string(x) + " " + std::to_string(y));
        run("up");
    }
    // What a tap on the pot reaches: the pot's picture and the sprout standing in it.
    std::vector<Rect> potArea() { return {onScreen("PlantsGrowCtrl.MainPot"), onScreen("PlantsGrowCtrl.SproutImage")}; }
    // The buttons of a panel that a press could reach now.
    std::vector<Button*> liveButtons(const std::string& panel) {
        std::vector<Button*> live;
        app->engine().scene().forEachObject([&](GameObject& o) {
            auto* b = o.getEnabledComponent<Button>();
            if (b && b->interactable && o.activeInHierarchy() && o.isDescendantOf(target(panel))) live.push_back(b);
        });
        return live;
    }
    // Paths of the panel's live buttons that stand where the pot is.
    std::string buttonsOverThePot(const std::string& panel) {
        std::string found;
        auto pot = potArea();
        for (Button* b : liveButtons(panel)) {
            Rect r = app->engine().ui().screenRect(b->gameObject());
            for (const Rect& p : pot)
                if (overlap(r, p)) {
                    found += b->gameObject().path() + " ";
                    break;
                }
        }
        return found;
    }
};

TEST_F(FirstScreens, TheGiftBoxStaysHiddenUntilItsCounterReleasesIt) {
    startHome();
    run("expect active GiftboxTimer_Ctrl.giftbox 0");
    run("press /Canvas/BottomBar/Tab1");
    run("press /Canvas/BottomBar/Tab0");
    run("expect active GiftboxTimer_Ctrl.giftbox 0");
    GiftboxTimer_Ctrl::instance->KeyUse();
    run("expect active GiftboxTimer_Ctrl.giftbox 1");
    run("press /Canvas/BottomBar/Tab1");
    run("expect active GiftboxTimer_Ctrl.giftbox 0");  // the garden hides the home view
    run("press /Canvas/BottomBar/Tab0");
    run("expect active GiftboxTimer_Ctrl.giftbox 1");
}

TEST_F(FirstScreens, ClosingAPanelOfTheBarLightsTheTabOfTheViewOnScreen) {
    struct Case {
        const char* name;
        const char* viewTab;  // "" stays home
        const char* panelTab;
        const char* close;
        int lit;
        ScreenType staysIn;
    };
    const Case cases[] = {
        {"book from home", "", "Tab2", "/Canvas/CollectionPanel/Card/CloseButton", 0, ScreenType::Home},
        {"shop from home", "", "Tab4", "/Canvas/ShopPanel/Card/Close", 0, ScreenType::Home},
        {"shop from the garden", "Tab1", "Tab4", "/Canvas/ShopPanel/Card/Close", 1, ScreenType::Garden},
        {"book from the garden", "Tab1", "Tab2", "/Canvas/CollectionPanel/Card/CloseButton", 1, ScreenType::Garden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAgain();
        if (*c.viewTab) run(std::string("press /Canvas/BottomBar/") + c.viewTab);
        run(std::string("press /Canvas/BottomBar/") + c.panelTab);
        run(std::string("press ") + c.close);
        EXPECT_EQ(litTab(), c.lit);
        EXPECT_EQ(view(), c.staysIn);
    }
}

TEST_F(FirstScreens, ThreeQuickTapsOnAnEmptyPotLeaveTheFreeChargeUnused) {
    startHome();
    store().setInt("KEY_COUNTFernhollowseedtimer", 0);
    run("restart");
    run("wait 2.1");
    closeDailyPanel();
    const int before = dia();
    Rect pot = onScreen("PlantsGrowCtrl.MainPot");
    int x = int(pot.x + pot.w / 2), lowerHalf = int(pot.y + pot.h * 0.75f);
    for (int i = 0; i < 3; ++i) tap(x, lowerHalf);
    EXPECT_TRUE(active("/Canvas/SeedChargePanel/Offer")) << "the panel waits with its offer";
    run("expect pref FreeDiaCheck_Fernhollowseedtimer (missing)");
    run("expect text SeedCountCtrl.KeyText \"0/5\"");
    EXPECT_EQ(dia(), before);
}

TEST_F(FirstScreens, QuickTapsWhileTheBoostRunsLeaveTheNewPlantOnScreen) {
    startHome();
    store().setInt("GrowCurrent_Fernhollow", 49);
    store().setInt("GrowMax_Fernhollow", 50);
    run("restart");
    run("wait 2.1");
    closeDailyPanel();
    run("press /Canvas/SpeedBoost");
    ASSERT_TRUE(SeedSpeedTimer::instance->canSlider);
    Rect pot = onScreen("PlantsGrowCtrl.MainPot");
    int x = int(pot.x + pot.w / 2), lowerHalf = int(pot.y + pot.h * 0.75f);
    for (int i = 0; i < 3; ++i) tap(x, lowerHalf);
    run("wait 0.35");
    EXPECT_TRUE(active("/Canvas/PopupPlantsPanel")) << "its OK is interactable at once while the boost runs";
}

// A panel that opens from a tap on the pot has no button where the pot is, in every
// view it can show.
TEST_F(FirstScreens, PanelsThatOpenFromThePotHaveNoButtonWhereThePotIs) {
    startHome();
    seeds().SeedChargePanel_Open();
    ASSERT_TRUE(active("/Canvas/SeedChargePanel/Offer/FreeDiaBtn"));
    EXPECT_EQ(buttonsOverThePot("/Canvas/SeedChargePanel"), "");
    seeds().showChargedView();
    ASSERT_TRUE(active("/Canvas/SeedChargePanel/Charged"));
    EXPECT_EQ(buttonsOverThePot("/Canvas/SeedChargePanel"), "");
    seeds().SeedChargePanel_Close();
    PlantsGrowCtrl::instance->PopupPlantsPanel_Open();
    PlantsGrowCtrl::instance->OkButton->interactable = true;
    for (int frame = 0; frame < 40; ++frame) {  // through its pop-in
        ASSERT_EQ(buttonsOverThePot("/Canvas/PopupPlantsPanel"), "") << "frame " << frame;
        run("frames 1");
    }
}

// The seed charge panel's buttons stand apart in both views and in both languages, and
// its card sits no higher than the other panels' cards, which stand in the middle.
TEST_F(FirstScreens, TheSeedChargePanelsButtonsStandApartAndItSitsWithTheOtherPanels) {
    for (const char* language : {"en", "ko"}) {
        SCOPED_TRACE(language);
        startAgain(language);
        seeds().SeedChargePanel_Open();
        ASSERT_TRUE(active("/Canvas/SeedChargePanel/Offer/FreeDiaBtn"));
        for (bool charged : {false, true}) {
            if (charged) seeds().showChargedView();
            std::vector<Button*> live = liveButtons("/Canvas/SeedChargePanel");
            ASSERT_GE(live.size(), charged ? 1u : 4u);
            for (std::size_t i = 0; i < live.size(); ++i)
                for (std::size_t j = i + 1; j < live.size(); ++j) {
                    Rect a = app->engine().ui().screenRect(live[i]->gameObject());
                    Rect b = app->engine().ui().screenRect(live[j]->gameObject());
                    // the close cross sits on the card's corner, apart from the others too
                    EXPECT_FALSE(overlap(a, b)) << live[i]->gameObject().path() << " and " << live[j]->gameObject().path();
                }
        }
        seeds().SeedChargePanel_Close();
        Rect screen = onScreen("/Canvas/SeedChargePanel");
        for (const char* card : {"/Canvas/SeedChargePanel/Offer", "/Canvas/SeedChargePanel/Charged"}) {
            Rect r = onScreen(card);
            EXPECT_GE(r.y + r.h / 2, screen.y + screen.h / 2) << card << " stands above the middle";
            EXPECT_GE(r.y, onScreen("/Canvas/EnergyFastPanel/Offer").y) << card << " reaches above the energy's charge card";
        }
    }
}

// Korean and English are the two forms of every text a player reads; only the status
// texts that the game keeps in one language, the auto button's words (the same in both
// forms of the text table) and amounts like "x30" stay as they are.
TEST_F(FirstScreens, EachLanguageShowsItsOwnFormOfEveryText) {
    auto english = [](const std::string& s) { return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); }); };
    auto korean = [](const std::string& s) { return s.find("\xEA") != std::string::npos || s.find("\xEB") != std::string::npos ||
                                                    s.find("\xEC") != std::string::npos || s.find("\xED") != std::string::npos; };
    auto statusOrAmount = [](const std::string& s) {
        if (s == "Full" || s == "Complete" || s == "Time Server Error" || s == "AUTO" || s == "STOP") return true;
        // "x30", and the daily bars' "x 3"
        const std::size_t digits = s.rfind("x ", 0) == 0 ? 2 : 1;
        return s.size() > digits && s[0] == 'x' && std::all_of(s.begin() + long(digits), s.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    for (const char* lang : {"ko", "en"}) {
        SCOPED_TRACE(lang);
        startAgain(lang);
        std::string wrong;
        app->engine().scene().forEachObject(
            [&](GameObject& o) {
                for (auto& c : o.components()) {
                    auto* t = dynamic_cast<Text*>(c.get());
                    if (!t || statusOrAmount(t->text)) continue;
                    bool bad = std::string(lang) == "ko" ? english(t->text) : korean(t->text);
                    if (bad) wrong += o.path() + " \"" + t->text + "\"\n";
                }
            },
            true);
        EXPECT_EQ(wrong, "");
    }
}

// Tile-local places from the tab pictures (ui/tabbtn_on.svg): the selected tab's
// underline runs from y -61 down; the label sits on the face above it, clear of the icon.
TEST_F(FirstScreens, TabLabelsSitOnTheirTilesAboveTheSelectedUnderline) {
    startHome("ko");
    for (int i = 0; i < 5; ++i) {
        std::string tab = "/Canvas/BottomBar/Tab" + std::to_string(i);
        SCOPED_TRACE(tab);
        GameObject* label = target(tab + "/Label");
        GameObject* icon = target(tab + "/Icon");
        float labelBottom = label->transform.localPosition.y - label->transform.size.y / 2;
        float labelTop = label->transform.localPosition.y + label->transform.size.y / 2;
        float iconBottom = icon->transform.localPosition.y - icon->transform.size.y / 2;
        EXPECT_GE(labelBottom, -61.f);
        EXPECT_LE(labelTop, iconBottom + 0.5f);
        EXPECT_GE(float(target(tab + "/Label")->getComponent<Text>()->fontSize), label->transform.size.y * 0.7f);
    }
}

// The window frame of the home picture (ui/bg_home.svg) is 48 px wide on either side.
TEST_F(FirstScreens, SideButtonsStandInsideTheWindowFrame) {
    startHome();
    GiftboxTimer_Ctrl::instance->KeyUse();
    target("/Canvas/Home/RouletteButton/Timerbar")->setActive(true);  // as a spin shows it
    for (const char* path : {"/Canvas/SpeedBoost/Button", "/Canvas/Home/BookButton", "/Canvas/GiftSpot/GiftBox",
                             "/Canvas/Home/RouletteButton", "/Canvas/Home/RouletteButton/Timerbar"}) {
        Rect r = onScreen(path);
        EXPECT_GE(r.x, 48.5f) << path;
        EXPECT_LE(r.x + r.w, 1080 - 48.5f) << path;
    }
}

TEST_F(FirstScreens, TheGardenShowsNoHomeButtonsAndNoTileHalfUnderTheTopBar) {
    startHome();
    run("press /Canvas/BottomBar/Tab1");
    EXPECT_FALSE(active("/Canvas/SpeedBoost/Button"));
    EXPECT_FALSE(active("/Canvas/Home/BookButton"));
    Camera* cam = target("/GardenCamera")->getComponent<Camera>();
    Rect topBar = onScreen("/Canvas/TopBar");
    std::string underTheBar;
    for (const auto& tile : target("/TileMap")->children()) {
        Vec3 c = tile->worldPosition();
        Vec2 a = cam->worldToScreen({c.x - 0.65f, c.y + 0.65f, 0}), b = cam->worldToScreen({c.x + 0.65f, c.y - 0.65f, 0});
        Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        bool seen = overlap(r, {0, 0, 1080, 1920});
        if (seen && overlap(r, topBar)) underTheBar += tile->name + " ";
    }
    EXPECT_EQ(underTheBar, "");
}

// A button with nothing bound waits hidden; the ad buttons show, bound to the ad front
// that gives their reward.
TEST_F(FirstScreens, NoButtonWithNothingToDoCanBeShown) {
    startHome();
    std::string shown;
    app->engine().scene().forEachObject([&](GameObject& o) {
        auto* b = o.getComponent<Button>();
        if (b && b->onClick.empty() && o.activeSelf()) shown += o.path() + " ";
    });
    EXPECT_EQ(shown, "");
    GM::Instance().ShopPanel_Open();
    EXPECT_TRUE(active("/Canvas/ShopPanel/Card/FreeDia/AdButton"));
    seeds().SeedChargePanel_Open();
    EXPECT_TRUE(active("/Canvas/SeedChargePanel/Offer/AdButton"));
}

TEST_F(FirstScreens, TheGardenShowsItsTilesWhileThePlayerArrangesThem) {
    startHome("ko");
    EXPECT_FALSE(active("/Canvas/GardenTools"));
    run("press /Canvas/BottomBar/Tab1");
    run("expect text /Canvas/GardenTools/EditButton/Label \"자리 보기\"");
    auto marks = [&] {
        int shown = 0;
        for (const auto& tile : target("/TileMap")->children()) shown += tile->child(0)->activeSelf() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(marks(), 0);
    run("press /Canvas/GardenTools/EditButton");
    EXPECT_EQ(marks(), target("/TileMap")->childCount());
    EXPECT_FALSE(active("/Canvas/GardenTools/EditButton"));
    run("expect pref TileListFernhollow (missing)");
    run("press /Canvas/GardenTools/DoneButton");
    run("wait 0.3");
    EXPECT_EQ(marks(), 0);
    EXPECT_TRUE(active("/Canvas/GardenTools/EditButton"));
    run("expect pref ObjChildCountFernhollow 0");  // done saves the layout
    run("press /Canvas/BottomBar/Tab0");
    EXPECT_FALSE(active("/Canvas/GardenTools"));
}

// The book and the draw window opened from the garden cover the garden's own tools: a
// press where the "Tiles" button is lands on the panel, never starts tile editing behind it.
TEST_F(FirstScreens, PanelsOpenedFromTheGardenCoverItsTools) {
    for (const char* language : {"en", "ko"}) {
        SCOPED_TRACE(language);
        startAgain(language);
        run("press /Canvas/BottomBar/Tab1");
        ASSERT_TRUE(active("/Canvas/GardenTools/EditButton"));
        const Rect tiles = onScreen("/Canvas/GardenTools/EditButton");
        const Vec2 centre{tiles.x + tiles.w / 2, tiles.y + tiles.h / 2};
        ASSERT_TRUE(app->engine().ui().hit(centre)->isDescendantOf(target("/Canvas/GardenTools")));
        for (const char* tab : {"/Canvas/BottomBar/Tab2", "/Canvas/BottomBar/Tab3"}) {
            SCOPED_TRACE(tab);
            run(std::string("press ") + tab);
            run("wait 0.5");
            const GameObject* front = app->engine().ui().hit(centre);
            ASSERT_NE(front, nullptr);
            EXPECT_FALSE(front->isDescendantOf(target("/Canvas/GardenTools"))) << front->path() << " takes the press";
            run("down " + std::to_string(int(centre.x)) + " " + std::to_string(int(centre.y)));
            run("up");
            EXPECT_FALSE(active("/Canvas/GardenTools/DoneButton")) << "no tile editing behind the panel";
            run("press /Canvas/BottomBar/Tab1");
        }
    }
}

// The shop shows only what can be had: every diamond picture on its card belongs to an
// offer with a live button beside it, so no pack without a price stands there.
TEST_F(FirstScreens, TheShopShowsNoPackWithoutAPrice) {
    startHome();
    GM::Instance().ShopPanel_Open();
    GameObject* card = target("/Canvas/ShopPanel/Card");
    std::string unpriced;
    app->engine().scene().forEachObject([&](GameObject& o) {
        const Image* image = o.getComponent<Image>();
        if (!image || image->sprite.name != "ui/dia" || !o.activeInHierarchy() || !o.isDescendantOf(card)) return;
        GameObject* offer = o.parent();
        bool priced = false;
        for (const auto& sibling : offer->children())
            if (const Button* b = sibling->getComponent<Button>(); b && sibling->activeInHierarchy() && b->interactable) priced = true;
        if (!priced) unpriced += offer->path() + " ";
    });
    EXPECT_EQ(unpriced, "");
    // the free diamonds say what one ad pays
    EXPECT_EQ(text("/Canvas/ShopPanel/Card/FreeDia/Amount"),
              std::to_string(ShopDiaRewardCtrl::kLeast) + "-" + std::to_string(ShopDiaRewardCtrl::kMost));
}

// The simulated ad video hides the game whole: an opaque picture over every corner and
// the middle of the screen, in front of the panel that started it.
TEST_F(FirstScreens, TheAdVideoCoversTheScreenFully) {
    startHome();
    run("press /Canvas/MoneyAdsBtn");
    run("press /Canvas/MoneyAdsPanel/Offer/Yes");
    GameObject* video = scene().find("/SimulatedAdVideo");
    ASSERT_NE(video, nullptr);
    const Image& screen = *target("/SimulatedAdVideo/Screen")->getComponent<Image>();
    EXPECT_EQ(screen.color.a, 1.f);
    const Rect r = onScreen("/SimulatedAdVideo/Screen");
    EXPECT_TRUE(r.x <= 0 && r.y <= 0 && r.x + r.w >= 1080 && r.y + r.h >= 1920);
    for (Vec2 p : {Vec2{2, 2}, Vec2{1077, 2}, Vec2{2, 1917}, Vec2{1077, 1917}, Vec2{540, 1200}}) {
        GameObject* front = app->engine().ui().hit(p);
        ASSERT_NE(front, nullptr);
        EXPECT_TRUE(front->isDescendantOf(video)) << front->path() << " at " << p.x << "," << p.y;
    }
}

TEST_F(FirstScreens, TheDuplicatesPearlsPopUpAndHideThemselves) {
    startHome();
    GameObject* pearls = target("PlantsGrowCtrl.PearlObjFX");
    PlantsGrowCtrl::instance->ResultPearlGet();
    EXPECT_TRUE(pearls->activeSelf());
    run("wait 0.9");
    EXPECT_TRUE(pearls->activeSelf());
    run("wait 0.2");
    EXPECT_FALSE(pearls->activeSelf());
    PlantsGrowCtrl::instance->ResultPearlGet();
    EXPECT_TRUE(pearls->activeSelf()) << "the next duplicate shows them again";
}

TEST_F(FirstScreens, GoldTextsHaveTheirSharedConverterInTheScene) {
    startHome();
    ASSERT_TRUE(BigIntegerCtrl_global::bigInteger);
    EXPECT_EQ(BigIntegerCtrl_global::bigInteger->ChangeMoney("1500"), "1.5A");
}

}  // namespace
}  // namespace fh::testing
