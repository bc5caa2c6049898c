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

fh::AppOptions benchOptions(const std::filesystem::path& dir) {
    fh::AppOptions o;
    o.headless = true;
    o.dataDir = dir.string();
    o.seed = 1;
    return o;
}

void BM_HomeFrameHeadless(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "fernhollow-bench-frame";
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

void BM_HomeFrameDrawnOffscreen(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "fernhollow-bench-draw";
    std::filesystem::remove_all(dir);
    {
        fh::App app(fh::fernHollow(), benchOptions(dir));
        app.start();
        for (int i = 0; i < 180; ++i) app.step();
        auto renderer = fh::makeOffscreenRenderer(540, 960, app.engine().services().resources);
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

// How many times faster than real time a scenario `wait` runs the home screen.
void BM_HomeWaitSpeed(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "fernhollow-bench-wait";
    std::filesystem::remove_all(dir);
    constexpr double kWaited = 60;
    double spent = 0;
    {
        fh::App app(fh::fernHollow(), benchOptions(dir));
        app.start();
        std::ostringstream out, err;
        fh::ScenarioRunner runner(app, out, err);
        for (auto _ : state) {
            std::istringstream script("wait 60");
            auto start = std::chrono::steady_clock::now();
            runner.run(script, "bench");
            spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    state.counters["x_real_time"] = spent > 0 ? kWaited * double(state.iterations()) / spent : 0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HomeWaitSpeed)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
