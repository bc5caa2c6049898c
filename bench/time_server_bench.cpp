// The longest frame while the daily reward asks a time server that fails: refused,
// silent, late, garbage, a body far over the limit; a healthy server for comparison.
// Then hostile servers that never stop sending, each at the game's own limits, and the
// memory the HTTP client (libcurl) costs a process. And how long fernhollow-time takes to
// answer while 200 idle connections are open.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/child_process.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "platform/time_server.h"
#include "support/daily_scene.h"
#include "support/fake_time_server.h"
#include "support/hostile_server.h"
#include "launch.h"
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
double longestFrame(const std::string& address, const fh::HttpLimits& limits, int& frames) {
    fh::testing::MemoryPrefs store;
    store.setString("WEBSever_Time", "2026-12-23 12:00:00");
    fh::ManualWallClock clock(0);
    fh::Random rnd(1);
    fh::SilentAudio audio;
    fh::RecordingBridge bridge;
    auto client = fh::makeHttp(limits);
    fh::Http& http = *client;
    fh::TimeServer time(http, address, {});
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
    // Short timeouts: a hang costs frames, not frame time, so the measure is the same.
    for (auto _ : state)
        longest = std::max(longest, longestFrame(fault.address(server, silent), fh::HttpLimits{0.25, 0.5, 1024}, frames));
    state.counters["longest_frame_us"] = longest;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LongestFrameWhileTheTimeServerFails)
    ->DenseRange(0, int(std::size(kFaults)) - 1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// At the game's own limits (connect 5 s, the whole request 10 s, 1 KiB): the servers that
// keep sending keep the request open up to the end, and every frame meanwhile counts.
void BM_LongestFrameAgainstAHostileServer(benchmark::State& state) {
    const fh::testing::Hostile kind = fh::testing::kHostileKinds[state.range(0)];
    state.SetLabel(fh::testing::hostileName(kind));
    double longest = 0;
    int frames = 0;
    std::size_t sent = 0;
    for (auto _ : state) {
        fh::testing::HostileServer server(kind);
        longest = std::max(longest, longestFrame(server.address(), fh::HttpLimits{}, frames));
        sent = server.bytesSent();
    }
    state.counters["longest_frame_us"] = longest;
    state.counters["frames"] = frames;
    state.counters["server_sent_kib"] = double(sent) / 1024;
}
BENCHMARK(BM_LongestFrameAgainstAHostileServer)
    ->DenseRange(0, int(std::size(fh::testing::kHostileKinds)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A process's memory once it has asked a page through the client, against the same
// program without it; the difference is libcurl's with the libraries it brings.
fh::bench::Resident probe(const std::string& program, const std::string& address) {
    const std::string ready =
        (std::filesystem::temp_directory_path() / ("fh_http_probe_" + std::to_string(::getpid()))).string();
    std::filesystem::remove(ready);
    const pid_t pid = fh::bench::spawn(program, {address, ready});
    fh::bench::Resident r;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pid > 0 && !std::filesystem::exists(ready) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (pid > 0 && std::filesystem::exists(ready)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        r = fh::bench::residentKiB(pid);
    }
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        fh::bench::waitFor(pid);
    }
    std::filesystem::remove(ready);
    return r;
}

void BM_MemoryOfTheHttpClient(benchmark::State& state) {
    FakeTimeServer server;
    server.answer("2026-12-24 13:00:00");
    const std::string page = server.address() + "/Load_Time.php";
    fh::bench::Resident with, without;
    for (auto _ : state) {
        with = probe(FH_HTTP_PROBE, page);
        without = probe(FH_BARE_PROBE, page);
    }
    if (with.total < 0 || without.total < 0) {
        state.SkipWithError("a probe did not start or its request failed");
        return;
    }
    state.counters["libcurl_resident_kib"] = double(with.total - without.total);
    state.counters["libcurl_private_kib"] = double(with.unshared - without.unshared);
    state.counters["libcurl_anonymous_kib"] = double(with.anonymous - without.anonymous);
    state.counters["bare_resident_kib"] = double(without.total);
}
BENCHMARK(BM_MemoryOfTheHttpClient)->Iterations(3)->Unit(benchmark::kMillisecond);
// fernhollow-time as the game starts it; its port, or 0 when it did not start.
int startTimeServer(fh::ChildProcess& child) {
    std::string error;
    if (!child.start(FH_TIME_SERVER, {"--bind", "127.0.0.1", "--port", "0", "--end-with-input"}, error)) return 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (auto line = child.readLine()) {
            auto port = fh::portFromLine(line->substr(0, line->rfind('/')));
            return port ? *port : 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

int idleConnection(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A real request's answer time with 200 connections open that send nothing, the
// connections opened just before it (goal: well under a second).
void BM_TimeServerAnswerWith200IdleConnections(benchmark::State& state) {
    fh::ChildProcess child;
    const int port = startTimeServer(child);
    if (port == 0) {
        state.SkipWithError("fernhollow-time did not start");
        return;
    }
    double longest = 0, total = 0;
    int answered = 0, asked = 0;
    for (auto _ : state) {
        std::vector<int> idle;
        for (int i = 0; i < 200; ++i) idle.push_back(idleConnection(port));
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(5);
        client.set_read_timeout(10);
        const auto begin = std::chrono::steady_clock::now();
        const auto res = client.Get("/Load_Time.php");
        const double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        ++asked;
        if (res && res->status == 200) ++answered;
        longest = std::max(longest, spent);
        total += spent;
        for (int fd : idle)
            if (fd >= 0) ::close(fd);
    }
    state.counters["answer_ms_longest"] = longest;
    state.counters["answer_ms_mean"] = asked ? total / asked : 0;
    state.counters["answered"] = answered;
    state.counters["asked"] = asked;
}
BENCHMARK(BM_TimeServerAnswerWith200IdleConnections)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
