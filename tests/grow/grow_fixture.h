#pragma once
// The real home scene with the pot and the book, plus stand-ins for the links to
// parts of the game that are tested elsewhere.
#include <string>

#include "collection/plants_collection_ctrl.h"
#include "grow/game_links.h"
#include "grow/plants_grow_ctrl.h"
#include "grow/plants_grow_slider.h"
#include "support/scene_fixture.h"
#include "timers/seed_speed_timer.h"

namespace fh::testing {

// A seed stock the test fills and watches.
struct FakeSeeds : SeedGate {
    int count = 5;
    int uses = 0;
    int Keycount() override { return count; }
    void KeyUse() override {
        ++uses;
        if (count > 0) --count;
    }
};

class GrowScene : public SceneFixture {
protected:
    void SetUp() override { GameLinks::clear(); }
    void TearDown() override {
        SceneFixture::TearDown();
        GameLinks::clear();
    }

    // Starts the game, runs its first frame (meter, rain pool, book lists) and waits
    // for the home screen to take presses.
    void startHome() {
        startGame();
        frames(1);
        waitForHome();
    }
    // The loading panel covers the home screen for a moment after every start.
    void waitForHome() {
        for (int i = 0; i < 600; ++i) {
            GameObject* loading = scene().find("/Canvas/LoadingPanel");
            if (!loading || !loading->activeInHierarchy()) return;
            frames(1);
        }
        FAIL() << "the loading panel stays up";
    }
    // The speed boost runs, as the boost button's timer says (it stops after its time).
    void boost() {
        ASSERT_TRUE(pot().seedSpeedTimer);
        pot().seedSpeedTimer->canSlider = true;
    }
    void useSeeds(int count) {
        seeds.count = count;
        GameLinks::seedGate = &seeds;
    }

    PlantsGrowCtrl& pot() { return *PlantsGrowCtrl::instance.get(); }
    PlantsCollectionCtrl& book() { return *PlantsCollectionCtrl::instance.get(); }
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

    FakeSeeds seeds;
};

}  // namespace fh::testing
