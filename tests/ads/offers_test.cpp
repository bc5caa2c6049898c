// The ad-funded offers: the gift box, the gold for an ad and the shop's free diamonds.
#include <gtest/gtest.h>

#include "ads/ads_scene.h"

namespace fh::testing {
namespace {

using Offers = AdsScene;

// Five seeds try several draws of the delay and the prize, each from a fresh state. The generator
// is seeded before start because both draws are read right after it.
TEST_F(Offers, TheGiftBoxTurnsUpBetweenHalfAMinuteAndAMinuteAndPaysItsReward) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        fresh();
        rnd.seed(seed);
        start();
        auto& gift = component<GiftboxLoad_Ctrl>("/Managers/Gift");
        EXPECT_GE(gift.giftTimer, 30.f);
        EXPECT_LE(gift.giftTimer, 60.f);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(find("/Canvas/GiftPopup/Bar" + std::to_string(i))->activeSelf(), i == gift.rewardNum);
        // Half a second short of the least delay, so the box has to be hidden whatever was drawn.
        wait(29.5);
        EXPECT_FALSE(shown("/Canvas/GiftBox"));
        double waited = 29.5;
        // Half-second steps find the moment the box appears. The bound of 61 ends the loop if it
        // never does, and the assertion after it then fails.
        while (!shown("/Canvas/GiftBox") && waited < 61) {
            wait(0.5);
            waited += 0.5;
        }
        ASSERT_TRUE(shown("/Canvas/GiftBox"));
        // The longest delay is 60, and the steps may overshoot it by one half second.
        EXPECT_LE(waited, 60.5);
        const int before = dia();
        gift.giftbox_Btn();
        gift.giftbox_RewardBtn();  // before the ad step: nothing
        EXPECT_EQ(dia(), before);
        front().VideoPlay_Gift();
        frame();
        frame();
        gift.giftbox_RewardBtn();
        // The second press finds the prize already paid, so the total below rises by one prize
        // only.
        gift.giftbox_RewardBtn();
        EXPECT_EQ(dia(), before + gift.dia[std::size_t(gift.rewardNum)]);
        EXPECT_FALSE(shown("/Canvas/GiftPopup"));
        EXPECT_FALSE(shown("/Canvas/GiftBox"));
        EXPECT_TRUE(component<Button>("/Canvas/GiftPopup/Back").interactable);
    }
}

TEST_F(Offers, ClosingTheGiftBoxBeforeItTurnsUpStopsItForTheRun) {
    start();
    auto& gift = component<GiftboxLoad_Ctrl>("/Managers/Gift");
    gift.giftbox_Close();
    // Longer than the longest delay of 60 seconds, so a box that was merely late would be seen.
    wait(65);
    EXPECT_FALSE(shown("/Canvas/GiftBox"));
    EXPECT_FALSE(gift.giftbool);
}

TEST_F(Offers, TheGoldOfferPaysOnceAndRestsNinetySeconds) {
    start();
    auto& money = component<MoneyAdsCtrl>("/Managers/Money");
    EXPECT_EQ(text("/Canvas/Money/Offer/Text"), "Watch an ad for 2500 gold?");
    EXPECT_EQ(text("/Canvas/Money/Ready/Text"), "You got 2500 gold!");
    money.OnClickButton_On();
    EXPECT_TRUE(shown("/Canvas/Money/Offer"));
    money.OnClickButton_yes();
    frame();
    frame();
    ASSERT_TRUE(shown("/Canvas/Money/Ready"));
    const BigNumber before = DataController::Instance().gold();
    money.OnClickButton_ok();
    money.OnClickButton_ok();
    // The second OK must add nothing. The amounts are compared as text, which also makes a failure
    // readable.
    EXPECT_EQ(DataController::Instance().gold().toString(), (before + BigNumber(2500)).toString());
    EXPECT_FALSE(shown("/Canvas/Money"));
    EXPECT_FALSE(shown("/Canvas/MoneyBtn"));
    // 89 seconds and then 2 more enclose the end of the rest at 90: still hidden at 89, back at
    // 91.
    wait(89);
    EXPECT_FALSE(shown("/Canvas/MoneyBtn"));
    wait(2);
    EXPECT_TRUE(shown("/Canvas/MoneyBtn"));
    EXPECT_FALSE(money.canSlider);
}

TEST_F(Offers, DecliningTheGoldOfferAlsoRests) {
    start();
    auto& money = component<MoneyAdsCtrl>("/Managers/Money");
    money.OnClickButton_On();
    money.OnClickButton_no();
    EXPECT_FALSE(shown("/Canvas/MoneyBtn"));
    // canSlider is true while the offer rests; the test above sees it false again once the button
    // is back.
    EXPECT_TRUE(money.canSlider);
    wait(91);
    EXPECT_TRUE(shown("/Canvas/MoneyBtn"));
}

