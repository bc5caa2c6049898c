// The garden in steady play: breathing plants are drawn from rasters already made.
#include <gtest/gtest.h>

#include "garden_fixture.h"
#include "fern_hollow.h"
#include "platform/renderer.h"

namespace fh::testing {
namespace {

class GardenRasters : public GardenScene {
protected:
    void TearDown() override {
        if (app) app->engine().services().renderer = nullptr;
        GardenScene::TearDown();
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(GardenRasters, SteadyPlayMakesNoRaster) {
    options.width = 540;
    options.height = 960;
    startGarden();
    plantMixed(24);
    showGarden();
    Engine& e = app->engine();
    renderer = makeOffscreenRenderer(e.screen().width, e.screen().height, e.services().resources, fernHollow().fonts);
    ASSERT_NE(renderer, nullptr);
    e.services().renderer = renderer.get();
    e.setRenderEveryFrame(true);
    frames(240);  // the camera's move and the first rasters
    std::size_t made = renderer->rastersMade();
    EXPECT_GT(made, 0u);
    frames(300);  // three breaths of every plant
    EXPECT_EQ(renderer->rastersMade(), made);
}

}  // namespace
}  // namespace fh::testing
