// The table of stored ranges against the scene and the rules: everything the game can
// write fits its key's range, so no player's progress ever reads as damaged.
#include <gtest/gtest.h>

#include <string>

#include "collection/plants_collection_ctrl.h"
#include "core/prefs_values.h"
#include "grow/balance_controller.h"
#include "grow/item_button.h"
#include "quests/main_quest_ctrl.h"
#include "support/scene_fixture.h"
#include "timers/ads_limit_timer.h"
#include "timers/daily_reward_ctrl.h"
#include "timers/giftbox_timer_ctrl.h"
#include "timers/roule_timer_ctrl.h"
#include "timers/seed_count_ctrl.h"
#include "timers/shop_dia_ads_timer_ctrl.h"

namespace fh::testing {
namespace {

// A key without a range is recorded as a failure and then counts as 0, so the caller goes on to
// its other keys and no null pointer is read.
double highest(const std::string& key) {
    const StoredRange* r = storedRangeOf(key);
    EXPECT_NE(r, nullptr) << key;
    return r ? r->highest : 0;
}

class StoredRangesScene : public SceneFixture {};

// The limits and keys come from the loaded components, so the game has to be started before they
// are looked up. A limit raised in the scene alone then fails here, before a player's count reads
// as damaged.
TEST_F(StoredRangesScene, EveryCountTheSceneAllowsFitsItsKey) {
    startGame();
    frames(1);
    for (auto* c : scene().findComponents<AdsLimitTimer>()) EXPECT_LE(c->Maxcount, highest(c->keys().count));
    for (auto* c : scene().findComponents<GiftboxTimer_Ctrl>()) EXPECT_LE(c->Maxcount, highest(c->keys().count));
    for (auto* c : scene().findComponents<ShopDiaAdsTimer_Ctrl>()) {
        EXPECT_LE(c->Maxcount, highest(c->keys().count));
        EXPECT_LE(c->AdsMaxcount, highest(c->keys().ads));
    }
    for (auto* c : scene().findComponents<RouleTimer_Ctrl>()) {
        EXPECT_LE(c->Maxcount, highest(c->keys().count));
        EXPECT_LE(c->AdsMaxcount, highest(c->keys().ads));
    }
    EXPECT_LE(SeedCountCtrl::kUpgradedMaxcount, highest("KEY_COUNTFernhollowseedtimer"));
    EXPECT_LE(SeedCountCtrl::kUpgradedMaxcount, highest("Maxcount_Fernhollowseedtimer"));

    auto* book = PlantsCollectionCtrl::instance.get();
    // Fatal, because the lines below read the lists through this pointer.
    ASSERT_NE(book, nullptr);
    EXPECT_LE(double(book->collectInfo_Flower.size()), highest("FlowerCurrent_Fernhollow"));
    EXPECT_LE(double(book->collectInfo_Leaf.size()), highest("LeafCurrent_Fernhollow"));
    EXPECT_LE(double(book->collectInfo_Cactus.size()), highest("CactusCurrent_Fernhollow"));
    EXPECT_LE(double(book->collectInfo_Rare.size()), highest("RareCurrent_Fernhollow"));
    // This key has to hold the four lists together, so its range is measured against their sum and
    // not against the longest list.
    const std::size_t plants = book->collectInfo_Flower.size() + book->collectInfo_Leaf.size() +
                               book->collectInfo_Cactus.size() + book->collectInfo_Rare.size();
    EXPECT_LE(double(plants), highest("ObjChildCountFernhollow"));
}

TEST(StoredRanges, EveryValueTheRulesWriteFitsItsKey) {
    // The largest value inside a band is one below upperExclusive. A band ending at 300 gives 299,
    // which the key accepts, while 300 itself would read as damaged.
    for (int total = 0; total <= 400; ++total)
        EXPECT_LE(BalanceController::bandFor(total).upperExclusive - 1, highest("GrowMax_Fernhollow")) << total;
    EXPECT_LE(kMainQuestCount - 1, highest("MainQuestLevel_Fernhollow"));
    // The range must reach one past the last day, unlike the quest level above, which stops at one
    // less than the count.
    EXPECT_LE(DailyRewardCtrl::kLastDay + 1, highest("GetDailyFernhollow"));
    EXPECT_LE(ItemButton::kLastLevel, highest("Pot_level"));
    EXPECT_LE(ItemBtnSlider::kLastCompartLevel, highest("Pot_compartlevel"));
}

}  // namespace
}  // namespace fh::testing
