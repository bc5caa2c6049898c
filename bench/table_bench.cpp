// The benchmarks' main: runs them all as usual, then prints the figures the game is
// held to, each beside its goal and as a ratio against a yardstick measured in the
// same run, as plain lines at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"

namespace {

// Keeps every figure while the console shows the runs as they come.
class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.run_name.str();
            // Repeated runs count by their median; single runs by themselves.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            Figure& f = figures[name];
            if (r.run_type == Run::RT_Aggregate || !f.median) {
                f.time = r.GetAdjustedRealTime();
                for (auto& [k, c] : r.counters) f.counters[k] = c.value;
                f.median = r.run_type == Run::RT_Aggregate;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    struct Figure {
        double time = 0;  // in the benchmark's own unit
        std::map<std::string, double> counters;
        bool median = false;
    };
    std::map<std::string, Figure> figures;

    std::optional<double> time(const std::string& name) const {
        auto it = figures.find(name);
        if (it == figures.end()) return std::nullopt;
        return it->second.time;
    }
    std::optional<double> counter(const std::string& name, const std::string& c) const {
        auto it = figures.find(name);
        if (it == figures.end()) return std::nullopt;
        auto ct = it->second.counters.find(c);
        if (ct == it->second.counters.end()) return std::nullopt;
        return ct->second;
    }
};

void row(const char* what, std::optional<double> figure, const char* unit, std::optional<double> yardstick,
         const char* against, const char* goal, bool met) {
    if (!figure) {
        std::printf("%-40s not measured in this run               goal %s\n", what, goal);
        return;
    }
    // A figure shown for what it tells, with no goal of its own, is neither met nor not.
    const char* verdict = !*goal ? "" : met ? "met" : "NOT MET";
    if (yardstick && *yardstick > 0)
        std::printf("%-40s %9.2f %-6s %6.2f x %-22s goal %-12s %s\n", what, *figure, unit, *figure / *yardstick,
                    against, goal, verdict);
    else
        std::printf("%-40s %9.2f %-6s %-31s goal %-12s %s\n", what, *figure, unit, "", goal, verdict);
}

}  // namespace

