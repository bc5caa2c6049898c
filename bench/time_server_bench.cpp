// The longest frame while the daily reward asks a time server that fails: refused,
// silent, late, garbage, a body far over the limit; a healthy server for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/engine.h"
#include "platform/http.h"
#include "platform/time_server.h"
#include "support/daily_scene.h"
#include "support/fake_time_server.h"
#include "timers/memory_prefs.h"

namespace {

using fh::testing::FakeTimeServer;
using fh::testing::LoopbackSocket;

struct Fault {
    const char* name;
    std::function<std::string(FakeTimeServer&, LoopbackSocket&)> address;
};

const Fault kFaults[] = {
    {"healthy", [](FakeTimeServer& s, LoopbackSocket&) { s.answer("2026-12-24 13:00:00"); return s.address(); }},
    {"refused", [](FakeTimeServer&, LoopbackSocket&) { return fh::testing::refusingAddress(); }},
    {"silent", [](FakeTimeServer&, LoopbackSocket& silent) { return silent.address(); }},
    {"late", [](FakeTimeServer& s, LoopbackSocket&) { s.answer("2026-12-24 13:00:00", 200, 30); return s.address(); }},
    {"garbage", [](FakeTimeServer& s, LoopbackSocket&) { s.answer("<html>hello</html>"); return s.address(); }},
    {"1MiB", [](FakeTimeServer& s, LoopbackSocket&) { s.answer(std::string(1 << 20, '7')); return s.address(); }},
};

// One start of the daily reward against the fault, frame by frame until every request
// has its answer; the longest frame in microseconds.
double longestFrame(const Fault& fault, FakeTimeServer& server, LoopbackSocket& silent, int& frames) {
    fh::testing::MemoryPrefs store;
    store.setString("WEBSever_Time", "2026-12-23 12:00:00");
    fh::ManualWallClock clock(0);
    fh::Random rnd(1);
    fh::SilentAudio audio;
    fh::RecordingBridge bridge;
    // Short timeouts: a hang costs frames, not frame time, so the measure is the same.
    fh::GameHttp http(fh::HttpLimits{0.25, 0.5, 1024});
    fh::TimeServer time(http, fault.address(server, silent), {});
    fh::EngineServices s;
    s.prefs = &store;
    s.wallClock = &clock;
    s.random = &rnd;
    s.audio = &audio;
    s.bridge = &bridge;
    s.http = &http;
    s.timeServer = &time;
    fh::Engine engine(std::move(s));
    engine.loadSceneText("Daily", fh::testing::dailyScene());
    double longest = 0;
    frames = 0;
    int quiet = 0;
    while (quiet < 30 && frames < 100000) {
        const auto begin = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60.0);
        const auto spent = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        longest = std::max(longest, spent);
        ++frames;
        quiet = http.openRequests() == 0 ? quiet + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return longest;
}

void BM_LongestFrameWhileTheTimeServerFails(benchmark::State& state) {
    const Fault& fault = kFaults[state.range(0)];
    state.SetLabel(fault.name);
    FakeTimeServer server;
    LoopbackSocket silent(true);
    double longest = 0;
    int frames = 0;
    for (auto _ : state) longest = std::max(longest, longestFrame(fault, server, silent, frames));
    state.counters["longest_frame_us"] = longest;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LongestFrameWhileTheTimeServerFails)
    ->DenseRange(0, int(std::size(kFaults)) - 1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
