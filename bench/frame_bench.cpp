// Headless cost of one frame of the home scene (no drawing), and of one drawn frame
// into the offscreen surface.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "fern_hollow.h"
#include "platform/app.h"
#include "platform/renderer.h"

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
        for (auto _ : state) renderer->render(app.engine().scene(), screen);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HomeFrameDrawnOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
