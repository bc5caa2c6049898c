#pragma once
// The real home scene with the pot, the book and the parts they reach: the seed
// stock, the game manager, the garden and the currencies.
#include <string>

#include "collection/plants_collection_ctrl.h"
#include "core/data_controller.h"
#include "garden/drag_and_drop.h"
#include "garden/tile_save_position.h"
#include "grow/plants_grow_ctrl.h"
#include "grow/plants_grow_slider.h"
#include "shell/gm.h"
#include "support/scene_fixture.h"
#include "timers/seed_count_ctrl.h"
#include "timers/seed_speed_timer.h"

namespace fh::testing {

class GrowScene : public SceneFixture {
protected:
    // Starts the game, runs its first frame (meter, rain pool, book lists) and waits
    // for the home screen to take presses.
    void startHome() {
        startGame();
        frames(1);
        waitForHome();
    }
    // The loading panel covers the home screen for a moment after every start, and the
    // daily panel opens under it.
    void waitForHome() {
        for (int i = 0; i < 600; ++i) {
            GameObject* loading = scene().find("/Canvas/LoadingPanel");
            if (!loading || !loading->activeInHierarchy()) return closeDailyPanel();
            frames(1);
        }
        FAIL() << "the loading panel stays up";
    }
    // The speed boost runs, as the boost button's timer says (it stops after its time).
    void boost() {
        ASSERT_TRUE(pot().seedSpeedTimer);
        pot().seedSpeedTimer->canSlider = true;
    }
    // Puts the scene's seed stock at a count, in the store and in its mirror.
    void useSeeds(int count) {
        store().setInt("KEY_COUNTFernhollowseedtimer", count);
        seeds().Keycount = count;
    }
    bool chargePanelShown() {
        GameObject* panel = seeds().SeedChargePanel.get();
        return panel && panel->activeInHierarchy();
    }

    PlantsGrowCtrl& pot() { return *PlantsGrowCtrl::instance.get(); }
    PlantsCollectionCtrl& book() { return *PlantsCollectionCtrl::instance.get(); }
    SeedCountCtrl& seeds() { return *SeedCountCtrl::instance.get(); }
    GM& gm() { return *GM::instance.get(); }
    TileSavePosition& garden() { return *DragAndDrop::Instance()->tileSavePosition.get(); }
    int pearls() { return DataController::Instance().Pearl(); }
    PrefsStore& store() { return app->store(); }
    int growCurrent() { return store().getInt("GrowCurrent_Fernhollow", 0); }
    int growMax() { return store().getInt("GrowMax_Fernhollow", 50); }
    std::string meterText() { return pot().plantsGrowSlider->sliderText->text; }

    // Puts the pot at a count and refreshes the meter as a restart would.
    void setPot(int current, int max) {
        store().setInt("GrowCurrent_Fernhollow", current);
        store().setInt("GrowMax_Fernhollow", max);
        pot().plantsGrowSlider->SliderStart();
    }
    int activeDrops() {
        int n = 0;
        for (auto& d : pot().objectList)
            if (d && d->activeSelf()) ++n;
        return n;
    }
    int totalCollected() {
        return store().getInt("FlowerCurrent_Fernhollow") + store().getInt("LeafCurrent_Fernhollow") +
               store().getInt("CactusCurrent_Fernhollow") + store().getInt("RareCurrent_Fernhollow");
    }
    // Owns every basic entry in the store (before the book's first frame).
    void ownAllBasic(const std::string& except = "") {
        for (auto [prefix, count] : {std::pair{"Flower_", 20}, {"Leaf_", 20}, {"Cactus_", 10}})
            for (int i = 0; i < count; ++i) {
                std::string name = prefix + std::to_string(i);
                if (name != except) store().setInt(name + "Fernhollow_isPurchased", 1);
            }
    }
};

}  // namespace fh::testing
