// The same minute of play three times over one sprite cache on disk, each from the same
// saved game: what the cache holds after each, and the sprites rasterised from their
// SVGs in the last, warm run (read from the cache, none should be).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "fern_hollow.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/render/sprite_cache.h"
#include "platform/renderer.h"
#include "platform/scenario.h"
#include "platform/services.h"

namespace {

namespace fs = std::filesystem;

fh::AppOptions optionsFor(const fs::path& data) {
    fh::AppOptions o;
    o.headless = true;
    o.dataDir = data.string();
    o.seed = 1;
    o.width = 540;
    o.height = 960;
    o.sizeGiven = true;
    return o;
}

bool run(fh::App& app, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    return fh::ScenarioRunner(app, out, err).run(in, "bench") == fh::ScenarioRunner::Status::Ok;
}

// The pot tapped, the garden visited, each tab's panel opened and closed, drawn every
// frame as the window draws them.
const char* kPlay =
    "press PlantsGrowCtrl.MainPot\npress PlantsGrowCtrl.MainPot\npress PlantsGrowCtrl.MainPot\n"
    "press PlantsGrowCtrl.MainPot\nwait 0.5\n"
    "press /Canvas/BottomBar/Tab1\nwait 1.5\npress /Canvas/BottomBar/Tab0\nwait 0.5\n"
    "press /Canvas/BottomBar/Tab2\nwait 1.5\ndown 944 352\nup\nwait 0.5\n"
    "press /Canvas/BottomBar/Tab3\nwait 1.5\ndown 944 352\nup\nwait 0.5\n"
    "press /Canvas/BottomBar/Tab4\nwait 1.5\ndown 944 352\nup\nwait 0.5\n"
    "press /Canvas/Home/UpgradeButton\nwait 1.5\ndown 944 352\nup\nwait 0.5\n";

std::size_t filesIn(const fs::path& dir) {
    std::size_t n = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) ++n;
    return n;
}

void BM_WarmPlayRasters(benchmark::State& state) {
    const fs::path base = fs::temp_directory_path() / ("fernhollow-bench-rasters-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path saved = base / "saved", cache = base / "cache";
    {
        fh::App app(fh::fernHollow(), optionsFor(saved));
        app.start();
        if (!run(app, "wait 2.1\npress DailyRewardCtrl.RewardBtn\npress /Canvas/DailyRewardPanel/Card/OK\n"
                      "press DailyRewardCtrl.CloseBtn\nset pref TutoCheck_Fernhollow int 1\n"))
            return state.SkipWithError("cannot prepare the saved game");
    }
    std::size_t files[3] = {}, fromSvg = 0, made = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            const fs::path data = base / ("play" + std::to_string(round));
            fs::copy(saved, data, fs::copy_options::recursive);
            fh::App app(fh::fernHollow(), optionsFor(data));
            app.start();
            fh::Engine& e = app.engine();
            auto renderer = fh::makeOffscreenRenderer(540, 960, e.services().resources, fh::fernHollow().fonts, cache.string());
            e.services().renderer = renderer.get();
            e.setRenderEveryFrame(true);
            bool ok = run(app, std::string("wait 2.1\npress DailyRewardCtrl.CloseBtn\n") + kPlay);
            made = renderer->rastersMade();
            fromSvg = made - renderer->rastersFromDisk();
            e.services().renderer = nullptr;
            if (!ok) return state.SkipWithError("the play script failed");
            files[round] = filesIn(cache);
        }
    }
    fs::remove_all(base);
    state.counters["files_1"] = double(files[0]);
    state.counters["files_2"] = double(files[1]);
    state.counters["files_3"] = double(files[2]);
    state.counters["warm_from_svg"] = double(fromSvg);
    state.counters["warm_rasters"] = double(made);
}
BENCHMARK(BM_WarmPlayRasters)->Iterations(1)->Unit(benchmark::kSecond);

// The garden's map around the camera as the garden opens, at a phone's size: made from
// its SVG into tiles kept on disk (an empty cache), read back from them (warm), or made
// with no disk at all, only what the part holds.
void BM_GardenMapPart(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const bool warm = state.range(2) == 1, noDisk = state.range(2) == 2;
    state.SetLabel(warm ? "warm" : noDisk ? "no disk" : "cold");
    const fs::path base = fs::temp_directory_path() / ("fernhollow-bench-part-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path cacheDir = base / "cache";
    fh::App app(fh::fernHollow(), optionsFor(base / "data"));
    app.start();
    const fh::Resources& res = app.engine().services().resources;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!sdl) return state.SkipWithError("no software renderer");
    // The map is 30 units tall and the garden's camera sees 20: one and a half screens.
    const float mapH = 1.5f * float(h);
    std::optional<fh::Vec2> natural;
    {
        fh::render::SpriteCache probe(sdl, res);
        natural = probe.naturalSize("garden/map");
    }
    if (!natural) return state.SkipWithError("no garden map");
    const float mapW = mapH * natural->x / natural->y;
    const fh::Rect view{0.5f - float(w) / mapW / 2, 0.5f - float(h) / mapH / 2, float(w) / mapW, float(h) / mapH};
    std::vector<double> ms;
    std::size_t fromDisk = 0;
    for (auto _ : state) {
        if (!warm || ms.empty()) fs::remove_all(cacheDir);
        for (int pass = warm && ms.empty() ? 0 : 1; pass < 2; ++pass) {  // a warm run fills the cache first
            fh::render::SpriteCache cache(sdl, res);
            if (!noDisk) cache.useDiskCache(cacheDir.string());
            fh::Rect got;
            const auto start = std::chrono::steady_clock::now();
            if (!cache.part("garden/map", mapH, view, got)) return state.SkipWithError("no part made");
            if (pass == 1) {
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                fromDisk += cache.fromDisk();
            }
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
    fs::remove_all(base);
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["from_disk"] = double(fromDisk) / double(ms.size());
}
BENCHMARK(BM_GardenMapPart)
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({540, 960, 2})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 2})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
