// Cost of drawing the home screen with the software renderer at phone size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>
#include <string>

#include "collection/plants_collection_ctrl.h"
#include "fern_hollow.h"
#include "garden/drag_and_drop.h"
#include "garden/garden_cam_ctrl.h"
#include "garden/tile_save_position.h"
#include "platform/app.h"
#include "platform/renderer.h"
#include "platform/scenario.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

struct HomeScene {
    std::filesystem::path dir;
    std::unique_ptr<fh::App> app;

    HomeScene(int w, int h) {
        dir = std::filesystem::temp_directory_path() / ("fernhollow-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        fh::AppOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        o.seed = 7;
        o.width = w;
        o.height = h;
        o.sizeGiven = true;
        app = std::make_unique<fh::App>(fh::fernHollow(), o);
        app->start();
        for (int i = 0; i < 400; ++i) app->step();  // past the loading screen
        // The day's reward taken and its panel closed, as a player does before going on.
        std::istringstream claim(
            "press DailyRewardCtrl.RewardBtn\npress /Canvas/DailyRewardPanel/Card/OK\npress DailyRewardCtrl.CloseBtn\nwait 1\n");
        std::ostringstream out, err;
        fh::ScenarioRunner(*app, out, err).run(claim, "claim");
    }
    ~HomeScene() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// A steady home frame: every texture is cached.
void BM_HomeFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    HomeScene home(w, h);
    auto renderer = fh::makeOffscreenRenderer(w, h, home.app->engine().services().resources, fh::fernHollow().fonts);
    fh::Screen screen{w, h};
    renderer->render(home.app->engine().scene(), screen);
    for (auto _ : state) {
        renderer->invalidate();  // a drawn frame, not an unchanged one
        renderer->render(home.app->engine().scene(), screen);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HomeFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// Times each iteration and reports the median, p90 and p99 in milliseconds.
template <class Once>
void timeFrames(benchmark::State& state, Once once) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        once();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["p99_ms"] = at(0.99);
}

// The open book, drawn: the home scene under its dim, the card and its front page.
void BM_BookFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    HomeScene home(w, h);
    fh::PlantsCollectionCtrl::instance->CollectionPanel_on();
    for (int i = 0; i < 120; ++i) home.app->step();  // past its opening tween
    auto renderer = fh::makeOffscreenRenderer(w, h, home.app->engine().services().resources, fh::fernHollow().fonts);
    fh::Screen screen{w, h};
    renderer->render(home.app->engine().scene(), screen);
    timeFrames(state, [&] {
        renderer->invalidate();
        renderer->render(home.app->engine().scene(), screen);
    });
}
BENCHMARK(BM_BookFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The garden with 60 breathing plants: a game frame and its drawing, as the window
// makes them.
void BM_GardenFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    HomeScene home(w, h);
    const char* kinds[] = {"F", "L", "C"};
    for (int i = 0; i < 60; ++i)
        fh::DragAndDrop::Instance()->tileSavePosition->NewPlantsInstantiate(i % (i < 50 ? 20 : 10), kinds[std::min(2, i / 20)]);
    fh::GardenCamCtrl::instance->OnClickBtn_Garden();
    auto renderer = fh::makeOffscreenRenderer(w, h, home.app->engine().services().resources, fh::fernHollow().fonts);
    fh::Screen screen{w, h};
    for (int i = 0; i < 180; ++i) {  // past the camera's move and the first rasters
        home.app->step();
        renderer->render(home.app->engine().scene(), screen);
    }
    timeFrames(state, [&] {
        home.app->step();
        renderer->render(home.app->engine().scene(), screen);
    });
}
BENCHMARK(BM_GardenFrame)->Args({1080, 1920})->Iterations(300)->Unit(benchmark::kMillisecond);

// The first home frame of a run: every sprite rasterised, every text rendered.
void BM_HomeFirstFrame(benchmark::State& state) {
    HomeScene home(540, 960);
    fh::Screen screen{540, 960};
    for (auto _ : state) {
        auto renderer = fh::makeOffscreenRenderer(540, 960, home.app->engine().services().resources, fh::fernHollow().fonts);
        renderer->render(home.app->engine().scene(), screen);
    }
}
BENCHMARK(BM_HomeFirstFrame)->Unit(benchmark::kMillisecond);

// The test game code makes every frame: is the pointer over the UI?
void BM_PointerOverUi(benchmark::State& state) {
    HomeScene home(540, 960);
    fh::UiEvents& ui = home.app->engine().ui();
    float y = 0;
    for (auto _ : state) {
        y = y >= 960 ? 0 : y + 37;
        benchmark::DoNotOptimize(ui.pointerOverUi({270, y}));
    }
}
BENCHMARK(BM_PointerOverUi)->Unit(benchmark::kMicrosecond);

}  // namespace