TEST_F(Offers, AWatchedAdsGiftOrGoldFromAnEarlierRunIsPaidAsStoredWhateverTheSceneNowOffers) {
    // a gift of one of the five displays, and one the scene no longer offers
    for (int held : {7, 8}) {
        SCOPED_TRACE(held);
        fresh();
        // The prize is put in the store before start, as a run that ended between the ad and the
        // payout would leave it.
        store->setInt(GiftboxLoad_Ctrl::kPrizeKey, held);
        start();
        auto& gift = component<GiftboxLoad_Ctrl>("/Managers/Gift");
        EXPECT_TRUE(shown("/Canvas/GiftBox")) << "the open gift stands in its place";
        EXPECT_FALSE(gift.giftbool) << "and is this run's gift";
        if (held == 7) {
            // 7 belongs to display 2. For 8 no index is demanded, only that the displays agree
            // with rewardNum, so a value outside 0 to 4 means that none is lit.
            EXPECT_EQ(gift.rewardNum, 2);
        }
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(find("/Canvas/GiftPopup/Bar" + std::to_string(i))->activeSelf(), i == gift.rewardNum);
        gift.giftbox_Btn();
        EXPECT_TRUE(shown("/Canvas/GiftPopup/Reward"));
        EXPECT_FALSE(shown("/Canvas/GiftPopup/Ads"));
        // The way back is closed while a watched prize waits to be collected.
        EXPECT_FALSE(component<Button>("/Canvas/GiftPopup/Back").interactable);
        const int before = dia();
        gift.giftbox_RewardBtn();
        gift.giftbox_RewardBtn();
        EXPECT_EQ(dia(), before + held);
        // The default of -1 tells a cleared prize, stored as 0, from a key that is missing.
        EXPECT_EQ(store->getInt(GiftboxLoad_Ctrl::kPrizeKey, -1), 0);
        wait(65);
        EXPECT_FALSE(shown("/Canvas/GiftBox")) << "no second gift this run";
    }

    fresh();
    // Gold is held as text, unlike the gift's whole number.
    store->setString(MoneyAdsCtrl::kPrizeKey, "9000");
    start();
    auto& money = component<MoneyAdsCtrl>("/Managers/Money");
    // The two texts differ on purpose: the offer names what a new ad would pay, the ready view
    // what is already owed.
    EXPECT_EQ(text("/Canvas/Money/Offer/Text"), "Watch an ad for 2500 gold?");
    EXPECT_EQ(text("/Canvas/Money/Ready/Text"), "You got 9000 gold!");
    money.OnClickButton_On();
    EXPECT_TRUE(shown("/Canvas/Money/Ready"));
    EXPECT_FALSE(shown("/Canvas/Money/Offer"));
    const BigNumber before = DataController::Instance().gold();
    money.OnClickButton_ok();
    money.OnClickButton_ok();
    EXPECT_EQ(DataController::Instance().gold().toString(), (before + BigNumber(9000)).toString());
    EXPECT_EQ(store->getString(MoneyAdsCtrl::kPrizeKey), "0");
    // the next offer is the scene's own again
    wait(91);
    money.OnClickButton_On();
    EXPECT_TRUE(shown("/Canvas/Money/Offer"));
    money.OnClickButton_yes();
    frame();
    frame();
    EXPECT_EQ(text("/Canvas/Money/Ready/Text"), "You got 2500 gold!");
    money.OnClickButton_ok();
    // `before` was read ahead of both payouts, so the sum is 9000 from the store plus 2500 from
    // the new ad, 11500.
    EXPECT_EQ(DataController::Instance().gold().toString(), (before + BigNumber(11500)).toString());
}

TEST_F(Offers, TheShopPaysFiveToTenDiamondsOncePerWatchedView) {
    start();
    auto& shop = component<ShopDiaRewardCtrl>("/Managers/Shop");
    for (int view = 1; view <= 5; ++view) {
        const int before = dia();
        shop.AdsLoadBtn();
        // No frame has run since the press, so this count is still that of the earlier views.
        EXPECT_EQ(shopViews(), view - 1) << "a view is counted when the ad was watched";
        frame();
        frame();
        ASSERT_TRUE(shown("/Canvas/ShopReward"));
        EXPECT_EQ(shopViews(), view);
        EXPECT_GE(shop.RewardDia, 5);
        EXPECT_LE(shop.RewardDia, 10);
        EXPECT_EQ(text("/Canvas/ShopReward/Amount"), std::to_string(shop.RewardDia));
        shop.RewardOkBtn();
        // A repeated OK must not pay the same view again.
        shop.RewardOkBtn();
        EXPECT_EQ(dia(), before + shop.RewardDia);
    }
    // all five views used: the warning, and no ad
    const int shows = primary.shows;
    shop.AdsLoadBtn();
    frame();
    frame();
    // The show counter proves that no ad was started, which the unchanged view count alone would
    // not.
    EXPECT_EQ(primary.shows, shows);
    EXPECT_TRUE(shown("/Canvas/Shop/Warning"));
    EXPECT_EQ(shopViews(), 5);
}

TEST_F(Offers, ASkippedShopAdCountsNoView) {
    start(AdScript::Skip, AdScript::Skip);
    component<ShopDiaRewardCtrl>("/Managers/Shop").AdsLoadBtn();
    // Four frames are twice what a watched ad gets in the other tests, so a late reward would be
    // noticed too.
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_FALSE(shown("/Canvas/ShopReward"));
    EXPECT_EQ(shopViews(), 0);
}

}  // namespace
}  // namespace fh::testing
