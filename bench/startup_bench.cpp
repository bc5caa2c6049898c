// Start-up to the first presented frame: the game against a bare SDL window, both
// launched many times in the same run. Needs a display (make bench runs under Xvfb
// when DISPLAY is unset).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "launch.h"

namespace {

using fh::bench::launch;

void BM_StartupBareWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    for (auto _ : state)
        if (launch(FH_BARE_WINDOW, {}) != 0) state.SkipWithError("bare window failed");
}
BENCHMARK(BM_StartupBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(10);

// The game to its first frame. Cold: no sprite rasters kept from before (a first
// launch, or one after the sprites changed); warm: the rasters of an earlier launch
// are on disk. The seed keeps the garden's plants, and so its sprites, the same.
void startGame(benchmark::State& state, bool warm) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    auto base = std::filesystem::temp_directory_path() / ("fernhollow-bench-startup-" + std::to_string(::getpid()));
    auto data = base / "data", cache = base / "rasters";
    std::filesystem::create_directories(data);
    const std::vector<std::string> args{"--data-dir", data.string(), "--seed", "1", "--frames", "1"};
    const std::vector<std::string> env{"FERNHOLLOW_CACHE_DIR=" + cache.string()};
    if (warm && launch(FH_BINARY, args, env) != 0) state.SkipWithError("game failed to start");
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            std::filesystem::remove_all(cache);
            state.ResumeTiming();
        }
        if (launch(FH_BINARY, args, env) != 0) state.SkipWithError("game failed to start");
    }
    std::filesystem::remove_all(base);
}

void BM_StartupGameFirstFrameCold(benchmark::State& state) { startGame(state, false); }
BENCHMARK(BM_StartupGameFirstFrameCold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(10);

void BM_StartupGameFirstFrameWarm(benchmark::State& state) { startGame(state, true); }
BENCHMARK(BM_StartupGameFirstFrameWarm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(10);

}  // namespace
