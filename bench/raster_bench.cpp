// The same minute of play three times over one sprite cache on disk, each from the same
// saved game: what the cache holds after each, and the sprites rasterised from their
// SVGs in the last, warm run (read from the cache, none should be).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "fern_hollow.h"
#include "platform/app.h"
#include "platform/engine.h"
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

}  // namespace
