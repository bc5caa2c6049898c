// Paying rewards: the credit, the flying icons and the floating value texts that show it.
#include "shell/coins_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/bignumber.h"
#include "core/data_controller.h"
#include "core/reward.h"
#include "platform/camera.h"
#include "shell/coin_value.h"
#include "shell/gold_text_ctrl.h"
#include "shell/shell_fixture.h"
#include "shell/sound_ctrl.h"

namespace fh::testing {
namespace {

// The top bar's counters are the targets; the value texts show beside them. Five icons
// of each currency, flights of 0.5 to 1 s.
constexpr const char* kFlightScene = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 9.6}]},
  {"name": "SoundCtrl", "components": [{"type": "AudioSource", "channel": "Music"}],
   "children": [{"name": "Effects", "components": [{"type": "AudioSource", "channel": "Effects"}]}]},
  {"name": "Canvas", "scale": [0.01, 0.01, 1], "size": [1080, 1920], "components": [{"type": "Canvas", "camera": "/Cam"}],
   "children": [
    {"name": "TopBar", "pos": [0, 850], "children": [
      {"name": "GoldCounter", "pos": [-400, 0], "size": [90, 90], "components": [{"type": "GoldTextCtrl", "GoldText": "./Count"}],
       "children": [{"name": "TextPos", "pos": [0, -90]}, {"name": "Count", "pos": [100, 0], "components": [{"type": "Text"}]}]},
      {"name": "DiaCounter", "pos": [-100, 0], "size": [90, 90], "children": [{"name": "TextPos", "pos": [0, -90]}]},
      {"name": "PearlCounter", "pos": [200, 0], "size": [90, 90], "children": [{"name": "TextPos", "pos": [0, -90]}]}]},
    {"name": "Pot", "pos": [0, -300], "size": [300, 300], "children": [{"name": "PearlPos", "pos": [150, 0]}]},
    {"name": "Flights", "children": [{"name": "CoinRoot"}, {"name": "DiaRoot"}, {"name": "PearlRoot"}]},
    {"name": "ValueRoot"}]},
  {"name": "Rewards", "components": [
     {"type": "CoinsManager", "coinValueList": ".", "maxCoins": 5, "minAnimDuration": 0.5, "maxAnimDuration": 1,
      "easeType": "InBack", "spread": 0.3,
      "coinTemplate": "/Templates/CoinIcon", "diaTemplate": "/Templates/DiaIcon", "pearlTemplate": "/Templates/PearlIcon",
      "CoinRoot": "/Canvas/Flights/CoinRoot", "DiaRoot": "/Canvas/Flights/DiaRoot", "PearlRoot": "/Canvas/Flights/PearlRoot",
      "cointarget": "/Canvas/TopBar/GoldCounter", "diatarget": "/Canvas/TopBar/DiaCounter",
      "pearltarget": "/Canvas/TopBar/PearlCounter",
      "goldTextPos": "/Canvas/TopBar/GoldCounter/TextPos", "diaTextPos": "/Canvas/TopBar/DiaCounter/TextPos",
      "pearlTextPos": "/Canvas/TopBar/PearlCounter/TextPos"},
     {"type": "CoinValueList", "valueTemplate": "/Templates/ValueText", "root": "/Canvas/ValueRoot"}]},
  {"name": "Templates", "active": false, "children": [
    {"name": "CoinIcon", "size": [60, 60], "components": [{"type": "Image", "sprite": "ui/gold"}]},
    {"name": "DiaIcon", "size": [60, 60], "components": [{"type": "Image", "sprite": "ui/dia"}]},
    {"name": "PearlIcon", "size": [60, 60], "components": [{"type": "Image", "sprite": "ui/pearl"}]},
    {"name": "ValueText", "size": [300, 80], "components": [{"type": "CoinValue", "camSize": "/Cam"}],
     "children": [{"name": "Text", "size": [300, 80], "components": [{"type": "Text", "fontSize": 20}]}]}]}
]})";

