// The pot in the real home scene: taps, the meter, rain, the bounce and the popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "grow/balance_controller.h"
#include "collection/plants_collection_ctrl.h"
#include "grow/grow_fixture.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "shell/coins_manager.h"

namespace fh::testing {
namespace {

// Runs the pot inside the live home scene and checks what each tap does to the stored count, the
// meter, the seed stock, the drop pool and the popup. Most tests call startHome, set a state with
// setPot and useSeeds, then tap either by a scripted press or straight through OnClickBtn_Tap.
// Argument 0 is a tap that bounces the pot, and argument 1 is an automatic one that does not.
// Tests whose saved counts must be there before the first frame call startGame, write the store
// and only then run the frame. Popup tests also depend on time, so the waits and the presses
// between them are part of what is checked.
class PotScene : public GrowScene {
protected:
    // A plant in the garden, held by the drag controller as a press on it would.
    void holdAGardenPlant() {
        // The new plant is picked up as the last child of ParentRoot, so this relies on new plants
        // being appended there.
        garden().NewPlantsInstantiate(1, "F");
        GameObject* plant = garden().ParentRoot->children().back().get();
        // Setting target is all that holds the plant. No pointer is down, so it stays held until a
        // test resets target.
        DragAndDrop::Instance()->target = Ref<GameObject>(plant);
    }
    bool reviewShown() { return gm().ReviewPanel->activeInHierarchy(); }
};

TEST_F(PotScene, FreshInstallShowsAnEmptyMeterAndBareSoil) {
    startHome();
    EXPECT_EQ(text("PlantsGrowSlider.sliderText"), "0.0%");
    EXPECT_EQ(pot().SproutImage->sprite.name, "ui/sprout_0");
    EXPECT_EQ(growCurrent(), 0);
    // growMax falls back to 50 when its key is absent, so this holds whether or not the first
    // target has been written to the store.
    EXPECT_EQ(growMax(), 50);
}

TEST_F(PotScene, FirstPlantTakesExactlyFiftyPresses) {
    pastTutorialAndQuests();
    startHome();
    useSeeds(5);
    // The first press plants the seed and already counts as one, so 49 presses leave 49 of 50,
    // which is 98.0%.
    for (int i = 0; i < 49; ++i) run("press PlantsGrowCtrl.MainPot");
    run("expect text PlantsGrowSlider.sliderText \"98.0%\"");
    EXPECT_EQ(growCurrent(), 49);
    EXPECT_EQ(totalCollected(), 0);
    EXPECT_EQ(seeds().Keycount, 4) << "only the first tap of a plant spends a seed";
    EXPECT_EQ(text("SeedCountCtrl.KeyText"), "4/5");
    EXPECT_EQ(pot().SproutImage->sprite.name, "ui/sprout_6");

    run("press PlantsGrowCtrl.MainPot");
    EXPECT_EQ(totalCollected(), 1);
    EXPECT_EQ(growCurrent(), 0);
    // Collecting also draws the next target. With one plant owned it falls in the lowest band, 30
    // to 79.
    EXPECT_GE(growMax(), 30);
    EXPECT_LT(growMax(), 80);
    EXPECT_EQ(meterText(), "0.0%");
    // The popup does not open within the press itself. It waits for a short spell without presses,
    // which 0.35 s covers.
    run("wait 0.35");
    EXPECT_TRUE(pot().PopupPlantsPanel->activeSelf());
}

TEST_F(PotScene, MeterBarFollowsTheCountEveryFrame) {
    startHome();
    Slider* bar = pot().plantsGrowSlider->slider.get();
    ASSERT_NE(bar, nullptr);
    // The pairs cover an empty pot, one a step short of its target, a target other than 50, and
    // 1/3, which has no exact float value.
    const std::pair<int, int> cases[] = {{0, 50}, {49, 50}, {10, 40}, {1, 3}};
    for (auto [current, max] : cases) {
        setPot(current, max);
        frames(1);
        EXPECT_FLOAT_EQ(bar->value(), float(current) / float(max)) << current << "/" << max;
    }
    // A tap moves the bar by the next frame.
    setPot(10, 40);
    // The pot already holds 10, so this tap takes no seed and simply moves the bar from 10/40 to
    // 11/40.
    pot().OnClickBtn_Tap(1);
    frames(1);
    EXPECT_FLOAT_EQ(bar->value(), 11.f / 40.f);
}

TEST_F(PotScene, SproutFollowsThePercent) {
    startHome();
    // The target is 100 in every case, so the count is the percent. The picture moves on at each
    // multiple of 15: 74 still gives sprout_4 and 75 gives sprout_5, while 90 up to 99 stay on
    // sprout_6.
    const std::pair<int, const char*> cases[] = {
        {0, "ui/sprout_0"},  {14, "ui/sprout_0"}, {15, "ui/sprout_1"}, {30, "ui/sprout_2"},
        {45, "ui/sprout_3"}, {60, "ui/sprout_4"}, {74, "ui/sprout_4"}, {75, "ui/sprout_5"},
        {90, "ui/sprout_6"}, {99, "ui/sprout_6"},
    };
    for (auto [count, sprite] : cases) {
        // setPot refreshes the meter itself, so the sprite can be read without running a frame.
        setPot(count, 100);
        EXPECT_EQ(pot().SproutImage->sprite.name, sprite) << count;
    }
}

TEST_F(PotScene, NoSeedLeavesAnEmptyPotEmpty) {
    startHome();
    useSeeds(0);
    // At count 0 a tap has to pay a seed first. With none in stock it stops there, so neither the
    // count nor the rain moves.
    pot().OnClickBtn_Tap(0);
    EXPECT_EQ(growCurrent(), 0);
    EXPECT_TRUE(chargePanelShown()) << "the stock reports the shortage";
    EXPECT_EQ(seeds().Keycount, 0);
    EXPECT_EQ(activeDrops(), 0);
}

TEST_F(PotScene, GrowingPotNeedsNoSeed) {
    startHome();
    // A seed is charged only when the count is 0. Starting at 10 makes the empty stock irrelevant
    // to the tap.
    setPot(10, 50);
    useSeeds(0);
    pot().OnClickBtn_Tap(0);
    EXPECT_EQ(growCurrent(), 11);
    EXPECT_FALSE(chargePanelShown());
    EXPECT_EQ(seeds().Keycount, 0);
}

TEST_F(PotScene, NewPlantSpendsOneSeedAndPlaysTheSeedAnimation) {
    startHome();
    useSeeds(3);
    // Checked beforehand, so that the last expectation proves this tap switched the animation on.
    ASSERT_FALSE(pot().StartSeed->activeSelf());
    // An automatic tap pays for a new plant just as a player's tap does.
    pot().OnClickBtn_Tap(1);
    EXPECT_EQ(growCurrent(), 1);
    EXPECT_EQ(seeds().Keycount, 2);
    EXPECT_EQ(store().getInt("KEY_COUNTFernhollowseedtimer"), 2);
    EXPECT_TRUE(pot().StartSeed->activeSelf());
}

TEST_F(PotScene, CollectingTapDropsNoRainButBounces) {
    startHome();
    // One step short of the target, the next single step collects and returns the count to 0, so
    // the meter does not stop at 100% on the way.
    setPot(49, 50);
    pot().OnClickBtn_Tap(0);
    EXPECT_EQ(totalCollected(), 1);
    EXPECT_EQ(activeDrops(), 0);
    EXPECT_FLOAT_EQ(pot().MainPot->transform.localScale.x, 1.1f);
    // Ten frames at 60 a second are about 0.17 s, enough for the scale to be back at 1.
    frames(10);  // the bounce lasts 0.1 s
    EXPECT_FLOAT_EQ(pot().MainPot->transform.localScale.x, 1.f);
}

TEST_F(PotScene, GrowingTapDropsOneRainDrop) {
    startHome();
    setPot(5, 50);
    pot().OnClickBtn_Tap(0);
    EXPECT_EQ(growCurrent(), 6);
    EXPECT_EQ(activeDrops(), 1);
    // 6 of 50 is 12.0%.
    EXPECT_EQ(meterText(), "12.0%");
}

TEST_F(PotScene, AutomaticTapNeverBounces) {
    startHome();
    // 5 takes the growing path and 49 the collecting path, so neither may start the bounce for an
    // automatic tap.
    for (int current : {5, 49}) {
        setPot(current, 50);
        pot().OnClickBtn_Tap(1);
        EXPECT_FLOAT_EQ(pot().MainPot->transform.localScale.x, 1.f) << current;
    }
}

TEST_F(PotScene, TapsAreIgnoredWhileAGardenPlantIsHeld) {
    startHome();
    setPot(5, 50);
    holdAGardenPlant();
    // Both kinds of tap are tried, and the scale check below shows that the refused player's tap
    // does not bounce the pot either.
    pot().OnClickBtn_Tap(0);
    pot().OnClickBtn_Tap(1);
    EXPECT_EQ(growCurrent(), 5);
    EXPECT_FLOAT_EQ(pot().MainPot->transform.localScale.x, 1.f);
    DragAndDrop::Instance()->target.reset();
    pot().OnClickBtn_Tap(1);
    EXPECT_EQ(growCurrent(), 6) << "once the plant is let go the pot grows again";
}

// The pot reaches the seed stock, the drag controller and the game manager through
// their single instances; after a reload they are the new scene's, never the old.
TEST_F(PotScene, AfterAReloadThePotReachesOnlyTheNewScene) {
    startHome();
    holdAGardenPlant();
    // These handles are copied before the reload because the static instances are replaced by it.
    // The copies must then test false, which shows that the old objects are really gone.
    Ref<SeedCountCtrl> oldSeeds = SeedCountCtrl::instance;
    Ref<DragAndDrop> oldDrag = DragAndDrop::instance;
    Ref<GM> oldManager = GM::instance;
    Ref<DataController> oldData = DataController::instance;
    ASSERT_TRUE(oldSeeds && oldDrag && oldManager && oldData);
    DataController::Instance().ResetScene();
    EXPECT_FALSE(oldSeeds);
    EXPECT_FALSE(oldDrag);
    EXPECT_FALSE(oldManager);
    EXPECT_FALSE(oldData);
    frames(1);
    waitForHome();
    ASSERT_NE(DragAndDrop::instance.get(), nullptr);
    EXPECT_FALSE(DragAndDrop::instance->target) << "the new garden holds nothing";
    // The reloaded pot stands at 0, so this tap has to spend a seed and thereby reach the seed
    // stock. The counter dropping from 5 to 4 shows which stock was used.
    pot().OnClickBtn_Tap(0);
    EXPECT_EQ(growCurrent(), 1);
    EXPECT_EQ(text("SeedCountCtrl.KeyText"), "4/5") << "the seed came from the new scene's stock";
}

// The pearls are credited at once and fly, one icon each, from the pot to the counter.
TEST_F(PotScene, DuplicatePearlsAreAddedToTheBalanceAndFlyToTheCounter) {
    startHome();
    // The cast to a reference throws if another audio service is installed, so the test cannot go
    // on with sounds it is unable to count.
    auto& audio = dynamic_cast<SilentAudio&>(fh::audio());
    DataController::Instance().setPearl(10);
    pot().ResultPearlGet();
    // Read before any frame runs, so the difference is the payment itself and not something added
    // when the icons land.
    int paid = pearls() - 10;
    EXPECT_GE(paid, 5);
    EXPECT_LE(paid, 9);
    frames(1);
    EXPECT_EQ(text("UIManager.PearlDisplayer"), std::to_string(10 + paid));
    EXPECT_TRUE(pot().PearlObjFX->activeSelf());

    CoinsManager& coins = *CoinsManager::instance.get();
    // The icons are remembered while they are active, because after landing they can no longer be
    // told apart from the idle ones in the pool.
    std::vector<GameObject*> flying;
    for (auto& icon : coins.PearlRoot->children())
        if (icon->activeSelf()) flying.push_back(icon.get());
    ASSERT_EQ(int(flying.size()), paid);
    const Vec3 start = pot().PearlPos->worldPosition(), counter = coins.pearltarget->worldPosition();
    // Icons start scattered up to 1 unit to either side of the pot. The extra 0.0001 only absorbs
    // float rounding.
    for (GameObject* icon : flying) EXPECT_LE(std::abs(icon->worldPosition().x - start.x), 1.0001f);
    EXPECT_EQ(text("/Canvas/RewardFlights/ValueRoot/ValueText/Text"), "+" + std::to_string(paid));
    // Emptied after the launch, so the count below holds only sounds played during the flight and
    // the landing.
    audio.played.clear();
    run("wait 1.2");
    for (GameObject* icon : flying) EXPECT_FALSE(icon->activeSelf()) << "home in the pool";
    EXPECT_EQ(std::count(audio.played.begin(), audio.played.end(), "coin"), paid) << "one clink an icon";
    EXPECT_EQ(pearls(), 10 + paid) << "landing adds nothing";
    // A landed icon keeps its last position while inactive, so its height can still be compared
    // with the counter's.
    EXPECT_NEAR(flying.front()->worldPosition().y, counter.y, 1e-3);
}

// A scene without the reward flights still pays the duplicate.
TEST_F(PotScene, WithoutRewardFlightsTheDuplicateStillPays) {
    startHome();
    target("/ShellManagers/CoinsManager")->destroy();
    // The frame lets the destruction take effect, and the assertion then confirms that the pot
    // will find no instance.
    frames(1);
    ASSERT_EQ(CoinsManager::instance.get(), nullptr);
    pot().ResultPearlGet();
    // The balance was not set beforehand, so the range also relies on a fresh game starting with
    // no pearls.
    EXPECT_GE(pearls(), 5);
    EXPECT_LE(pearls(), 9);
}

TEST_F(PotScene, BoostAddsTwoAndCanFillTheMeter) {
    startHome();
    boost();
    // Two short of the target, a tap still grows instead of collecting. The boosted step of 2
    // lands exactly on 50, so the meter rests at 100.0% and it takes one more tap to collect.
    setPot(48, 50);
    pot().OnClickBtn_Tap(1);
    EXPECT_EQ(growCurrent(), 50);
    EXPECT_EQ(meterText(), "100.0%");
    EXPECT_EQ(activeDrops(), 1);
    EXPECT_EQ(totalCollected(), 0);
    pot().OnClickBtn_Tap(1);
    EXPECT_EQ(totalCollected(), 1);
    EXPECT_EQ(growCurrent(), 0);
}

TEST_F(PotScene, BoostDropsASecondRainDropAfterAQuarterSecond) {
    startHome();
    boost();
    // A target of 100 keeps the pot far from collecting, a path that drops no rain.
    setPot(10, 100);
    pot().OnClickBtn_Tap(1);
    ASSERT_EQ(activeDrops(), 1);
    frames(12);  // 0.2 s: not yet
    EXPECT_EQ(activeDrops(), 1);
    // Count drops started since, not drops still falling.
    std::set<GameObject*> used;
    for (auto& d : pot().objectList)
        if (d->activeSelf()) used.insert(d.get());
    // Together with the 12 frames before, 16 frames have passed, about 0.27 s, just beyond the
    // quarter second.
    frames(4);  // 0.27 s
    int started = 0;
    for (auto& d : pot().objectList)
        if (d->activeSelf() && !used.count(d.get())) ++started;
    EXPECT_EQ(started, 1);
}

TEST_F(PotScene, RainPoolHoldsThirtyDropsUnderRainRoot) {
    startHome();
    ASSERT_EQ(pot().objectList.size(), 30u);
    for (auto& drop : pot().objectList) {
        ASSERT_TRUE(drop);
        EXPECT_FALSE(drop->activeSelf());
        EXPECT_EQ(drop->parent(), pot().RainRoot.get());
        EXPECT_EQ(drop->transform.localScale, (Vec3{1, 1, 1}));
    }
    // One call more than the pool holds. No frame runs in between, so no drop can come back, and
    // the 31st call must neither add a drop nor fail.
    for (int i = 0; i < 31; ++i) pot().OnClickCreateRain();
    EXPECT_EQ(activeDrops(), 30);
    EXPECT_EQ(pot().GetPoolObj_A(), nullptr);
    for (auto& drop : pot().objectList) {
        // Every drop starts at a spot within 125 to either side and 30 to 70 below the origin of
        // RainRoot.
        Vec3 p = drop->transform.localPosition;
        EXPECT_GE(p.x, -125.f);
        EXPECT_LE(p.x, 125.f);
        EXPECT_GE(p.y, -70.f);
        EXPECT_LE(p.y, -30.f);
    }
}

TEST_F(PotScene, PoolHandsOutTheFirstFreeDrop) {
    startHome();
    pot().OnClickCreateRain();
    pot().OnClickCreateRain();
    EXPECT_EQ(pot().GetPoolObj_A(), pot().objectList[2].get());
    // Freeing the first drop puts it ahead of the third again: the search goes by position in the
    // list, not by how long a drop has been idle.
    pot().objectList[0]->setActive(false);
    EXPECT_EQ(pot().GetPoolObj_A(), pot().objectList[0].get());
}

TEST_F(PotScene, RainDropFallsOntoThePotAndReturnsToThePool) {
    startHome();
    auto* audio = dynamic_cast<SilentAudio*>(&fh::audio());
    ASSERT_NE(audio, nullptr);
    audio->played.clear();
    pot().OnClickCreateRain();
    GameObject* drop = pot().objectList[0].get();
    // Taken before any frame runs, while the drop is still at its starting height.
    float startY = drop->worldPosition().y;
    frames(6);
    EXPECT_LT(drop->worldPosition().y, startY) << "the drop falls by itself";
    frames(60);
    EXPECT_FALSE(drop->activeSelf()) << "touching the pot returns it to the pool";
    EXPECT_NE(std::find(audio->played.begin(), audio->played.end(), "raindrop"), audio->played.end());

    // The same drop, taken again from the pool, starts above the pot and falls anew.
    pot().OnClickCreateRain();
    // The pool is fully free again, so the first entry is handed out once more and the pointer
    // from above still names the falling drop.
    ASSERT_TRUE(drop->activeSelf());
    frames(2);
    EXPECT_TRUE(drop->activeSelf()) << "a reused drop does not vanish where it last landed";
    frames(60);
    EXPECT_FALSE(drop->activeSelf());
}

TEST_F(PotScene, RestartContinuesThePlantWithTheSameTarget) {
    startHome();
    useSeeds(5);
    setPot(49, 50);
    pot().OnClickBtn_Tap(0);  // first plant in the book
    pot().PopupPlantsPanel_Close();
    // The first of these taps pays a seed and the others only grow. The new target is at least 30,
    // so 20 taps cannot complete the plant.
    for (int i = 0; i < 20; ++i) pot().OnClickBtn_Tap(0);
    int target = growMax();
    std::string shown = meterText();
    ASSERT_EQ(growCurrent(), 20);

    app->restart();
    frames(1);
    // With the stock emptied, the tap below can succeed only if the pot came back as growing and
    // not as empty.
    useSeeds(0);
    EXPECT_EQ(growMax(), target);
    EXPECT_EQ(growCurrent(), 20);
    EXPECT_EQ(text("PlantsGrowSlider.sliderText"), shown);
    pot().OnClickBtn_Tap(0);
    EXPECT_EQ(growCurrent(), 21) << "a growing plant needs no seed after a restart";
}

TEST_F(PotScene, NextTargetIsDrawnFromTheBandOfTheCollection) {
    startGame();
    store().setInt("FlowerCurrent_Fernhollow", 6);
    store().setInt("LeafCurrent_Fernhollow", 4);
    frames(1);
    // 10 owned plants: 30..79, both ends reachable, 80 never.
    int low = 1000, high = 0;
    // The 30 to 79 band has 50 values. If they are equally likely, 3000 draws miss a given one
    // with a chance of (49/50)^3000, about 1 in 10^26, so checking both ends exactly is stable.
    for (int i = 0; i < 3000; ++i) {
        BalanceController::instance->BalanceLevelDesign();
        low = std::min(low, growMax());
        high = std::max(high, growMax());
    }
    EXPECT_EQ(low, 30);
    EXPECT_EQ(high, 79);

    // The total across the kinds counts: 6 + 4 + 1 = 11 crosses into the next band, 50 to 99.
    store().setInt("CactusCurrent_Fernhollow", 1);  // 11
    low = 1000, high = 0;
    for (int i = 0; i < 3000; ++i) {
        BalanceController::instance->BalanceLevelDesign();
        low = std::min(low, growMax());
        high = std::max(high, growMax());
    }
    EXPECT_EQ(low, 50);
    EXPECT_EQ(high, 99);
}

// ---- the popup and the review -------------------------------------------------------

TEST_F(PotScene, PopupHoldsItsOkButtonForAMoment) {
    startHome();
    pot().PopupPlantsPanel_Open();
    EXPECT_FALSE(pot().PopupPlantsPanel->activeSelf()) << "it waits for a moment with no press";
    run("wait 0.35");
    EXPECT_TRUE(pot().PopupPlantsPanel->activeSelf());
    EXPECT_FALSE(pot().OkButton->interactable);
    EXPECT_FLOAT_EQ(pot().PopupPlantsAni->speed, 1.f);
    // 1.5 s after the popup was seen the button is still held, and 0.2 s later it is free, which
    // brackets the length of the hold.
    run("wait 1.5");
    EXPECT_FALSE(pot().OkButton->interactable);
    run("wait 0.2");
    EXPECT_TRUE(pot().OkButton->interactable);
    run("press PlantsGrowCtrl.OkButton");
    EXPECT_FALSE(pot().PopupPlantsPanel->activeSelf());
}

TEST_F(PotScene, PopupUnderBoostIsQuick) {
    startHome();
    boost();
    pot().PopupPlantsPanel_Open();
    run("wait 0.35");
    EXPECT_TRUE(pot().OkButton->interactable);
    // Under the boost the animation runs at ten times its speed, and the OK button is free as soon
    // as the popup is seen.
    EXPECT_FLOAT_EQ(pot().PopupPlantsAni->speed, 10.f);
}

// A new plant that arrives under a panel waits until the panel closes, then shows on
// top; two that arrive meanwhile make one popup, the newest's.
TEST_F(PotScene, TheNewPlantPopupWaitsForThePanelInFrontAndOnlyTheNewestWaits) {
    pastTutorialAndQuests();
    startHome();
    gm().OptionWindow_Open();
    setPot(49, 50);
    pot().OnClickBtn_Tap(1);  // auto-grow collects under the open panel
    // The picture is set when the plant is collected, not when the popup opens, so it can be read
    // while the popup is still waiting.
    const Sprite first = pot().PlantsImage->sprite;
    run("wait 1");
    EXPECT_FALSE(pot().PopupPlantsPanel->activeSelf()) << "never beneath the option panel";
    setPot(49, 50);
    pot().OnClickBtn_Tap(1);
    ASSERT_EQ(totalCollected(), 2);
    const Sprite newest = pot().PlantsImage->sprite;
    // Two equal pictures could not show which plant the popup presents, so the test needs them to
    // differ.
    ASSERT_NE(first, newest);
    run("wait 1");
    EXPECT_FALSE(pot().PopupPlantsPanel->activeSelf());
    gm().OptionWindow_Close();
    run("wait 0.35");
    ASSERT_TRUE(pot().PopupPlantsPanel->activeSelf()) << "it shows once the panel closed";
    // The hit test at the middle of the popup must find something inside it. A panel lying above
    // would be returned instead.
    EXPECT_EQ(app->engine().ui().hit(app->engine().ui().screenRect(*pot().PopupPlantsPanel).center())->isDescendantOf(
                  pot().PopupPlantsPanel.get()),
              true)
        << "on top";
    EXPECT_EQ(pot().PlantsImage->sprite, newest);
    run("wait 2");
    run("press PlantsGrowCtrl.OkButton");
    // A second queued popup would have time to appear here, so the check after it proves that only
    // one was kept.
    run("wait 2");
    EXPECT_FALSE(pot().PopupPlantsPanel->activeSelf()) << "one popup for the two";
}

// The tap a player aims at a control as the plant arrives reaches the control: the
// popup shows only after a moment with no press.
TEST_F(PotScene, ATapAsTheNewPlantArrivesReachesItsControl) {
    pastTutorialAndQuests();
    startHome();
    setPot(49, 50);
    run("press PlantsGrowCtrl.MainPot");
    ASSERT_EQ(totalCollected(), 1);
    // Five frames are under 0.1 s, so the popup is still waiting when the book button is pressed.
    run("frames 5");
    run("press /Canvas/Home/BookButton");
    EXPECT_TRUE(target("/Canvas/CollectionPanel")->activeInHierarchy()) << "the press opened the book";
    EXPECT_FALSE(pot().PopupPlantsPanel->activeSelf());
    // taps in a row keep it waiting: each comes within the moment of the one before
    PlantsCollectionCtrl::instance->CollectionPanel_off();
    // The pot is empty after collecting, and a new target is at least 30, so these five taps
    // cannot bring another plant and a popup of its own.
    for (int i = 0; i < 5; ++i) {
        run("press PlantsGrowCtrl.MainPot");
        run("frames 10");
        EXPECT_FALSE(pot().PopupPlantsPanel->activeSelf()) << "tap " << i;
    }
    run("wait 0.35");
    EXPECT_TRUE(pot().PopupPlantsPanel->activeSelf());
}

TEST_F(PotScene, ReviewAsksOnlyAtExactlyEightPlants) {
    startHome();
    // One owned plant, so that each gathering of the review icons adds one.
    book().collectBasicList[0]->isPurchased = true;
    auto& icons = gm().ReviewImageList;
    for (int total : {7, 8, 9}) {
        gm().ReviewWindow_Close();
        // The icon list is not emptied between rounds, so the test measures its growth and not its
        // size.
        std::size_t before = icons.size();
        // Three of the plants are rare ones, so 8 is reached only if they count too: 5 + 3.
        store().setInt("FlowerCurrent_Fernhollow", total - 3);
        store().setInt("RareCurrent_Fernhollow", 3);
        pot().PopupPlantsPanel_Open();
        run("wait 0.35");
        EXPECT_EQ(icons.size() - before, total == 8 ? 1u : 0u) << total;
        // Opening the popup at 8 only gathers the icons. The review panel itself appears when the
        // popup closes.
        EXPECT_FALSE(reviewShown()) << total;
        pot().PopupPlantsPanel_Close();
        EXPECT_EQ(reviewShown(), total == 8) << total;
    }
    // The boost skips the check on opening, not on closing.
    gm().ReviewWindow_Close();
    boost();
    // The 3 rare plants from the loop are still stored, so 5 flowers make exactly 8 again.
    store().setInt("FlowerCurrent_Fernhollow", 5);
    std::size_t before = icons.size();
    pot().PopupPlantsPanel_Open();
    run("wait 0.35");
    EXPECT_EQ(icons.size(), before);
    pot().PopupPlantsPanel_Close();
    EXPECT_TRUE(reviewShown());
}

TEST_F(PotScene, ThePlantThatMakesEightOpensTheReviewWhenItsPopupCloses) {
    startGame();
    // Seven plants are stored before the first frame, so that the one collected below is the
    // eighth.
    store().setInt("FlowerCurrent_Fernhollow", 7);
    frames(1);
    waitForHome();
    setPot(49, 50);
    pot().OnClickBtn_Tap(0);
    ASSERT_EQ(totalCollected(), 8);
    EXPECT_FALSE(reviewShown());
    run("wait 2");
    run("press PlantsGrowCtrl.OkButton");
    EXPECT_TRUE(reviewShown());
    // the plant just collected is the one owned entry, so it fills the first icon
    ASSERT_FALSE(gm().ReviewIconList.empty());
    EXPECT_EQ(gm().ReviewIconList[0]->sprite, pot().PlantsImage->sprite);
}

}  // namespace
}  // namespace fh::testing
