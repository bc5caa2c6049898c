// Each purchase and each claim of the real scene (upgrades and items: tests/grow; quests: tests/quests) reaches the store as one commit: what
// was paid and what it bought, what was claimed and its claimed mark.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "collection/draw_collection_ctrl.h"
#include "core/data_controller.h"
#include "ads/shop_dia_reward_ctrl.h"
#include "grow/energybar_ctrl.h"
#include "support/scene_fixture.h"
#include "support/watched_prefs.h"
#include "timers/counter_component.h"
#include "timers/seed_count_ctrl.h"

namespace fh::testing {
namespace {

class Transactions : public SceneFixture {
protected:
    PrefsStore& store() { return app->store(); }
    // The store every part of the game writes through from now on.
    void watch(WatchedPrefs& watched) {
        // Changing the engine's service is not enough, since each counter was given its store
        // through bindServices(). The counters are therefore bound again, with the clock they
        // share with the engine.
        app->engine().services().prefs = &watched;
        for (CounterComponent* counter : scene().findComponents<CounterComponent>())
            counter->bindServices(&watched, app->engine().services().wallClock);
    }
};

// One purchase or claim to try. `act` gets the store beneath the watcher, so the amounts it sets
// up are not recorded as commits. It then triggers the action and returns the keys that must have
// been written together.
struct Case {
    const char* name;
    bool claimDaily;  // close the first day's panel before
    std::function<std::vector<std::string>(PrefsStore&)> act;  // the keys of one commit
};

TEST_F(Transactions, EachPurchaseAndClaimIsOneCommit) {
    const Case cases[] = {
        {"a draw", true,
         [](PrefsStore& s) {
             s.setInt("PearlCount_Fernhollow", 100);
             DrawCollectionCtrl::instance->OnClickRareResult_Draw();
             return std::vector<std::string>{"PearlCount_Fernhollow", "~_isPurchased", "TileListFernhollow",
                                             "ObjChildCountFernhollow"};
         }},
        {"an energy refill", true,
         [](PrefsStore& s) {
             s.setInt("currentenergyFernhollow", 3);
             s.setInt("DiaCount_Fernhollow", 100);
             EnergybarCtrl::instance->EnergyFastPanel_Open();
             EnergybarCtrl::instance->OnClickBtn_EnergyFastDia();
             return std::vector<std::string>{"DiaCount_Fernhollow", "currentenergyFernhollow"};
         }},
        {"a seed charge", true,
         [](PrefsStore& s) {
             s.setInt("DiaCount_Fernhollow", 100);
             SeedCountCtrl::instance->KeyUse();  // room for the charge
             SeedCountCtrl::instance->OnClickBtn_SeedChargeDia();
             return std::vector<std::string>{"DiaCount_Fernhollow", SeedCountCtrl::instance->keys().count};
         }},
        {"the shop's diamonds", true,
         [](PrefsStore&) {
             auto& shop = *ShopDiaRewardCtrl::instance;
             shop.AdsVideoComplete();
             const RefillKeys& keys = shop.shopDiaAdsTimer_Ctrl->keys();
             return std::vector<std::string>{"DiaCount_Fernhollow", keys.count, keys.ads};
         }},
        {"a day's reward", false,
         [this](PrefsStore&) {
             GameObject* panel = scene().find("/Canvas/DailyPanel");
             for (int i = 0; i < 600 && !panel->activeInHierarchy(); ++i) frames(1);
             run(kClaimAndCloseDaily);
             return std::vector<std::string>{"DiaCount_Fernhollow", "~TypeintQuillnook"};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.clear();
        startGame();
        run("wait 2.6");  // past the loading panel
        if (c.claimDaily) closeDailyPanel();
        WatchedPrefs watched(store());
        watch(watched);
        const std::vector<std::string> keys = c.act(store());
        EXPECT_TRUE(watched.wroteTogether(keys)) << "no one commit holds " << ::testing::PrintToString(keys);
        app->engine().services().prefs = &store();
        runner.reset();
        app.reset();
    }
}

}  // namespace
}  // namespace fh::testing
