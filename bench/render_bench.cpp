// Cost of drawing the home screen with the software renderer at phone size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <vector>
#include <string>

#include "collection/plants_collection_ctrl.h"
#include "fern_hollow.h"
#include "garden/drag_and_drop.h"
#include "garden/garden_info.h"
#include "garden/garden_cam_ctrl.h"
#include "garden/tile_save_position.h"
#include "platform/app.h"
#include "platform/renderer.h"
#include "platform/scenario.h"
#include "platform/scene.h"
#include "platform/render/ui_tree.h"
#include "platform/ui.h"

namespace {

struct HomeScene {
    std::filesystem::path dir;
    std::unique_ptr<fh::App> app;

    // `claimed`: the day's reward taken and its panel closed; else the panel is left
    // open as it shows at a start.
    HomeScene(int w, int h, bool claimed = true) {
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
        if (!claimed) return;
        // The day's reward taken and its panel closed, as a player does before going on.
        std::istringstream claim(
            "press DailyRewardCtrl.RewardBtn\npress /Canvas/DailyRewardPanel/Card/OK\npress DailyRewardCtrl.CloseBtn\nwait 1\n");
        std::ostringstream out, err;
        fh::ScenarioRunner(*app, out, err).run(claim, "claim");
    }
    bool run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        return fh::ScenarioRunner(*app, out, err).run(in, "bench") == fh::ScenarioRunner::Status::Ok;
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

// Every screen and panel a player opens, drawn at phone size once it has opened: a
// drawn frame, not an unchanged one.
struct PanelCase {
    const char* name;
    const char* open;  // scenario lines
    bool claimed;
};
const PanelCase kPanels[] = {
    {"book", "press /Canvas/Home/BookButton\n", true},
    {"collect", "press /Canvas/BottomBar/Tab2\n", true},
    {"draw", "press /Canvas/BottomBar/Tab3\n", true},
    {"shop", "press /Canvas/BottomBar/Tab4\n", true},
    {"upgrades", "press /Canvas/Home/UpgradeButton\n", true},
    {"daily", "", false},
    {"roulette", "press /Canvas/Home/RouletteButton\n", true},
};

void BM_PanelFrame(benchmark::State& state) {
    const PanelCase& panel = kPanels[state.range(0)];
    state.SetLabel(panel.name);
    const int w = 1080, h = 1920;
    HomeScene home(w, h, panel.claimed);
    if (!home.run(std::string(panel.open) + "wait 1\n")) return state.SkipWithError("cannot open the panel");
    auto renderer = fh::makeOffscreenRenderer(w, h, home.app->engine().services().resources, fh::fernHollow().fonts);
    fh::Screen screen{w, h};
    for (int i = 0; i < 40; ++i) {  // its pictures made and settled at their sizes
        home.app->step();
        renderer->render(home.app->engine().scene(), screen);
    }
    timeFrames(state, [&] {
        renderer->invalidate();
        renderer->render(home.app->engine().scene(), screen);
    });
}
BENCHMARK(BM_PanelFrame)->DenseRange(0, 6)->Iterations(60)->Unit(benchmark::kMillisecond);

// A garden of 60 plants, each set on a tile of its own as a player places them and
// saved, then opened from the saved game: its plants breathe.
HomeScene* savedGarden(std::unique_ptr<HomeScene>& home, int w, int h) {
    home = std::make_unique<HomeScene>(w, h);
    const char* kinds[] = {"F", "L", "C"};
    for (int i = 0; i < 60; ++i) {
        fh::DragAndDrop::Instance()->tileSavePosition->NewPlantsInstantiate(i % (i < 50 ? 20 : 10),
                                                                           kinds[std::min(2, i / 20)]);
        for (int f = 0; f < 15; ++f) home->app->step();  // saved, its tile taken
    }
    if (!home->run("restart\nwait 2.1\npress DailyRewardCtrl.CloseBtn\nwait 0.5\n")) return nullptr;
    // Sixty plants, each on a place of its own.
    std::set<std::pair<long, long>> places;
    std::size_t plants = 0;
    fh::render::forEachActiveObject(home->app->engine().scene().roots(), [&](fh::GameObject& o) {
        if (!o.getComponent<fh::GardenInfo>()) return;
        ++plants;
        fh::Vec3 at = o.worldPosition();
        places.insert({std::lround(at.x * 100), std::lround(at.y * 100)});
    });
    return plants == 60 && places.size() == 60 ? home.get() : nullptr;
}

// That garden opened on its screen, drawn past the camera's move and the first rasters.
HomeScene* openedGarden(std::unique_ptr<HomeScene>& keep, std::unique_ptr<fh::Renderer>& renderer,
                        const fh::Screen& screen) {
    HomeScene* home = savedGarden(keep, screen.width, screen.height);
    if (!home) return nullptr;
    fh::GardenCamCtrl::instance->OnClickBtn_Garden();
    renderer = fh::makeOffscreenRenderer(screen.width, screen.height, home->app->engine().services().resources,
                                         fh::fernHollow().fonts);
    for (int i = 0; i < 180; ++i) {
        home->app->step();
        renderer->render(home->app->engine().scene(), screen);
    }
    return home;
}

// The garden frame as the window makes it: a game frame and its drawing.
void BM_GardenFrame(benchmark::State& state) {
    std::unique_ptr<HomeScene> keep;
    std::unique_ptr<fh::Renderer> renderer;
    fh::Screen screen{int(state.range(0)), int(state.range(1))};
    HomeScene* home = openedGarden(keep, renderer, screen);
    if (!home) return state.SkipWithError("the saved garden did not hold 60 plants");
    int drawn = 0;
    timeFrames(state, [&] {
        home->app->step();
        if (renderer->render(home->app->engine().scene(), screen)) ++drawn;
    });
    state.counters["drawn_fraction"] = double(drawn) / double(state.iterations());
}
BENCHMARK(BM_GardenFrame)->Args({1080, 1920})->Iterations(300)->Unit(benchmark::kMillisecond);

// The same garden drawn whole every frame: what a frame that changes costs.
void BM_GardenDrawnFrame(benchmark::State& state) {
    std::unique_ptr<HomeScene> keep;
    std::unique_ptr<fh::Renderer> renderer;
    fh::Screen screen{int(state.range(0)), int(state.range(1))};
    HomeScene* home = openedGarden(keep, renderer, screen);
    if (!home) return state.SkipWithError("the saved garden did not hold 60 plants");
    timeFrames(state, [&] {
        home->app->step();
        renderer->invalidate();
        renderer->render(home->app->engine().scene(), screen);
    });
}
BENCHMARK(BM_GardenDrawnFrame)->Args({1080, 1920})->Iterations(120)->Unit(benchmark::kMillisecond);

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
