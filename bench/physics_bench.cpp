// Cost of one physics step of a garden-sized world: a floor, tiles with triggers,
// barrier areas and kinematic plants with centre markers; and of a point cast.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/physics.h"
#include "platform/scene.h"

namespace {

struct Garden {
    fh::Physics physics;
    fh::Scene scene{"bench"};
    std::vector<fh::GameObject*> plants;

    // Builds everything the benchmarks need before their timing starts; only the number of plants
    // varies.
    explicit Garden(int plantCount) {
        auto* floor = scene.createObject("Floor");
        floor->layer = 8;
        auto* fc = floor->addComponent<fh::BoxCollider2D>();
        fc->boxSize = {40, 40};
        fc->isTrigger = true;
        for (int i = 0; i < 100; ++i) {
            auto* tile = scene.createObject("Tile_" + std::to_string(i));
            // A 10 by 10 grid, 2 units apart, from -10 to 8 on both axes: tile 37 has column 7 and
            // row 3, so it lies at (4, -4).
            tile->transform.localPosition = {float(i % 10) * 2 - 10, float(i / 10) * 2 - 10, 0};
            auto* c = tile->addComponent<fh::BoxCollider2D>();
            c->isTrigger = true;
            c->boxSize = {1, 1};
        }
        for (int i = 0; i < 9; ++i) {
            auto* barrier = scene.createObject("Pond_" + std::to_string(i));
            barrier->tag = "barrier";
            barrier->transform.localPosition = {12, float(i) - 4, 0};
            auto* c = barrier->addComponent<fh::CircleCollider2D>();
            c->isTrigger = true;
        }
        auto* root = scene.createObject("GardenRoot");
        for (int i = 0; i < plantCount; ++i) {
            auto* plant = scene.createObject("Plant", root);
            plant->tag = "Target";
            // The same grid as the tiles, so plant 37 stands on tile 37. The row wraps after 100
            // plants, and plant 100 would share the place of plant 0.
            plant->transform.localPosition = {float(i % 10) * 2 - 10, float(i / 10 % 10) * 2 - 10, 0};
            plant->addComponent<fh::Rigidbody2D>()->bodyType = fh::BodyType::Kinematic;
            auto* box = plant->addComponent<fh::BoxCollider2D>();
            box->isTrigger = true;
            box->boxSize = {1.1f, 1.5f};
            // Lifts the box so that it reaches from 0.1 below the plant's position to 1.4 above
            // it.
            box->offset = {0, 0.65f};
            // A child of the plant, so it moves along when the plant is dragged; it gets a
            // collider but no body of its own.
            auto* centre = scene.createObject("Cenpos", plant);
            centre->tag = "Cenpos";
            centre->addComponent<fh::CircleCollider2D>()->radius = 0.2f;
            centre->getComponent<fh::CircleCollider2D>()->isTrigger = true;
            plants.push_back(plant);
        }
        // The first step meets every object as new; taken here, that work stays out of the timed
        // loops.
        physics.step(scene, 0.02f);
    }
};

// Nothing moves between the steps, so this is the price of a garden at rest, with 10 and with 40
// plants.
void BM_PhysicsStepGarden(benchmark::State& state) {
    Garden g(int(state.range(0)));
    for (auto _ : state) g.physics.step(g.scene, 0.02f);
}
BENCHMARK(BM_PhysicsStepGarden)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// A plant dragged by code every step: its body follows and its contacts change.
void BM_PhysicsStepDragging(benchmark::State& state) {
    Garden g(40);
    int i = 0;
    for (auto _ : state) {
        // x runs from -10 to 9 one unit at a time, then jumps back to -10, so the plant keeps
        // entering and leaving tiles.
        g.plants[0]->transform.localPosition.x = float(i++ % 20) - 10;
        g.physics.step(g.scene, 0.02f);
    }
}
BENCHMARK(BM_PhysicsStepDragging)->Unit(benchmark::kMicrosecond);

void BM_PointCastGarden(benchmark::State& state) {
    Garden g(40);
    // The shift clears bits 0 to 7 of the mask and leaves bits 8 to 31 set; 8 is the layer given
    // to the floor. DoNotOptimize keeps the compiler from dropping the unused result.
    for (auto _ : state) benchmark::DoNotOptimize(g.physics.pointCast({0.1f, 0.3f}, 0xffffffffu << 8));
}
BENCHMARK(BM_PointCastGarden)->Unit(benchmark::kMicrosecond);

}  // namespace
