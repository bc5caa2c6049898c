// The ad front: showing, the fallback to the second network, and the reward dispatch.
#include <gtest/gtest.h>

#include "ads/ads_scene.h"

namespace fh::testing {
namespace {

using AdFront = AdsScene;

// One row of the outcome table: what each network is scripted to do, whether a reward must follow,
// and how often each is asked to show.
struct SeedAdCase {
    const char* name;
    AdScript primary, second;
    bool rewarded;
    int primaryShows, secondShows;
};

TEST_F(AdFront, EachScriptedOutcomeOfASeedAd) {
    // The second network is tried only when the primary has nothing loaded. After a skip or a
    // failed show it stays at 0 shows, though it is scripted to earn. In the last row it is still
    // asked once, which counts as a show although nothing is loaded.
    const SeedAdCase cases[] = {
        {"primary earned", AdScript::Earn, AdScript::NotLoaded, true, 1, 0},
        {"primary skipped", AdScript::Skip, AdScript::Earn, false, 1, 0},
        {"primary failed to show", AdScript::Fail, AdScript::Earn, false, 1, 0},
        {"primary not loaded, second earned", AdScript::NotLoaded, AdScript::Earn, true, 0, 1},
        {"primary not loaded, second skipped", AdScript::NotLoaded, AdScript::Skip, false, 0, 1},
        {"primary not loaded, second failed", AdScript::NotLoaded, AdScript::Fail, false, 0, 1},
        {"nothing loaded", AdScript::NotLoaded, AdScript::NotLoaded, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected numbers are for one row alone, so the scene and both networks start over
        // each time.
        fresh();
        primary.reset();
        second.reset();
        start(c.primary, c.second);
        SeedCountCtrl::instance->SeedChargePanel_Open();
        front().VideoPlay_A();
        EXPECT_EQ(front().ItemType, AdMobManager::kSeedCharge);
        frame();  // the network answers in its poll, after the frame's own work
        EXPECT_FALSE(charged()) << "a reward is dispatched on the frame after its answer";
        frame();
        EXPECT_EQ(charged(), c.rewarded);
        EXPECT_EQ(seedViews(), c.rewarded ? 1 : 0);
        // The limit starts at 10 views, and only a granted reward uses one up.
        EXPECT_EQ(AdsLimitTimer::instance->Keycount, c.rewarded ? 9 : 10);
        EXPECT_EQ(front().ItemType, c.rewarded ? 0 : AdMobManager::kSeedCharge) << "an ad with no reward stays pending";
        EXPECT_EQ(primary.shows, c.primaryShows);
        EXPECT_EQ(second.shows, c.secondShows);
    }
}

TEST_F(AdFront, TheSecondNetworkStartsAndLoadsItsPlacementAtOnce) {
    start(AdScript::NotLoaded, AdScript::Earn);
    EXPECT_EQ(second.initialisations, 1);
    EXPECT_EQ(second.gameId, "game-test");
    EXPECT_TRUE(second.testMode);
    EXPECT_EQ(second.loads, 1);
    auto& ads = component<ADS_Ctrl>("/Managers/Ads");
    EXPECT_EQ(ads._adUnitId, "Rewarded_Android");
    EXPECT_TRUE(ads.Show_Ads);
}

TEST_F(AdFront, AFallbackAsksThePrimaryNetworkAgainAndReloadsTheSecondAfterItsShow) {
    start(AdScript::NotLoaded, AdScript::Earn);
    // Loads made during the start are taken as the base, so the check below sees only the one
    // caused by the press.
    const int primaryLoads = primary.loads;
    front().VideoPlay_A();
    EXPECT_EQ(primary.loads, primaryLoads + 1);
    // The flag was true after the start and drops as soon as the placement is used.
    EXPECT_FALSE(component<ADS_Ctrl>("/Managers/Ads").Show_Ads);
    frame();
    frame();
    EXPECT_EQ(seedViews(), 1);
    EXPECT_EQ(second.loads, 2) << "a watched placement is loaded again";
    // the second press finds the reloaded placement
    SeedCountCtrl::instance->SeedChargePanel_Open();
    front().VideoPlay_A();
    frame();
    frame();
    EXPECT_EQ(seedViews(), 2);
}

TEST_F(AdFront, ARewardWithNoKindPendingIsClearedOnceAndGrantsNothing) {
    start(AdScript::NotLoaded, AdScript::Earn);
    SeedCountCtrl::instance->SeedChargePanel_Open();
    front().ShowAd();  // the bare second-network show asks for no kind
    frame();
    EXPECT_EQ(front().Rewardint.load(), 1);
    // Taken after the answer but before the frame that clears it, so the difference shows what the
    // clearing asked for.
    const int loads = primary.loads;
    frame();
    EXPECT_EQ(front().Rewardint.load(), 0);
    // Ten more frames would raise the load count further if the reward were handled again on each
    // of them.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(primary.loads, loads + 1) << "one new ad asked for, not one every frame";
    EXPECT_FALSE(charged());
    EXPECT_EQ(seedViews(), 0);
    EXPECT_FALSE(shown("/Canvas/Money"));
}

// Both networks answer in the same frame, yet the single pending kind may pay out only once.
TEST_F(AdFront, TwoRewardsInOneFrameAreGrantedOnce) {
    start(AdScript::Earn, AdScript::Earn);
    SeedCountCtrl::instance->SeedChargePanel_Open();
    front().VideoPlay_A();                                   // the primary video
    component<ADS_Ctrl>("/Managers/Ads").ShowAd();           // and the second's, same frame
    frame();
    frame();
    // Leaves time for a late second grant, which would show as a second view.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(charged());
    EXPECT_EQ(seedViews(), 1);
}

// The second press replaces the pending kind, so the money offer becomes ready, while the seeds
// stay uncharged and no seed view is counted.
TEST_F(AdFront, TheNewerAdButtonTakesTheReward) {
    start();
    SeedCountCtrl::instance->SeedChargePanel_Open();
    front().VideoPlay_A();
    front().VideoPlay_B();  // pressed before the seed ad's reward came
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_TRUE(shown("/Canvas/Money/Ready"));
    EXPECT_FALSE(shown("/Canvas/Money/Offer"));
    EXPECT_FALSE(charged());
    EXPECT_EQ(seedViews(), 0);
}

TEST_F(AdFront, WithNoViewLeftTheSeedAdButtonShowsTheCountdownAndTakesNothing) {
    start();
    // Each pass needs two frames, one for the network's answer and one for the reward, and uses
    // one of the ten views.
    for (int i = 0; i < 10; ++i) {
        SeedCountCtrl::instance->SeedChargePanel_Open();
        front().VideoPlay_A();
        frame();
        frame();
    }
    // Everything below assumes the views are used up, so the test stops here if they are not.
    ASSERT_EQ(seedViews(), 10);
    EXPECT_EQ(AdsLimitTimer::instance->Keycount, 0);
    SeedCountCtrl::instance->SeedChargePanel_Open();
    // The ten shows above are the base; a refused press must not add to them.
    const int shows = primary.shows;
    front().VideoPlay_A();
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(primary.shows, shows);
    EXPECT_EQ(second.shows, 0);
    EXPECT_EQ(front().ItemType, 0);
    EXPECT_FALSE(charged());
    EXPECT_TRUE(shown("/Canvas/Seed/Offer/AdButton/Timerbar"));
    EXPECT_NE(text("/Canvas/Seed/Offer/AdButton/Timerbar/TimerText"), "Full") << "the countdown to the next views";
    EXPECT_EQ(seedViews(), 10);
    EXPECT_EQ(AdsLimitTimer::instance->Keycount, 0);
}

TEST_F(AdFront, TheRouletteGiftBoxAndShopKindsReachTheirOffers) {
    start();
    // roulette keys: filled, and a spin starts at once
    front().VideoPlay_Key();
    frame();
    frame();
    // The reward fills the keys to the maximum and the spin it starts takes one: with a maximum of
    // 3, two remain.
    EXPECT_EQ(roulette->Keycount, roulette->Maxcount - 1);
    EXPECT_EQ(roulette->Adscount(), 1);
    // the gift box's ad step
    component<GiftboxLoad_Ctrl>("/Managers/Gift").giftbox_Btn();
    front().VideoPlay_Gift();
    frame();
    frame();
    EXPECT_TRUE(shown("/Canvas/GiftPopup/Reward"));
    EXPECT_FALSE(shown("/Canvas/GiftPopup/Ads"));
    EXPECT_FALSE(component<Button>("/Canvas/GiftPopup/Back").interactable);
    // the shop's free diamonds: the reward panel, and one view counted
    front().VideoPlay_ShopDia();
    frame();
    frame();
    EXPECT_TRUE(shown("/Canvas/ShopReward"));
    EXPECT_EQ(shopViews(), 1);
}

TEST_F(AdFront, AFrontOfAnEarlierSceneHearsNothing) {
    start(AdScript::Earn, AdScript::Earn);
    front().VideoPlay_A();
    restart();  // the answer arrives after the scene is gone
    // The networks are polled by hand so that the old scene's answer comes after the restart; the
    // two frames then give a wrongly kept reward the chance to be granted.
    primary.poll();
    second.poll();
    frame();
    frame();
    EXPECT_EQ(seedViews(), 0);
}

}  // namespace
}  // namespace fh::testing
