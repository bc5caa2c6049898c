// The game manager, the tab bar, the warning bar and the languages in the real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "collection/plants_collection_ctrl.h"
#include "shell/bottom_bg_bar.h"
#include "shell/shell_fixture.h"
#include "timers/go_home_timer_ctrl.h"

namespace fh::testing {
namespace {

class ShellSceneTest : public ShellScene {
protected:
    // The cast to a reference throws if the engine runs with another bridge. It is looked up at
    // each call, so it also works after a restart.
    RecordingBridge& bridgeCalls() { return dynamic_cast<RecordingBridge&>(*app->engine().services().bridge); }
};

TEST_F(ShellSceneTest, WarningBarShowsOneMessageAtATimeThenFades) {
    startHome();
    showWarning(0);
    EXPECT_EQ(shownWarnings(), "0");
    run("wait 1");
    showWarning(5);
    // The helper joins the indexes of all visible messages, so a first message left on would give
    // "05".
    EXPECT_EQ(shownWarnings(), "5");
    EXPECT_EQ(warningText(5), "Not enough bead.");
    run("wait 1.5");
    EXPECT_TRUE(active("/Canvas/Warningbar")) << "the second warning starts its own fade";
    run("wait 0.6");
    EXPECT_FALSE(active("/Canvas/Warningbar"));
}

// The diamond warning has no words; it must still show the player something, and fade
// with the bar.
TEST_F(ShellSceneTest, TheWordlessDiamondWarningShowsAPicture) {
    startHome();
    showWarning(4);
    EXPECT_EQ(shownWarnings(), "4");
    EXPECT_EQ(warningText(4), "");
    GameObject* message = target("/Canvas/Warningbar/Msg4");
    std::vector<Image*> pictures;
    // Collects the visible images right under the message. The pointers stay good through the
    // waits below because the scene is not reloaded.
    for (int i = 0; i < message->childCount(); ++i)
        if (auto* image = message->child(i)->getComponent<Image>(); image && message->child(i)->activeInHierarchy())
            pictures.push_back(image);
    ASSERT_FALSE(pictures.empty());
    // Checked at two points of the fade: nearly opaque after 0.5 seconds, below half after 1.9
    // seconds in all.
    run("wait 0.5");
    for (Image* picture : pictures) EXPECT_GT(picture->color.a, 0.9f);
    run("wait 1.4");
    for (Image* picture : pictures) EXPECT_LT(picture->color.a, 0.5f) << "fades with the bar";
}

// Starts the game once per language on an empty folder and compares the same objects in both, so a
// label missing from one language shows up by its target name.
TEST_F(ShellSceneTest, LabelsInBothLanguages) {
    struct Case {
        const char* target;
        const char* english;
        const char* korean;
    };
    // A target is either a scene path that begins with a slash or a component's name with one of
    // its fields.
    const Case cases[] = {
        {"Language_Ctrl.BottomTap_0", "Home", "홈"},
        {"Language_Ctrl.BottomTap_2", "Collect", "도감"},
        {"Language_Ctrl.CollectTapText_2", "Cactus", "선인장"},
        {"Language_Ctrl.EFText_1", "Instantly charge your seed", "씨앗 즉시 충전하기"},
        {"Language_Ctrl.ExitText", "Exit the game?", "정말로 게임을 종료 하시겠습니까?"},
        {"Language_Ctrl.PopupFishText", "Found new collection.", "새로운 수집을 했습니다."},
        {"Language_Ctrl.optionText_2", "Dark Mode", "다크 모드"},
        {"/Canvas/Warningbar/Msg6", "This is an impossible location.", "배치가 불가능한 위치 입니다."},
        {"/Canvas/Warningbar/Msg4", "", ""},
        {"/Canvas/Warningbar/Msg2", "Not enough energy.", "에너지가 부족합니다."},
        {"Language_Ctrl.AutoText_1", "STOP", "STOP"},
        {"Language_Ctrl.EnergyText_0", "Energy charge", "에너지 충전소"},
        {"Language_Ctrl.EnergyText_3", "Energy is charged.", "에너지가 충전 됩니다."},
        {"Language_Ctrl.DrawPanelText_0", "Rare Percent(3%)", "희귀확률(3%)"},
        {"Language_Ctrl.DrawText[1]", "Dup", "중복"},
        {"EnergySlider.recoveryText", "+0/sec", "+0/초"},
    };
    for (const char* lang : {"en", "ko"}) {
        SCOPED_TRACE(lang);
        // The running game is dropped before the options change, as they are used at the next
        // start.
        app.reset();
        TempDir fresh;
        options.dataDir = fresh.str();
        options.language = lang;
        startGame();
        run("frames 1");  // the energy bar writes its texts when first shown
        EXPECT_EQ(Language_Ctrl::instance->LanguageCode, std::string(lang) == "ko" ? 23 : 200);
        for (const auto& c : cases) {
            GameObject* o = target(c.target);
            // Must stop the test here, because the next check dereferences the object.
            ASSERT_NE(o, nullptr) << c.target;
            bool found = false;
            EXPECT_EQ(objectText(*o, found), std::string(lang) == "ko" ? c.korean : c.english) << c.target;
        }
        // The game has to let go of its store before `fresh` leaves scope and takes the folder
        // with it.
        app.reset();
    }
}

// Starts the game with twelve fixed seeds and looks at the picture of each loading panel: it must
// belong to a plant in the book, exist as a sprite, and differ between seeds often enough.
TEST_F(ShellSceneTest, LoadingPanelWithABookPictureUntilTheBarIsFull) {
    std::set<std::string> kinds, pictures;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        app.reset();
        TempDir fresh;
        options.dataDir = fresh.str();
        options.seed = seed;
        startGame();
        run("frames 1");
        ASSERT_TRUE(active("/Canvas/LoadingPanel"));
        auto* picture = target("GM.LoadingImage")->getComponent<Image>();
        std::smatch m;
        // Splits a name such as Leaf/leaf_7 into "Leaf/leaf_" and "7". The matches point into the
        // sprite's own name, so they must be used before the game is reset at the end of the
        // round.
        ASSERT_TRUE(std::regex_match(picture->sprite.name, m, std::regex("(Flower/flower_|Leaf/leaf_|Cactus/cactus_|Rare/rare_)(\\d+)")))
            << picture->sprite.name;
        auto& book = *PlantsCollectionCtrl::instance.get();
        std::size_t count = m[1] == "Flower/flower_" ? book.collectInfo_Flower.size()
                            : m[1] == "Leaf/leaf_"   ? book.collectInfo_Leaf.size()
                            : m[1] == "Cactus/cactus_" ? book.collectInfo_Cactus.size()
                                                       : book.collectInfo_Rare.size();
        // The picture's number is an index from zero: with 20 leaves, leaf_19 passes and leaf_20
        // does not.
        EXPECT_LT(std::stoul(m[2]), count);
        EXPECT_TRUE(resources().hasSprite(picture->sprite.name));
        kinds.insert(m[1]);
        pictures.insert(picture->sprite.name);
        app.reset();
    }
    // The picture is drawn anew at each start, not the panel's authored one.
    EXPECT_GE(kinds.size(), 3u);
    // The bounds leave room for repeats: three of the four kinds and eight different pictures out
    // of twelve starts are enough.
    EXPECT_GE(pictures.size(), 8u);
}

// At 60 frames a second the bar is half full after 60 frames. The panel must still show at frame
// 119 and be gone at frame 121, which leaves one frame of slack on either side of two seconds.
TEST_F(ShellSceneTest, LoadingBarFillsInTwoSecondsThenHidesThePanel) {
    startGame();
    run("frames 60");  // one second
    auto* bar = target("LoadingCooltimer.itemSlider")->getComponent<Slider>();
    EXPECT_NEAR(bar->value(), 0.5f, 0.02f);
    run("frames 59");
    EXPECT_TRUE(active("/Canvas/LoadingPanel"));
    run("frames 2");
    EXPECT_FALSE(active("/Canvas/LoadingPanel"));
}

TEST_F(ShellSceneTest, BackKeyShowsTheExitPanelAndYesSendsTheGameAway) {
    startHome();
    run("key escape");
    EXPECT_TRUE(active("/Canvas/ExitPanel"));
    // A second back key while the panel is open must neither close it nor count as a yes.
    run("key escape");
    EXPECT_TRUE(active("/Canvas/ExitPanel"));
    run("press /Canvas/ExitPanel/Card/No");
    EXPECT_FALSE(active("/Canvas/ExitPanel"));
    EXPECT_EQ(bridgeCalls().backgroundRequests, 0);
    run("key escape");
    run("press /Canvas/ExitPanel/Card/Yes");
    EXPECT_FALSE(active("/Canvas/ExitPanel"));
    // One request in total: neither the repeated back key nor the No button may have sent one.
    EXPECT_EQ(bridgeCalls().backgroundRequests, 1);
    EXPECT_TRUE(bridgeCalls().screenOn);
}

TEST_F(ShellSceneTest, LongPauseReloadsTheSceneOnResume) {
    startHome();
    // The reference turns false once the object it points to is destroyed, so it tells a kept
    // scene from a reloaded one even though the instance itself is replaced.
    Ref<SeedCountCtrl> before = SeedCountCtrl::instance;
    run("pause");
    // One second short of the 600 that trigger the reload; the second pause below reaches the
    // limit exactly.
    run("wait 599");
    run("resume");
    run("frames 1");
    EXPECT_TRUE(before) << "a shorter pause keeps the scene";
    EXPECT_FALSE(active("/Canvas/LoadingPanel"));
    EXPECT_FALSE(target("GM.goHomeTimerCtrl")->getComponent<GoHomeTimerCtrl>()->Fullbool);

    run("pause");
    run("wait 600");
    run("resume");
    run("frames 1");
    EXPECT_FALSE(before) << "the scene was loaded anew";
    EXPECT_TRUE(active("/Canvas/LoadingPanel"));
    run("expect text SeedCountCtrl.KeyText \"5/5\"");
}

TEST_F(ShellSceneTest, TabBarMarksTheSelectedTab) {
    startHome();
    // Writes two signs per tab: "+_" when the On picture shows and Off is hidden, "-o" the other
    // way round. With the first tab selected the five give "+_-o-o-o-o". Both pictures are read,
    // so a tab showing both or neither gives a pair that matches no expected string.
    auto onOff = [&] {
        std::string s;
        for (int i = 0; i < 5; ++i) {
            std::string tab = "/Canvas/BottomBar/Tab" + std::to_string(i);
            s += active(tab + "/On") ? "+" : "-";
            s += active(tab + "/Off") ? "o" : "_";
        }
        return s;
    };
    EXPECT_EQ(onOff(), "+_-o-o-o-o");
    // Switched on by hand, so that the press on the tab has a mark to clear.
    target("BottomBGbar.GNewmark")->setActive(true);
    run("press /Canvas/BottomBar/Tab1");
    EXPECT_EQ(onOff(), "-o+_-o-o-o");
    EXPECT_FALSE(active("/Canvas/BottomBar/Tab1/NewMark"));
    run("press /Canvas/BottomBar/Tab3");
    EXPECT_EQ(onOff(), "-o-o-o+_-o");
    EXPECT_TRUE(active("/Canvas/DrawPlantsPanel")) << "the draw window covers the tab bar until closed";
    EXPECT_FALSE(active("/Canvas/Home")) << "opened from the garden";
    run("press /Canvas/DrawPlantsPanel/Card/Close");
    EXPECT_FALSE(active("/Canvas/DrawPlantsPanel"));
    // Closing the draw window selects the first tab, not the garden tab it was opened from.
    EXPECT_EQ(onOff(), "+_-o-o-o-o");
    EXPECT_TRUE(active("/Canvas/Home")) << "the view follows the tab bar home";
    run("press /Canvas/BottomBar/Tab4");
    EXPECT_TRUE(active("/Canvas/ShopPanel"));
    run("press /Canvas/ShopPanel/Card/Close");
    EXPECT_FALSE(active("/Canvas/ShopPanel"));
    EXPECT_EQ(onOff(), "+_-o-o-o-o") << "the tab of the view on screen";
}

TEST_F(ShellSceneTest, TheOptionPanelsShareButtonClicksAndShares) {
    startHome("ko");
    auto& sounds = dynamic_cast<SilentAudio&>(*app->engine().services().audio);
    run("press /Canvas/TopBar/OptionButton");
    // Forgets the click of the option button, so that the share button's own sound is the only one
    // expected.
    sounds.played.clear();
    run("press /Canvas/OptionPanel/Card/ShareButton");
    EXPECT_EQ(sounds.played, std::vector<std::string>{"button"});
    ASSERT_EQ(bridgeCalls().shares.size(), 1u);
    EXPECT_EQ(bridgeCalls().shares[0].subject, "펀 할로우");
    EXPECT_EQ(bridgeCalls().shares[0].chooserTitle, "공유하기");
}

TEST_F(ShellSceneTest, ReviewAtEightPlantsShowsThemInBookOrderAndFollowsTheLink) {
    options.language = "en";
    startGame();
    // The plants are stored out of order on purpose, under keys such as
    // Rare_3Fernhollow_isPurchased, so the sorted icons below cannot come from the order of
    // writing.
    for (const char* name : {"Rare_3", "Leaf_2", "Flower_4", "Cactus_1", "Flower_0", "Flower_1", "Flower_2", "Flower_3"})
        store().setInt(std::string(name) + "Fernhollow_isPurchased", 1);
    // The keys were written behind the running game's back; after the restart it starts from a
    // store that holds all eight.
    run("restart");
    run("wait 2.1");
    gm().ReviewIconList_Find();
    gm().ReviewWindow_Open();
    EXPECT_TRUE(active("/Canvas/ReviewPanel/Card/Reviewbar_0"));
    std::vector<std::string> icons;
    for (int i = 0; i < 8; ++i) icons.push_back(target("GM.ReviewIconList[" + std::to_string(i) + "]")->getComponent<Image>()->sprite.name);
    // Sorted by kind first, in the order flower, leaf, cactus, rare, and by number within a kind.
    EXPECT_EQ(icons, (std::vector<std::string>{"Flower/flower_0", "Flower/flower_1", "Flower/flower_2", "Flower/flower_3",
                                              "Flower/flower_4", "Leaf/leaf_2", "Cactus/cactus_1", "Rare/rare_3"}));
    run("press /Canvas/ReviewPanel/Card/Reviewbar_0/Yes");
    EXPECT_FALSE(active("/Canvas/ReviewPanel/Card/Reviewbar_0"));
    // The Yes on the first card leads to a second one; its button stores the answer, closes the
    // panel and opens the link.
    run("press /Canvas/ReviewPanel/Card/Reviewbar_1/Review");
    run("expect pref ReviewYesCheck2_Fernhollow 1");
    EXPECT_FALSE(active("/Canvas/ReviewPanel"));
    ASSERT_EQ(bridgeCalls().urls.size(), 1u);
    EXPECT_EQ(bridgeCalls().urls[0].rfind("https://", 0), 0u);
}

// The counters share the KEY_COUNT prefix and differ by suffix alone. Their starting values 10, 3,
// 1 and 5 are all different, so a counter that used another's key would show the wrong number.
TEST_F(ShellSceneTest, CountersStartWithTheirOwnKeys) {
    startHome();
    run("expect pref KEY_COUNTFernhollowadslimit 10");
    run("expect pref ADS_COUNTFernhollowadslimit 0");
    run("expect pref KEY_COUNTFernhollow 3");  // the roulette's keys
    run("expect pref KEY_COUNTQuillnook 1");
    run("expect pref KEY_COUNTShopDiaAds 5");
    EXPECT_TRUE(store().hasKey("KEYTimerQuillnook"));
    EXPECT_TRUE(store().hasKey("GoHomeTimerStrFernhollow"));
    EXPECT_EQ(text("AdsLimitTimer.AdsCountText"), "0/10");
    EXPECT_EQ(text("AdsLimitTimer.TimerText"), "Full");
    EXPECT_EQ(text("ShopDiaAdsTimer_Ctrl.bar_0countText"), "0/5");
    EXPECT_EQ(text("ShopDiaAdsTimer_Ctrl.TimerText"), " ");
}

// Panels opened over the seed charge panel must take the player's presses: the shop
// when the diamonds run short, the exit panel on the back key.
TEST_F(ShellSceneTest, ShopAndExitPanelsOpenInFrontOfTheSeedChargePanel) {
    startHome();
    // Too few for the offer: the press must open the shop and leave the three diamonds unspent.
    setDia(3);
    seeds().SeedChargePanel_Open();
    run("press /Canvas/SeedChargePanel/Offer/PayDia");
    ASSERT_TRUE(active("/Canvas/ShopPanel"));
    EXPECT_EQ(dia(), 3);
    // Pressing Close doubles as the check of the drawing order: if another panel lay in front, the
    // press would not reach the shop and it would stay open.
    run("press /Canvas/ShopPanel/Card/Close");
    EXPECT_FALSE(active("/Canvas/ShopPanel")) << "the shop lies under the charge panel";
    EXPECT_TRUE(active("/Canvas/SeedChargePanel/Offer"));

    run("key escape");
    ASSERT_TRUE(active("/Canvas/ExitPanel"));
    run("press /Canvas/ExitPanel/Card/No");
    EXPECT_FALSE(active("/Canvas/ExitPanel")) << "the exit panel lies under the charge panel";
    EXPECT_TRUE(active("/Canvas/SeedChargePanel/Offer"));

    // and the exit panel over an open shop
    run("press /Canvas/BottomBar/Tab4");
    run("key escape");
    run("press /Canvas/ExitPanel/Card/No");
    EXPECT_FALSE(active("/Canvas/ExitPanel")) << "the exit panel lies under the shop";
}

TEST_F(ShellSceneTest, ButtonsOfTheDrawWindowAndTheEnergyBandClick) {
    startHome();
    auto* audio = dynamic_cast<SilentAudio*>(app->engine().services().audio);
    ASSERT_NE(audio, nullptr);
    // Counts over the whole list of played sounds, so the helper below compares the count before
    // and after a press and needs no clearing.
    auto clicks = [&] { return std::count(audio->played.begin(), audio->played.end(), std::string("button")); };
    // each press of one of them sounds once, whatever it then does
    auto press = [&](const std::string& button) {
        auto before = clicks();
        run("press " + button);
        EXPECT_EQ(clicks(), before + 1) << button;
    };
    // A single unit of energy: the first start uses it up, so the start after the stop finds none
    // and brings out the refill button.
    store().setInt("currentenergyFernhollow", 1);
    press("PlantsAutoCtrl.AutoStartBtn");
    press("PlantsAutoCtrl.AutoStopBtn");
    press("PlantsAutoCtrl.AutoStartBtn");  // no energy left: auto-grow stops, the refill button shows
    run("wait 0.6");
    press("EnergybarCtrl.EnergyFastBtn");
    press("/Canvas/EnergyFastPanel/Offer/Close");
    press("EnergybarCtrl.EnergyFastBtn");
    press("/Canvas/EnergyFastPanel/Offer/PayDia");
    press("/Canvas/EnergyFastPanel/Refill/Complete");
    // Emptied again so that the refill button returns, this time for the way through the free
    // offer rather than the paid one.
    store().setInt("currentenergyFernhollow", 0);
    press("PlantsAutoCtrl.AutoStartBtn");
    press("EnergybarCtrl.EnergyFastBtn");
    press("EnergybarCtrl.FreeDiaBtn");
    press("/Canvas/EnergyFastPanel/Refill/Complete");
    // Pressed without the click check, since the tab is not one of the buttons under test; the
    // next press takes a fresh count.
    run("press /Canvas/BottomBar/Tab3");
    press("DrawCollectionCtrl.BtnList[0]");
    press("DrawCollectionCtrl.BtnList[1]");
    press("/Canvas/DrawPlantsPanel/Card/Close");
    EXPECT_FALSE(active("/Canvas/DrawPlantsPanel"));
}

}  // namespace
}  // namespace fh::testing