// Scene for the reward tests. `coins` and `values` point into the scene that open() loaded, so
// after a restart or another scene load the tests go back to the store or to data() instead.
class CoinsManagerTest : public ShellScene {
protected:
    // Must run first in each test: the helpers below look up objects of the flight scene and read
    // `values`, which is null until then.
    void open() {
        if (!app) startGame();
        app->engine().services().audio = &sound;
        app->engine().loadSceneText("Flights", kFlightScene);
        // only the coin clink matters here: a sound controller made in code, without music
        GameObject* soundObject = scene().find("/SoundCtrl");
        auto* soundCtrl = soundObject->addComponent<BGSoundCtrl>();
        soundCtrl->CoinSound = "coin";
        // The music source sits on SoundCtrl itself and the effects source on its first child, so
        // the child has to be asked; the parent would give the music channel.
        soundCtrl->EFaudioSource = Ref<AudioSource>(soundObject->child(0)->getComponent<AudioSource>());
        frames(1);
        coins = CoinsManager::instance.get();
        ASSERT_NE(coins, nullptr);
        values = scene().find("/Rewards")->getComponent<CoinValueList>();
        // The pool of value texts is fixed at 30, and the test of the thirty-first reward counts
        // on that number.
        ASSERT_EQ(values->objectList.size(), 30u);
    }
    // Pays through the same call for all currencies, with the spot beside the pot as the place the
    // icons start from. `count` is the number of icons asked for, not the amount.
    void reward(const Reward& paid, int count) { payReward(paid, count, scene().find("/Canvas/Pot/PearlPos")); }
    DataController& data() { return DataController::Instance(); }
    // Pooled icons stay under their root whether in use or not, so the active ones are those in
    // flight. activeSelf() looks at the icon's own flag and ignores hidden parents.
    int flying(const std::string& root) {
        int n = 0;
        for (auto& icon : scene().find("/Canvas/Flights/" + root)->children()) n += icon->activeSelf();
        return n;
    }
    int showing() {
        int n = 0;
        for (auto& text : values->objectList) n += text->activeSelf();
        return n;
    }
    // `i` is a place in the pool, not the order of payment: a freed place is taken again, so index
    // 0 can hold the first reward and later a third.
    Text& valueText(int i) { return *values->objectList[std::size_t(i)]->child(0)->getComponent<Text>(); }
    // Counts from the start of the test, since nothing empties the list of played sounds. The name
    // must match the CoinSound set in open().
    int coinSounds() { return int(std::count(sound.played.begin(), sound.played.end(), "coin")); }

    SilentAudio sound;
    CoinsManager* coins = nullptr;
    CoinValueList* values = nullptr;
};

