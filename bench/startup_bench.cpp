// Start-up to the first presented frame: the game against a bare SDL window, both
// launched many times in the same run. Needs a display (make bench runs under Xvfb
// when DISPLAY is unset).
//
// The machine's load swings from second to second, so the three kinds of launch take
// turns, round after round, and each counts by its median: a busy stretch falls on
// all three alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "launch.h"

namespace {

using fh::bench::launch;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Cold: no sprite rasters kept from before (a first launch, or one after the sprites
// changed); warm: the rasters of an earlier launch are on disk. The seed keeps the
// garden's plants, and so its sprites, the same.
void BM_StartupFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    const int rounds = int(state.range(0));
    auto base = std::filesystem::temp_directory_path() / ("fernhollow-bench-startup-" + std::to_string(::getpid()));
    auto data = base / "data", warmCache = base / "warm", coldCache = base / "cold";
    std::filesystem::create_directories(data);
    const std::vector<std::string> args{"--data-dir", data.string(), "--seed", "1", "--frames", "1"};
    const std::vector<std::string> warmEnv{"FERNHOLLOW_CACHE_DIR=" + warmCache.string()};
    const std::vector<std::string> coldEnv{"FERNHOLLOW_CACHE_DIR=" + coldCache.string()};
    std::vector<double> bare, warm, cold;
    auto timed = [](auto&& run) {
        auto start = std::chrono::steady_clock::now();
        int status = run();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return status == 0 ? ms : -1.0;
    };
    bool failed = launch(FH_BINARY, args, warmEnv) != 0;  // fills the warm cache
    for (auto _ : state) {
        for (int r = 0; r < rounds && !failed; ++r) {
            for (int k = 0; k < 3 && !failed; ++k) {
                switch ((r + k) % 3) {
                case 0: {
                    double ms = timed([] { return launch(FH_BARE_WINDOW, {}); });
                    failed = ms < 0;
                    bare.push_back(ms);
                    break;
                }
                case 1: {
                    double ms = timed([&] { return launch(FH_BINARY, args, warmEnv); });
                    failed = ms < 0;
                    warm.push_back(ms);
                    break;
                }
                default: {
                    std::filesystem::remove_all(coldCache);
                    double ms = timed([&] { return launch(FH_BINARY, args, coldEnv); });
                    failed = ms < 0;
                    cold.push_back(ms);
                }
                }
            }
        }
    }
    std::filesystem::remove_all(base);
    if (failed) {
        state.SkipWithError("a launch failed");
        return;
    }
    state.counters["bare_ms"] = median(bare);
    state.counters["warm_ms"] = median(warm);
    state.counters["cold_ms"] = median(cold);
    state.counters["warm_x"] = median(warm) / median(bare);
    state.counters["cold_x"] = median(cold) / median(bare);
}
BENCHMARK(BM_StartupFirstFrame)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
