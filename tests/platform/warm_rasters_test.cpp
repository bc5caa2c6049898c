// The same play twice over one raster cache on disk: the second time every picture,
// the garden's map around the camera among them, is read from the disk and none is
// rasterised from its SVG.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fern_hollow.h"
#include "platform/renderer.h"
#include "platform/services.h"
#include "support/scene_fixture.h"

namespace fh::testing {
namespace {

class WarmRasters : public SceneFixture {};

// The pot tapped, the garden visited, each tab's panel opened and closed, drawn every
// frame as the window draws them.
constexpr const char* kPlay =
    "press PlantsGrowCtrl.MainPot\npress PlantsGrowCtrl.MainPot\npress PlantsGrowCtrl.MainPot\nwait 0.5\n"
    "press /Canvas/BottomBar/Tab1\nwait 1.5\npress /Canvas/BottomBar/Tab0\nwait 0.5\n"
    "press /Canvas/BottomBar/Tab2\nwait 1.5\ndown 944 352\nup\nwait 0.5\n"
    "press /Canvas/BottomBar/Tab3\nwait 1.5\ndown 944 352\nup\nwait 0.5\n"
    "press /Canvas/BottomBar/Tab4\nwait 1.5\ndown 944 352\nup\nwait 0.5\n"
    "press /Canvas/Home/UpgradeButton\nwait 1.5\ndown 944 352\nup\nwait 0.5\n";

TEST_F(WarmRasters, ASecondPlayOverTheSameCacheRasterisesNoSvg) {
    TempDir cache;
    std::size_t made[2] = {}, fromSvg[2] = {};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "cold" : "warm");
        runner.reset();
        app.reset();
        dir.clear();  // the same saved game each time
        pastTutorialAndQuests();
        options.width = 540;
        options.height = 960;
        options.sizeGiven = true;
        startGame();
        Engine& e = app->engine();
        auto renderer = makeOffscreenRenderer(540, 960, e.services().resources, fernHollow().fonts, cache.str());
        e.services().renderer = renderer.get();
        e.setRenderEveryFrame(true);
        run("wait 2.1");
        closeDailyPanel();
        run(kPlay);
        made[round] = renderer->rastersMade();
        fromSvg[round] = made[round] - renderer->rastersFromDisk();
        e.services().renderer = nullptr;
    }
    // The garden's map went through the disk in tiles.
    std::size_t tiles = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache.str()))
        if (entry.path().filename().string().rfind("garden_map_tile", 0) == 0) ++tiles;
    EXPECT_GT(tiles, 0u);
    EXPECT_GT(fromSvg[0], 10u);  // the cold play made its pictures
    EXPECT_GT(made[1], 10u);
    EXPECT_EQ(fromSvg[1], 0u);
}

}  // namespace
}  // namespace fh::testing