int main(int argc, char** argv) {
    fh::setTracing(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collect c;
    benchmark::RunSpecifiedBenchmarks(&c);
    benchmark::Shutdown();

    constexpr double kFrameMs = 1000.0 / 60;
    std::printf("\nFigures against their goals (yardsticks measured in this run):\n");
    auto rest = c.counter("BM_RestCpuHome/iterations:1/real_time", "cpu_percent");
    auto redraw = c.counter("BM_RestCpuBareLoop/iterations:1/real_time", "cpu_percent");
    row("CPU at rest, home screen, real window", rest, "%core", redraw, "a bare redraw loop", "<= 2 %", rest && *rest <= 2);
    const char* startup = "BM_StartupFirstFrame/30/iterations:1/real_time";
    auto bare = c.counter(startup, "bare_ms");
    auto warm = c.counter(startup, "warm_ms");
    auto cold = c.counter(startup, "cold_ms");
    row("start to first frame, warm sprite cache", warm, "ms", bare, "the bare window", "<= 1.3 x",
        warm && bare && *warm <= 1.3 * *bare);
    row("start to first frame, empty sprite cache", cold, "ms", bare, "the bare window", "<= 1.6 x",
        cold && bare && *cold <= 1.6 * *bare);
    auto peak = c.counter("BM_PlayPeakMemory/iterations:1/real_time", "peak_mib");
    auto barePeak = c.counter("BM_BareWindowPeakMemory/iterations:1/real_time", "peak_mib");
    row("peak memory, a minute of play, window", peak, "MiB", barePeak, "the bare window", "<= 2 x",
        peak && barePeak && *peak <= 2 * *barePeak);
    // The fullest moment sampled, by kind, each against the bare window's own.
    constexpr const char* kPeak = "BM_PlayPeakMemory/iterations:1/real_time";
    constexpr const char* kBare = "BM_BareWindowPeakMemory/iterations:1/real_time";
    auto anon = c.counter(kPeak, "anonymous_mib"), bareAnon = c.counter(kBare, "anonymous_mib");
    auto minus = [](std::optional<double> a, std::optional<double> b) {
        return a && b ? std::optional<double>(*a - *b) : std::nullopt;
    };
    row("  fullest moment seen, resident", c.counter(kPeak, "sampled_mib"), "MiB", c.counter(kBare, "sampled_mib"),
        "the bare window", "", true);
    row("    of it anonymous (heap, pictures)", anon, "MiB", bareAnon, "the bare window", "", true);
    row("    of it files (code, libraries)", minus(c.counter(kPeak, "sampled_mib"), anon), "MiB",
        minus(c.counter(kBare, "sampled_mib"), bareAnon), "the bare window", "", true);
    auto book = c.counter("BM_BookFrame/1080/1920", "median_ms");
    row("book open, drawn frame, 1080x1920", book, "ms", kFrameMs, "a 16.7 ms frame", "<= 8 ms", book && *book <= 8);
    auto garden = c.counter("BM_GardenFrame/1080/1920/iterations:300", "median_ms");
    auto g90 = c.counter("BM_GardenFrame/1080/1920/iterations:300", "p90_ms");
    auto g99 = c.counter("BM_GardenFrame/1080/1920/iterations:300", "p99_ms");
    row("garden, 60 plants, frame, 1080x1920", garden, "ms", kFrameMs, "a 16.7 ms frame", "<= 8 ms",
        garden && *garden <= 8);
    row("  p90", g90, "ms", kFrameMs, "a 16.7 ms frame", "", true);
    row("  p99", g99, "ms", kFrameMs, "a 16.7 ms frame", "<= 16 ms", g99 && *g99 <= 16);
    auto headless = c.counter("BM_HomeFrameAllocations/iterations:600", "per_steady_frame");
    row("heap allocations per steady frame, headless", headless, "", std::nullopt, "", "0", headless && *headless == 0);
    auto windowed = c.counter("BM_WindowFrameAllocations/iterations:600", "per_steady_frame");
    row("  in the window", windowed, "", std::nullopt, "", "0", windowed && *windowed == 0);
    auto presented = c.counter("BM_WindowFrameAllocations/iterations:600", "per_presented_frame");
    row("  a frame presented to the window", presented, "", std::nullopt, "", "", true);
    auto raw = c.counter("BM_RawSqliteUpsert/iterations:5000", "median_us");
    auto rawP99 = c.counter("BM_RawSqliteUpsert/iterations:5000", "p99_us");
    auto set = c.counter("BM_StoreSetInt/iterations:5000", "median_us");
    auto setP99 = c.counter("BM_StoreSetInt/iterations:5000", "p99_us");
    auto setMax = c.counter("BM_StoreSetInt/iterations:5000", "max_us");
    row("store set, median", set, "us", raw, "a raw SQLite upsert", "", true);
    row("store set, p99", setP99, "us", rawP99, "a raw SQLite upsert", "", true);
    row("store set, max", setMax, "us", std::nullopt, "", "", true);
    auto speed = c.counter("BM_HomeWaitSpeed/iterations:3", "x_real_time");
    auto autoGrew = c.counter("BM_HomeWaitSpeed/iterations:3", "auto_grow_on");
    row("scenario wait, home screen, auto-grow on", speed, "x real", std::nullopt, "", ">= 400 x",
        speed && *speed >= 400 && autoGrew && *autoGrew == 1);
    constexpr const char* kIdle = "BM_TimeServerAnswerWith200IdleConnections/iterations:5";
    auto answer = c.counter(kIdle, "answer_ms_longest");
    auto answered = c.counter(kIdle, "answered"), asked = c.counter(kIdle, "asked");
    row("time server answer, 200 idle connections", answer, "ms", std::nullopt, "", "< 1000 ms",
        answer && *answer < 1000 && answered && asked && *answered == *asked);
    // A hostile time server, at the game's own limits: the longest frame while it sends.
    const char* hostile[] = {"endless trailers", "endless 100 Continue", "garbage", "a 100 MB body",
                             "a slow drip"};
    for (int i = 0; i < int(std::size(hostile)); ++i) {
        const std::string name = "BM_LongestFrameAgainstAHostileServer/" + std::to_string(i) + "/iterations:1";
        auto us = c.counter(name, "longest_frame_us");
        auto ms = us ? std::optional<double>(*us / 1000) : std::nullopt;
        const std::string what = std::string("longest frame, hostile: ") + hostile[i];
        row(what.c_str(), ms, "ms", kFrameMs, "a 16.7 ms frame", "< 50 ms", ms && *ms < 50);
    }
    constexpr const char* kCurl = "BM_MemoryOfTheHttpClient/iterations:3";
    auto kib = [](std::optional<double> v) { return v ? std::optional<double>(*v / 1024) : std::nullopt; };
    row("libcurl in a process, resident", kib(c.counter(kCurl, "libcurl_resident_kib")), "MiB",
        kib(c.counter(kCurl, "bare_resident_kib")), "the same program bare", "", true);
    row("  of it private", kib(c.counter(kCurl, "libcurl_private_kib")), "MiB", std::nullopt, "", "", true);
    return 0;
}
