// Auto-grow on with the speed boost, the game's frames as a window makes them: stepped,
// drawn when the picture changed, into the software renderer's surface. The costs of
// the frames that change the picture and of those that do not, apart.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

#include "fern_hollow.h"
#include "home_options.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/scenario.h"
#include "platform/services.h"

namespace {

// Plays the game to a running auto-grow, then times each step by itself and sorts the times by
// whether that step presented a picture. The results are the counters set at the end; the
// benchmark's own time also holds the boost presses.
void BM_AutoGrowFrame(benchmark::State& state) {
    // The process id keeps two runs at the same time out of each other's saved game.
    auto dir = std::filesystem::temp_directory_path() / ("fernhollow-bench-autogrow-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::vector<double> changed, same;
    {
        // The block ends the app before its data folder is removed below.
        fh::App app(fh::fernHollow(), fh::bench::headlessHome(dir / "data"));
        app.start();
        std::ostringstream out, err;
        fh::ScenarioRunner runner(app, out, err);
        std::istringstream setup(
            "set pref TutoCheck_Fernhollow int 1\n"
            "set pref maxenergyFernhollow int 1000000\nset pref currentenergyFernhollow int 1000000\n"
            "set pref DiaCount_Fernhollow int 100000\n"
            "restart\nwait 2.1\n"
            "press DailyRewardCtrl.RewardBtn\npress /Canvas/DailyRewardPanel/Card/OK\npress DailyRewardCtrl.CloseBtn\n"
            "press PlantsAutoCtrl.AutoStartBtn\npress /Canvas/SpeedBoost/Button\nwait 30\n");
        if (runner.run(setup, "setup") != fh::ScenarioRunner::Status::Ok) return state.SkipWithError(err.str().c_str());
        fh::Engine& e = app.engine();
        // Made after the app, so it is destroyed before it. The engine only gets a plain pointer,
        // which is why that pointer is cleared at the end of the block.
        auto renderer = fh::makeOffscreenRenderer(540, 960, e.services().resources, fh::fernHollow().fonts);
        e.services().renderer = renderer.get();
        e.setRenderEveryFrame(true);
        // Unmeasured frames, so the costs of the first drawn ones stay out of the samples.
        for (int i = 0; i < 120; ++i) app.step();
        int boostAt = 0;
        // At 60 frames a second 540 frames are 9 seconds, just inside the boost's ten. The press
        // comes before the clock is read, so it adds nothing to a sample.
        for (auto _ : state) {
            // the boost lasts ten seconds: bought again as it ends
            if (++boostAt % 540 == 0) {
                std::istringstream again("press /Canvas/SpeedBoost/Button\n");
                runner.run(again, "boost");
            }
            auto start = std::chrono::steady_clock::now();
            app.step();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            (e.presentedLastFrame() ? changed : same).push_back(ms);
        }
        e.services().renderer = nullptr;
    }
    std::filesystem::remove_all(dir);
    // Takes a copy because sorting would reorder the caller's samples. With an even count it picks
    // the upper of the two middle values: the third of four. No samples give 0.
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto sum = [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return s;
    };
    // Zero when no frame ran, which the divisions below check for. The CPU figure is the mean in
    // milliseconds times 60 frames, over 1000 ms, times 100: 2 ms a frame gives 2 * 60 / 10 = 12
    // percent.
    const double frames = double(changed.size() + same.size());
    state.counters["changed_fraction"] = frames > 0 ? double(changed.size()) / frames : 0;
    state.counters["changed_median_ms"] = median(changed);
    state.counters["same_median_ms"] = median(same);
    {
        std::vector<double> all = changed;
        all.insert(all.end(), same.begin(), same.end());
        std::sort(all.begin(), all.end());
        if (!all.empty()) {
            // Indexes into the ascending times: with 1800 frames, 1620 here and 1782 for the next.
            // Rounding down keeps them below the size.
            state.counters["p90_ms"] = all[all.size() * 9 / 10];
            state.counters["p99_ms"] = all[all.size() * 99 / 100];
            state.counters["max_ms"] = all.back();
            double top = 0;
            // The slowest twentieth: of 1800 frames, those from index 1710 on, 90 in all. Their
            // sum over the total shows how much of the cost sits in spikes.
            for (std::size_t i = all.size() * 95 / 100; i < all.size(); ++i) top += all[i];
            state.counters["top5pct_share"] = top / sum(all);
        }
    }
    // Of a core at 60 frames a second, by what the frames cost.
    state.counters["cpu_percent_at_60"] = frames > 0 ? (sum(changed) + sum(same)) / frames * 60 / 10 : 0;
}
// The fixed count makes runs comparable: 1800 frames are 30 seconds at 60 a second, with boost
// presses at frames 540, 1080 and 1620.
BENCHMARK(BM_AutoGrowFrame)->Iterations(1800)->Unit(benchmark::kMillisecond);

}  // namespace