// Whatever the icons do, the whole amount is in the store the moment the reward is given.
TEST_F(CoinsManagerTest, TheWholeRewardIsCreditedAtOnceWhateverTheIconsDo) {
    open();
    // `gold`, `dia` and `pearl` are what the case adds to the balance; the three flying counts are
    // taken right after paying, before a frame has run.
    struct Case {
        Reward paid;
        int count;
        BigNumber gold;
        int dia, pearl;
        int coinsFlying, diasFlying, pearlsFlying;
        std::string shown;
    };
    // Each three digits move one letter on, so 2500000 is 2.5 times 1000 twice over and reads
    // "+2.5B". The scene's maxCoins of 5 cuts 12 or 15 icons to 5, and a count of -3 flies none
    // but still pays.
    const Case cases[] = {
        {Reward::dia(5), 0, 0, 5, 0, 0, 0, 0, "+5"},      // no icon at all
        {Reward::pearl(7), 12, 0, 0, 7, 0, 0, 5, "+7"},   // more icons than the pool holds
        {Reward::gold(2500000), 15, BigNumber(2500000), 0, 0, 5, 0, 0, "+2.5B"},
        {Reward::dia(10), -3, 0, 10, 0, 0, 0, 0, "+10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The cases run on one saved game, so each is measured against the balance just before it.
        BigNumber gold = data().gold();
        int dia = data().Dia(), pearl = data().Pearl();
        reward(c.paid, c.count);
        EXPECT_EQ(data().gold(), gold + c.gold);
        EXPECT_EQ(data().Dia(), dia + c.dia);
        EXPECT_EQ(data().Pearl(), pearl + c.pearl);
        EXPECT_EQ(flying("CoinRoot"), c.coinsFlying);
        EXPECT_EQ(flying("DiaRoot"), c.diasFlying);
        EXPECT_EQ(flying("PearlRoot"), c.pearlsFlying);
        EXPECT_EQ(valueText(0).text, c.shown);
        run("wait 1.2");  // every icon home, every text hidden
        EXPECT_EQ(data().Dia(), dia + c.dia) << "landing icons credit nothing";
        EXPECT_EQ(data().Pearl(), pearl + c.pearl);
        EXPECT_EQ(showing(), 0);
    }
    EXPECT_EQ(data().gold(), BigNumber(2500000));
    // The store keeps the plain digits; unit letters are for display only.
    EXPECT_EQ(store().getString("GoldFernhollow"), "2500000");
}

TEST_F(CoinsManagerTest, TheGoldCounterShowsTheAmountInUnitLetters) {
    open();
    Text& count = *scene().find("/Canvas/TopBar/GoldCounter/Count")->getComponent<Text>();
    EXPECT_EQ(count.text, "0");
    reward(Reward::gold(1500), 3);
    // The counter's text is checked after a frame, unlike the balance, which is right as soon as
    // the reward returns.
    frames(1);
    EXPECT_EQ(count.text, "1.5A");
    data().setGold(BigNumber(7));
    frames(1);
    EXPECT_EQ(count.text, "7");
}

TEST_F(CoinsManagerTest, IconsScatterFlyToTheirCounterAndClinkOnceEachAsTheyLand) {
    open();
    GameObject* counter = scene().find("/Canvas/TopBar/PearlCounter");
    counter->transform.localPosition.x = 300;  // a counter that moved is honoured
    Vec3 start = scene().find("/Canvas/Pot/PearlPos")->worldPosition();
    reward(Reward::pearl(3), 3);
    // The queue holds the idle icons: 5 in the pool less 3 in flight leaves 2.
    EXPECT_EQ(coins->pearlsQueue.size(), 2u);
    // The icons are remembered while active, because once landed they look like the idle ones in
    // the pool.
    std::vector<GameObject*> flown;
    for (auto& icon : scene().find("/Canvas/Flights/PearlRoot")->children())
        if (icon->activeSelf()) flown.push_back(icon.get());
    ASSERT_EQ(flown.size(), 3u);
    for (GameObject* icon : flown) {
        Vec3 p = icon->worldPosition();
        EXPECT_LE(std::abs(p.x - start.x), 1.0001f);  // spread is 1 on every reward
        EXPECT_LE(std::abs(p.y - start.y), 1.0001f);
    }
    // The scene set 0.3, so reading 1 here shows that paying overwrote the field.
    EXPECT_FLOAT_EQ(coins->spread, 1);
    run("wait 0.45");
    EXPECT_EQ(flying("PearlRoot"), 3) << "no flight is shorter than half a second";
    EXPECT_EQ(coinSounds(), 0);

    // 1.05 s have now passed since the reward, just over the longest flight of 1 s, so all three
    // icons are down.
    run("wait 0.6");
    EXPECT_EQ(flying("PearlRoot"), 0);
    EXPECT_EQ(coins->pearlsQueue.size(), 5u);
    EXPECT_EQ(coinSounds(), 3);
    Vec3 target = counter->worldPosition();
    EXPECT_EQ(coins->PearltargetPosition, target);
    // A landed icon is switched off but not moved, so its last position still tells where it came
    // down.
    for (GameObject* icon : flown) {
        EXPECT_NEAR(icon->worldPosition().x, target.x, 1e-4);
        EXPECT_NEAR(icon->worldPosition().y, target.y, 1e-4);
    }
}

TEST_F(CoinsManagerTest, WithEffectsMutedTheIconsStillFlySilently) {
    open();
    BGSoundCtrl::instance->EFSound_MuteOn();
    reward(Reward::dia(4), 4);
    EXPECT_EQ(flying("DiaRoot"), 4);
    // Longer than the longest flight, so the silence is checked after all four landings and not
    // before them.
    run("wait 1.1");
    EXPECT_EQ(flying("DiaRoot"), 0);
    EXPECT_EQ(coinSounds(), 0);
}

// Times from the first reward: the second is paid at 0.5 s, at 1.05 s the first text has gone
// while the second is 0.55 s old, and at 1.55 s both are gone.
TEST_F(CoinsManagerTest, EachRewardTakesTheFirstFreeValueTextForOneSecond) {
    open();
    reward(Reward::dia(3), 1);
    run("wait 0.5");
    reward(Reward::pearl(9), 1);
    EXPECT_EQ(valueText(0).text, "+3");
    EXPECT_EQ(valueText(1).text, "+9");
    Vec3 diaPos = scene().find("/Canvas/TopBar/DiaCounter/TextPos")->worldPosition();
    EXPECT_NEAR(values->objectList[0]->worldPosition().x, diaPos.x, 1e-4);
    EXPECT_NEAR(values->objectList[0]->worldPosition().y, diaPos.y, 1e-4);
    run("wait 0.55");
    EXPECT_FALSE(values->objectList[0]->activeSelf());
    EXPECT_TRUE(values->objectList[1]->activeSelf());
    // The component keeps the bare amount; the plus sign is added only in the text shown.
    EXPECT_EQ(values->objectList[1]->getComponent<CoinValue>()->value, "9");
    run("wait 0.5");
    EXPECT_EQ(showing(), 0);
    reward(Reward::gold(1500), 1);
    EXPECT_EQ(valueText(0).text, "+1.5A") << "the first text is free again";
}

// Mended: with all 30 texts showing, a reward still counts; only its text is left out.
TEST_F(CoinsManagerTest, TheThirtyFirstRewardIsCreditedWithoutAText) {
    open();
    // No frame runs between these rewards, so no text can time out and free its place. A count of
    // 0 keeps the icon pool full for the reward that follows.
    for (int i = 0; i < 30; ++i) reward(Reward::pearl(1), 0);
    EXPECT_EQ(showing(), 30);
    EXPECT_EQ(data().Pearl(), 30);
    reward(Reward::pearl(5), 2);
    EXPECT_EQ(data().Pearl(), 35);
    EXPECT_EQ(flying("PearlRoot"), 2);
    EXPECT_EQ(showing(), 30);
    // The extra reward must not take over a text still in use, so all thirty keep their own
    // amount.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(valueText(i).text, "+1") << i;
    reward(Reward::gold(40), 0);
    EXPECT_EQ(data().gold(), BigNumber(40));
    run("wait 1.1");
    EXPECT_EQ(showing(), 0);
    EXPECT_EQ(scene().find("/Canvas/ValueRoot")->childCount(), 30) << "nothing is made per reward";
}

TEST_F(CoinsManagerTest, TheCreditSurvivesARestartWithIconsInFlight) {
    open();
    reward(Reward::pearl(8), 5);
    reward(Reward::dia(3), 5);
    // Thirty digits, far past what 64 bits hold, so the amount has to stay a BigNumber all the way
    // to the store.
    reward(Reward::gold(BigNumber("123456789012345678901234567890")), 5);
    frames(10);
    // Makes sure the restart really falls in mid-flight; with the icons already home the test
    // would prove nothing.
    ASSERT_EQ(flying("PearlRoot"), 5);
    app->restart();
    EXPECT_EQ(store().getInt("PearlCount_Fernhollow"), 8);
    // A new game begins with 5 diamonds, so the 3 paid make 8.
    EXPECT_EQ(store().getInt("DiaCount_Fernhollow"), 5 + 3);
    EXPECT_EQ(store().getString("GoldFernhollow"), "123456789012345678901234567890");
}

TEST_F(CoinsManagerTest, AmountsBelowZeroAreRefusedZeroShowsNothingAndCountsStopAtTheirTop) {
    open();
    // Leaves room for just 2 more diamonds, so the 10 paid below run past the top of an int.
    data().setDia(std::numeric_limits<int>::max() - 2);
    for (const Reward& refused : {Reward::pearl(-4), Reward::gold(-10), Reward::dia(-1), Reward::pearl(0),
                                  Reward::gold(0)}) {
        // Three icons are asked for, so finding none in flight is due to the amount and not to the
        // count.
        reward(refused, 3);
        EXPECT_EQ(showing(), 0) << refused.shown() << ": no text for it";
        EXPECT_EQ(flying("PearlRoot") + flying("CoinRoot") + flying("DiaRoot"), 0) << refused.shown();
    }
    EXPECT_EQ(data().Pearl(), 0);
    EXPECT_EQ(data().gold(), BigNumber(0));
    EXPECT_FALSE(store().hasKey("GoldFernhollow")) << "nothing was written for them";
    EXPECT_EQ(data().Dia(), std::numeric_limits<int>::max() - 2);
    reward(Reward::dia(10), 1);
    EXPECT_EQ(data().Dia(), std::numeric_limits<int>::max()) << "the count stops at its top";
    reward({Currency::Pearl, BigNumber("99999999999")}, 1);
    EXPECT_EQ(data().Pearl(), std::numeric_limits<int>::max()) << "an amount past 32 bits is the top";
    // Text 0 still shows the diamonds paid just before, so this reward took text 1.
    EXPECT_EQ(valueText(1).text, "+99999999999") << "and shows as it was paid";
}

// The value text only shows: showing a reward there credits nothing.
TEST_F(CoinsManagerTest, AValueTextCreditsNothing) {
    open();
    GameObject* text = values->GetPoolObj_A();
    // GetPoolObj_A hands out a free text without switching it on. Left inactive, it would still
    // count as free and the next reward would take the same one.
    text->setActive(true);
    text->getComponent<CoinValue>()->showReward(Reward::gold(1500));
    // Calls the flight side directly, past payReward, which is where the credit is made. The
    // diamonds therefore stay at the starting 5.
    coins->MissionCoinList_call(Reward::dia(4), 4, scene().find("/Canvas/Pot/PearlPos"));
    EXPECT_EQ(valueText(0).text, "+1.5A");
    EXPECT_EQ(valueText(1).text, "+4");
    EXPECT_EQ(flying("DiaRoot"), 4);
    run("wait 1.2");
    EXPECT_EQ(data().gold(), BigNumber(0));
    EXPECT_EQ(data().Dia(), 5);
    EXPECT_EQ(showing(), 0);
}

TEST_F(CoinsManagerTest, AHiddenManagerBringsItsIconsHomeAndFliesNothing) {
    open();
    reward(Reward::gold(4), 4);
    frames(5);
    // The icons hang under the canvas, not under Rewards, so hiding Rewards does not hide them;
    // the manager has to put them back in its queue itself.
    scene().find("/Rewards")->setActive(false);
    EXPECT_EQ(flying("CoinRoot"), 0);
    EXPECT_EQ(coins->coinsQueue.size(), 5u);
    reward(Reward::gold(6), 4);
    EXPECT_EQ(flying("CoinRoot"), 0);
    EXPECT_EQ(data().gold(), BigNumber(10));
    scene().find("/Rewards")->setActive(true);
    // Asks for the whole pool, which shows that no icon was lost when the flights were cut short.
    reward(Reward::gold(1), 5);
    EXPECT_EQ(flying("CoinRoot"), 5);
}

// A scene without reward flights still pays.
TEST_F(CoinsManagerTest, WithoutFlightsARewardIsCreditedAllTheSame) {
    open();
    GameObject* from = scene().find("/Canvas/Pot/PearlPos");
    scene().find("/Rewards")->destroy();
    frames(1);
    ASSERT_EQ(CoinsManager::instance.get(), nullptr);
    payReward(Reward::pearl(4), 4, from);
    // With no manager in the scene a null starting object is accepted too, as there is no flight
    // to start.
    payReward(Reward::gold(1500), 1, nullptr);
    payReward(Reward::dia(2), 2, from);
    EXPECT_EQ(data().Pearl(), 4);
    EXPECT_EQ(data().gold(), BigNumber(1500));
    EXPECT_EQ(data().Dia(), 7);
}

// Another scene loaded while icons fly takes nothing back and pays nothing again.
TEST_F(CoinsManagerTest, ASceneLoadedMidFlightKeepsTheRewardPaidOnce) {
    open();
    reward(Reward::pearl(6), 5);
    reward(Reward::gold(900), 5);
    frames(10);
    ASSERT_EQ(flying("PearlRoot"), 5);
    app->engine().loadSceneText("Flights", kFlightScene);
    // Longer than the longest flight, so a landing left over from the old scene would have had
    // time to pay a second time.
    run("wait 1.5");
    EXPECT_EQ(data().Pearl(), 6);
    EXPECT_EQ(data().gold(), BigNumber(900));
    EXPECT_EQ(store().getInt("PearlCount_Fernhollow"), 6);
}

TEST(ValueFontSize, FollowsTheCameraZoomUpToSizeEleven) {
    struct Case {
        float size;
        std::optional<int> font;
    };
    // The sizes on either side of each step pin the bounds: 6.99 still gives 25 and 7 already 30.
    // Size 11 itself is inside the last step, and beyond it there is no value, which means the
    // font is left alone.
    const Case cases[] = {{3, 25},  {6.99f, 25}, {7, 30},  {7.99f, 30},        {8, 35},
                          {9.6f, 38}, {10, 42},  {11, 42}, {11.5f, std::nullopt}, {40, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(valueFontSize(c.size), c.font) << c.size;
}

TEST_F(CoinsManagerTest, TheValueTextKeepsItsSizeWhenTheCameraIsZoomedOutPastEleven) {
    open();
    Camera& cam = *scene().find("/Cam")->getComponent<Camera>();
    cam.orthographicSize = 11.5f;
    reward(Reward::dia(1), 1);
    EXPECT_EQ(valueText(0).fontSize, 20) << "the template's size";
    // Waits until text 0 is free, so the next reward uses the same object and shows what it kept
    // from before.
    run("wait 1.1");
    cam.orthographicSize = 7;
    reward(Reward::dia(1), 1);
    EXPECT_EQ(valueText(0).fontSize, 30);
    run("wait 1.1");
    cam.orthographicSize = 11.5f;
    reward(Reward::dia(1), 1);
    // Pooled texts are not reset to the template's 20 between uses, so the 30 set at zoom 7
    // remains.
    EXPECT_EQ(valueText(0).fontSize, 30) << "left as it was";
}

}  // namespace
}  // namespace fh::testing
