// The real binary with simulated ad videos: the seed ad, the gift box, the shop's free
// diamonds and the gold offer, as a player meets them.
#include <gtest/gtest.h>

#include <string>

#include "support/binary_run.h"

namespace fh::testing {
namespace {

// Port 9 on the loopback address keeps the daily reward's time question on this machine. The fixed
// language matters because the scripts compare English texts such as "You got 5000 gold!".
const std::vector<std::string> kQuiet{"--time-server", "http://127.0.0.1:9", "--lang", "en"};

// No seed left: the pot opens the seed charge panel.
const std::string kSeedPanelOpen = R"(wait 3
set pref KEY_COUNTFernhollowseedtimer int 0
restart
wait 3
)" + std::string(kClaimAndCloseDaily) + R"(press PlantsGrowCtrl.MainPot
)";

std::vector<std::string> withAds(const std::string& mode) {
    // A copy, so that no test changes the shared list. The mode stays one argument even when it
    // names two networks: "none,earn" gives the first no video and lets the second pay.
    auto args = kQuiet;
    args.insert(args.end(), {"--ads", mode});
    return args;
}

// The count must still read 0/10 while the offer is open and 1/10 only after the video. The wait
// of 6 seconds outlasts the simulated video.
TEST(AdsBinary, ASeedAdChargesThePanelAndCountsOneView) {
    TempDir dir;
    BinaryRun r = runScript(dir, kSeedPanelOpen + R"(expect active /Canvas/SeedChargePanel/Offer 1
expect text AdsLimitTimer.AdsCountText "0/10"
press /Canvas/SeedChargePanel/Offer/AdButton
expect active /SimulatedAdVideo 1
wait 6
expect active /Canvas/SeedChargePanel/Charged 1
expect active /Canvas/SeedChargePanel/Offer 0
expect text AdsLimitTimer.AdsCountText "1/10"
press /Canvas/SeedChargePanel/Charged/Complete
expect text SeedCountCtrl.KeyText "5/5"
)", withAds("earn"));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(AdsBinary, ASkippedSeedAdChargesNothingAndTheFallbackVideoStillPays) {
    TempDir dir;
    BinaryRun r = runScript(dir, kSeedPanelOpen + R"(press /Canvas/SeedChargePanel/Offer/AdButton
wait 6
expect active /Canvas/SeedChargePanel/Charged 0
expect text AdsLimitTimer.AdsCountText "0/10"
)", withAds("skip"));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The second run gets a directory of its own, so nothing the first run left there can colour
    // its count of 1/10.
    TempDir other;
    r = runScript(other, kSeedPanelOpen + R"(press /Canvas/SeedChargePanel/Offer/AdButton
wait 6
expect active /Canvas/SeedChargePanel/Charged 1
expect text AdsLimitTimer.AdsCountText "1/10"
)", withAds("none,earn"));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// The script's waits add up to 3 + 22 = 25 seconds and then 61, besides what the daily claim
// takes. They lie on either side of the 30 to 60 seconds in which the box may turn up.
TEST(AdsBinary, TheGiftBoxTurnsUpWithinAMinuteAndPaysItsDiamonds) {
    TempDir dir;
    BinaryRun r = runScript(dir, std::string("wait 3\n") + kClaimAndCloseDaily + R"(wait 22
expect active /Canvas/GiftSpot/GiftBox 0
wait 36
expect active /Canvas/GiftSpot/GiftBox 1
press /Canvas/GiftSpot/GiftBox
press /Canvas/GiftPopupPanel/Card/AdsBtn
wait 6
expect active /Canvas/GiftPopupPanel/Card/RewardBtn 1
press /Canvas/GiftPopupPanel/Card/RewardBtn
print pref DiaCount_Fernhollow
expect active /Canvas/GiftSpot/GiftBox 0
expect active /Canvas/GiftPopupPanel 0
)", withAds("earn"));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // 5 at a fresh install and the first day's 3, then one of the five rewards
    auto at = r.out.find("pref DiaCount_Fernhollow = ");
    // Without this stop a missing line would leave npos, and npos + 27 wraps round to 26, so the
    // number would be read from an unrelated place.
    ASSERT_NE(at, std::string::npos) << r.out;
    // The searched text is 27 characters long, and stoi stops at the line's end. A printed 15
    // gives 15 - 8 = 7, one of the five rewards.
    const int paid = std::stoi(r.out.substr(at + 27)) - 8;
    EXPECT_TRUE(paid == 3 || paid == 5 || paid == 7 || paid == 10 || paid == 15) << paid;
}

TEST(AdsBinary, TheShopsFreeDiamondsPayFiveToTenAndCountAView) {
    TempDir dir;
    BinaryRun r = runScript(dir, std::string("wait 3\n") + kClaimAndCloseDaily + R"(press /Canvas/BottomBar/Tab4
expect text ShopDiaAdsTimer_Ctrl.bar_0countText "0/5"
press /Canvas/ShopPanel/Card/FreeDia/AdButton
wait 6
expect active /Canvas/ShopDiaRewardPanel 1
expect text ShopDiaAdsTimer_Ctrl.bar_0countText "1/5"
print text /Canvas/ShopDiaRewardPanel/Card/RewardText
press /Canvas/ShopDiaRewardPanel/Card/Ok
print pref DiaCount_Fernhollow
)", withAds("earn"));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    auto at = r.out.find("pref DiaCount_Fernhollow = ");
    ASSERT_NE(at, std::string::npos) << r.out;
    // The 5 diamonds of a fresh install are still in this number, hence the 5 added to both bounds
    // below.
    int dia = std::stoi(r.out.substr(at + 27)) - 3;  // less the first day's claim
    EXPECT_GE(dia, 5 + 5);
    EXPECT_LE(dia, 5 + 10);
    // The panel must name the very amount that was paid: a printed 16 gives dia 13, so the text
    // has to be "8". The closing quote makes the number match as a whole.
    EXPECT_NE(r.out.find("text /Canvas/ShopDiaRewardPanel/Card/RewardText = \"" + std::to_string(dia - 5) + "\""),
              std::string::npos) << r.out;
}

// The waits of 88 and then 3 seconds fall just short of and just past the ninety. The saved gold
// is compared whole, so the test relies on a purse that was empty before the offer.
TEST(AdsBinary, TheGoldOfferPaysAndRestsNinetySeconds) {
    TempDir dir;
    BinaryRun r = runScript(dir, std::string("wait 3\n") + kClaimAndCloseDaily + R"(press /Canvas/MoneyAdsBtn
expect text /Canvas/MoneyAdsPanel/Offer/Text "Watch an ad for 5000 gold?"
press /Canvas/MoneyAdsPanel/Offer/Yes
wait 6
expect text /Canvas/MoneyAdsPanel/Ready/Text "You got 5000 gold!"
press /Canvas/MoneyAdsPanel/Ready/Ok
expect pref GoldFernhollow "5000"
expect active /Canvas/MoneyAdsBtn 0
wait 88
expect active /Canvas/MoneyAdsBtn 0
wait 3
expect active /Canvas/MoneyAdsBtn 1
)", withAds("earn"));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
}  // namespace fh::testing
