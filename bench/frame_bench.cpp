// Headless cost of one frame of the home scene (no drawing), and of one drawn frame
// into the offscreen surface.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "fern_hollow.h"
#include "platform/app.h"
#include "platform/renderer.h"
#include "platform/scenario.h"

namespace {

// The fixed seed gives each run the same starting point for chance. Each benchmark passes a folder
// of its own, so none starts from another's saved game.
fh::AppOptions benchOptions(const std::filesystem::path& dir) {
    fh::AppOptions o;
    o.headless = true;
    o.dataDir = dir.string();
    o.seed = 1;
    return o;
}

// Times app.step() alone, with no renderer made here.
void BM_HomeFrameHeadless(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "fernhollow-bench-frame";
    // Clears what an interrupted run may have left, so the game starts without an old save.
    std::filesystem::remove_all(dir);
    {
        fh::App app(fh::fernHollow(), benchOptions(dir));
        app.start();
        for (int i = 0; i < 180; ++i) app.step();  // past the first-active work
        for (auto _ : state) app.step();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HomeFrameHeadless)->Unit(benchmark::kMicrosecond);

// Times drawing alone: the app is not stepped inside the loop, so each iteration draws the same
// scene again.
void BM_HomeFrameDrawnOffscreen(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "fernhollow-bench-draw";
    std::filesystem::remove_all(dir);
    {
        fh::App app(fh::fernHollow(), benchOptions(dir));
        app.start();
        for (int i = 0; i < 180; ++i) app.step();
        // Used directly and not handed to the engine's services, so there is no pointer to clear
        // afterwards. It goes before the app whose resources it was given.
        auto renderer = fh::makeOffscreenRenderer(540, 960, app.engine().services().resources, fh::fernHollow().fonts);
        // Has to match the size the renderer was made with.
        fh::Screen screen;
        screen.width = 540;
        screen.height = 960;
        for (auto _ : state) {
            renderer->invalidate();  // a drawn frame, not an unchanged one
            renderer->render(app.engine().scene(), screen);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HomeFrameDrawnOffscreen)->Unit(benchmark::kMillisecond);

// How many times faster than real time a scenario `wait` runs the home screen, with
// auto-grow tapping the pot all along (energy and seeds to spare, past the tutorial).
void BM_HomeWaitSpeed(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "fernhollow-bench-wait";
    std::filesystem::remove_all(dir);
    // Game seconds in one iteration. It must agree with the "wait 60" script below, or the speed
    // comes out wrong.
    constexpr double kWaited = 60;
    double spent = 0;
    bool autoGrew = true;
    {
        fh::App app(fh::fernHollow(), benchOptions(dir));
        app.start();
        std::ostringstream out, err;
        fh::ScenarioRunner runner(app, out, err);
        // Raises energy and seeds before the restart, so the reloaded scene begins with them, then
        // collects the daily reward, closes its panel and starts auto-grow.
        std::istringstream setup(
            "set pref TutoCheck_Fernhollow int 1\n"
            "set pref maxenergyFernhollow int 1000000\nset pref currentenergyFernhollow int 1000000\n"
            "set pref Maxcount_Fernhollowseedtimer int 10\nset pref KEY_COUNTFernhollowseedtimer int 10\n"
            "restart\nwait 2.1\n"
            "press DailyRewardCtrl.RewardBtn\npress /Canvas/DailyRewardPanel/Card/OK\npress DailyRewardCtrl.CloseBtn\n"
            "press PlantsAutoCtrl.AutoStartBtn\n");
        // After an error the measuring loop runs no iterations, so spent stays 0 and the speed is
        // reported as 0.
        if (runner.run(setup, "setup") != fh::ScenarioRunner::Status::Ok) state.SkipWithError(err.str().c_str());
        for (auto _ : state) {
            // A new stream each time, because running a script reads it to its end. The game
            // itself goes on from where the last wait left it.
            std::istringstream script("wait 60");
            auto start = std::chrono::steady_clock::now();
            runner.run(script, "bench");
            spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // Auto-grow that stopped on the way would make the waits cheaper and the speed look
        // better. The stop button being active shows it still runs; the answer is reported as a
        // counter and does not fail the benchmark.
        std::istringstream check("expect active PlantsAutoCtrl.AutoStopBtn 1\n");
        autoGrew = runner.run(check, "check") == fh::ScenarioRunner::Status::Ok;
    }
    state.counters["x_real_time"] = spent > 0 ? kWaited * double(state.iterations()) / spent : 0;
    state.counters["auto_grow_on"] = autoGrew ? 1 : 0;
    std::filesystem::remove_all(dir);
}
// Three waits of 60 are 180 game seconds: if they take 0.9 s in all, x_real_time is 200.
BENCHMARK(BM_HomeWaitSpeed)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
