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
    // The library calls this with each batch of finished runs. The figures are copied first and
    // the same batch then goes on to the console reporter, so collecting changes nothing that is
    // printed.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // A run that ended in SkipWithError leaves no entry, so its row later says it was not
            // measured instead of showing a zero.
            if (r.error_occurred) continue;
            std::string name = r.run_name.str();
            // Repeated runs count by their median; single runs by themselves.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            // The run name leaves out the aggregate's own name, so single runs and their median
            // share one key. It does carry the arguments and settings such as /iterations:5, which
            // the lookups in main must spell exactly.
            Figure& f = figures[name];
            // A median always overwrites, while a single run writes only until a median has been
            // seen. Repetitions of 5, 6 and 9 leave 9 at first, then the median replaces it with
            // 6. With no aggregates the last run stands.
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
        // Set once the values come from a median; from then on single runs of that name are
        // ignored.
        bool median = false;
    };
    std::map<std::string, Figure> figures;

    std::optional<double> time(const std::string& name) const {
        auto it = figures.find(name);
        if (it == figures.end()) return std::nullopt;
        return it->second.time;
    }
    // Empty when the benchmark did not run, failed, or never set this counter. It uses find
    // because indexing the map would add an entry, which a const method cannot do.
    std::optional<double> counter(const std::string& name, const std::string& c) const {
        auto it = figures.find(name);
        if (it == figures.end()) return std::nullopt;
        auto ct = it->second.counters.find(c);
        if (ct == it->second.counters.end()) return std::nullopt;
        return ct->second;
    }
};

// Prints one line of the table. The goal is only text: the caller works out met itself, and the
// two must be kept in step. An empty goal prints no verdict whatever met says, but the pointer
// must not be null, since its first character is read. An empty figure ends the line early and met
// is ignored.
void row(const char* what, std::optional<double> figure, const char* unit, std::optional<double> yardstick,
         const char* against, const char* goal, bool met) {
    if (!figure) {
        std::printf("%-44s not measured in this run               goal %s\n", what, goal);
        return;
    }
    // A figure shown for what it tells, with no goal of its own, is neither met nor not.
    const char* verdict = !*goal ? "" : met ? "met" : "NOT MET";
    // The ratio needs a yardstick above zero to divide by. Without one, a blank field of 31
    // characters stands in for the ratio, the " x " and the 22-wide name (6 + 3 + 22), so the goal
    // column stays aligned.
    if (yardstick && *yardstick > 0)
        std::printf("%-44s %9.2f %-6s %6.2f x %-22s goal %-12s %s\n", what, *figure, unit, *figure / *yardstick,
                    against, goal, verdict);
    else
        std::printf("%-44s %9.2f %-6s %-31s goal %-12s %s\n", what, *figure, unit, "", goal, verdict);
}

}  // namespace

int main(int argc, char** argv) {
    fh::setTracing(false);
    // Removes the flags the library knows from argv, so whatever the next check still finds is a
    // mistyped or foreign argument, and the program stops before running anything.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collect c;
    benchmark::RunSpecifiedBenchmarks(&c);
    benchmark::Shutdown();

    // About 16.67 ms, the yardstick for the frame rows: a frame of 8 ms shows as 0.48 x.
    constexpr double kFrameMs = 1000.0 / 60;
    std::printf("\nFigures against their goals (yardsticks measured in this run):\n");
    // The suffixes come from how the benchmark is registered: a fixed iteration count and real
    // time. Changing either there renames the run, and its row here then reads as not measured
    // until this string follows.
    auto rest = c.counter("BM_RestCpuHome/iterations:1/real_time", "cpu_percent");
    auto redraw = c.counter("BM_RestCpuBareLoop/iterations:1/real_time", "cpu_percent");
    // Presence is tested before the value is read, here and in the goals below, because reading an
    // empty optional is undefined.
    row("CPU at rest, home screen, real window", rest, "%core", redraw, "a bare redraw loop", "<= 2 %", rest && *rest <= 2);
    auto autoGrow = c.counter("BM_AutoGrowCpu/iterations:1/real_time", "cpu_percent");
    row("CPU, auto-grow and boost on, 5 min, window", autoGrow, "%core", redraw, "a bare redraw loop", "<= 3 %",
        autoGrow && *autoGrow <= 3);
    auto inProcess = c.counter("BM_AutoGrowFrame/iterations:1800", "cpu_percent_at_60");
    row("  its frames in process, at 60 a second", inProcess, "%core", redraw, "a bare redraw loop", "", true);
    row("  of them changing the picture", c.counter("BM_AutoGrowFrame/iterations:1800", "changed_fraction"), "", std::nullopt,
        "", "", true);
    row("  a changing frame, median", c.counter("BM_AutoGrowFrame/iterations:1800", "changed_median_ms"), "ms", kFrameMs,
        "a 16.7 ms frame", "", true);
    row("  p90 of all its frames", c.counter("BM_AutoGrowFrame/iterations:1800", "p90_ms"), "ms", kFrameMs,
        "a 16.7 ms frame", "", true);
    auto gardenCpu = c.counter("BM_GardenRestCpu/iterations:1/real_time", "cpu_percent");
    row("CPU, garden of 60 placed plants, window", gardenCpu, "%core", redraw, "a bare redraw loop", "<= 3 %",
        gardenCpu && *gardenCpu <= 3);
    // The 30 is the number of rounds passed to the benchmark. Its counters are set together after
    // the last round, so bare, warm and cold are either all present or all absent.
    const char* startup = "BM_StartupFirstFrame/30/iterations:1/real_time";
    auto bare = c.counter(startup, "bare_ms");
    auto warm = c.counter(startup, "warm_ms");
    auto cold = c.counter(startup, "cold_ms");
    // The limit moves with the machine: if the bare window takes 100 ms, the game may take up to
    // 130 ms.
    row("start to first frame, warm sprite cache", warm, "ms", bare, "the bare window", "<= 1.3 x",
        warm && bare && *warm <= 1.3 * *bare);
    row("start to first frame, empty sprite cache", cold, "ms", bare, "the bare window", "<= 1.6 x",
        cold && bare && *cold <= 1.6 * *bare);
    constexpr const char* kRasters = "BM_WarmPlayRasters/iterations:1";
    auto fromSvg = c.counter(kRasters, "warm_from_svg");
    // Comparing doubles for equality is sound here, as the counter holds a small whole count.
    row("warm cache, play: rasterised from SVG", fromSvg, "", std::nullopt, "", "0", fromSvg && *fromSvg == 0);
    row("  of the rasters it drew", c.counter(kRasters, "warm_rasters"), "", std::nullopt, "", "", true);
    row("  cache files after run 1", c.counter(kRasters, "files_1"), "", std::nullopt, "", "", true);
    // All three runs share one cache directory, so equal counts mean the later runs left no extra
    // files. The ratio then reads 1.00.
    auto files3 = c.counter(kRasters, "files_3");
    row("  after run 3 of the same play", files3, "", c.counter(kRasters, "files_1"), "run 1", "same",
        files3 && c.counter(kRasters, "files_1") && *files3 == *c.counter(kRasters, "files_1"));
    // The garden's map around the camera: from its SVG, and from its tiles on disk.
    for (const char* size : {"540/960", "1080/1920"}) {
        // The last argument picks the benchmark's mode: 0 starts from an empty cache, 1 reads
        // tiles back, 2 uses no disk.
        const std::string made = std::string("BM_GardenMapPart/") + size + "/0/iterations:5";
        const std::string fromTiles = std::string("BM_GardenMapPart/") + size + "/1/iterations:5";
        const std::string noDisk = std::string("BM_GardenMapPart/") + size + "/2/iterations:5";
        // Only the first character tells the two sizes apart, so another size added to the loop
        // would need its own label.
        const std::string what = std::string("  garden map part, ") + (size[0] == '5' ? "540x960" : "1080x1920");
        // Against the run with no disk, the ratio shows what keeping tiles adds. The next row
        // divides by this figure instead, so below 1 there means that reading tiles beats making
        // them.
        row((what + ", from SVG").c_str(), c.counter(made, "median_ms"), "ms", c.counter(noDisk, "median_ms"),
            "made with no disk", "", true);
        row((what + ", from disk").c_str(), c.counter(fromTiles, "median_ms"), "ms", c.counter(made, "median_ms"),
            "from SVG", "", true);
    }
    // Memory over a minute of play, against the bare window of the same size.
    for (int scale : {1, 2}) {
        const std::string play = "BM_PlayPeakMemory/" + std::to_string(scale) + "/iterations:1/real_time";
        const std::string bareWin = "BM_BareWindowPeakMemory/" + std::to_string(scale) + "/iterations:1/real_time";
        const bool phone = scale == 2;
        std::printf("%s\n", phone ? "memory at 1080x1920:" : "memory in the default window (540x960):");
        auto peak = c.counter(play, "peak_mib"), barePeak = c.counter(bareWin, "peak_mib");
        row("  peak resident, a minute of play", peak, "MiB", barePeak, "the bare window", "<= 4 x",
            peak && barePeak && *peak <= 4 * *barePeak);
        row("  fullest moment, resident", c.counter(play, "sampled_mib"), "MiB", c.counter(bareWin, "sampled_mib"),
            "the bare window", "", true);
        row("  fullest moment, proportional", c.counter(play, "proportional_mib"), "MiB",
            c.counter(bareWin, "proportional_mib"), "the bare window", "", true);
        auto anon = c.counter(play, "anonymous_mib");
        // Only the phone size has a goal. For the default window the goal is empty and met is
        // true, so no verdict is printed.
        row("  fullest moment, private (anonymous)", anon, "MiB", c.counter(bareWin, "anonymous_mib"), "the bare window",
            phone ? "<= 16 MiB" : "", !phone || (anon && *anon <= 16));
    }
    const char* panels[] = {"book", "collect", "draw", "shop", "upgrades", "daily", "roulette"};
    // The index is the benchmark's argument, so the names above must keep the order of kPanels in
    // render_bench.cpp, and the count must match its range of 0 to 6.
    for (int k = 0; k < 7; ++k) {
        const std::string name = std::string("BM_PanelFrame/") + std::to_string(k) + "/iterations:60";
        auto ms = c.counter(name, "median_ms");
        const std::string what = std::string(panels[k]) + ", drawn frame, 1080x1920";
        row(what.c_str(), ms, "ms", kFrameMs, "a 16.7 ms frame", "<= 8 ms", ms && *ms <= 8);
    }
    auto garden = c.counter("BM_GardenFrame/1080/1920/iterations:300", "median_ms");
    auto g90 = c.counter("BM_GardenFrame/1080/1920/iterations:300", "p90_ms");
    // Of 300 sorted frames this is the one at index 297, so two frames may be slower still without
    // failing the goal.
    auto g99 = c.counter("BM_GardenFrame/1080/1920/iterations:300", "p99_ms");
    row("garden of 60 saved plants, frame, 1080x1920", garden, "ms", kFrameMs, "a 16.7 ms frame", "<= 8 ms",
        garden && *garden <= 8);
    row("  p90", g90, "ms", kFrameMs, "a 16.7 ms frame", "", true);
    row("  p99", g99, "ms", kFrameMs, "a 16.7 ms frame", "<= 16 ms", g99 && *g99 <= 16);
    // This benchmark invalidates the renderer before each render, so unchanged frames cannot bring
    // the median down as they can in the rows above.
    auto gDrawn = c.counter("BM_GardenDrawnFrame/1080/1920/iterations:120", "median_ms");
    row("  drawn whole every frame", gDrawn, "ms", kFrameMs, "a 16.7 ms frame", "<= 8 ms", gDrawn && *gDrawn <= 8);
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
    // Median is set against median and p99 against p99, so each ratio compares like with like.
    row("store set, median", set, "us", raw, "a raw SQLite upsert", "", true);
    row("store set, p99", setP99, "us", rawP99, "a raw SQLite upsert", "", true);
    row("store set, max", setMax, "us", std::nullopt, "", "", true);
    auto speed = c.counter("BM_HomeWaitSpeed/iterations:3", "x_real_time");
    auto autoGrew = c.counter("BM_HomeWaitSpeed/iterations:3", "auto_grow_on");
    // Speed alone does not meet the goal: auto_grow_on must also be 1, or the wait was not
    // measured in the state the row names.
    row("scenario wait, home screen, auto-grow on", speed, "x real", std::nullopt, "", ">= 600 x",
        speed && *speed >= 600 && autoGrew && *autoGrew == 1);
    constexpr const char* kIdle = "BM_TimeServerAnswerWith200IdleConnections/iterations:5";
    auto answer = c.counter(kIdle, "answer_ms_longest");
    auto answered = c.counter(kIdle, "answered"), asked = c.counter(kIdle, "asked");
    // The longest answer counts only if every request got one. Four answers out of five, however
    // quick, are NOT MET.
    row("time server answer, 200 idle connections", answer, "ms", std::nullopt, "", "< 1000 ms",
        answer && *answer < 1000 && answered && asked && *answered == *asked);
    // A hostile time server, at the game's own limits: the longest frame while it sends.
    const char* hostile[] = {"endless trailers", "endless 100 Continue", "garbage", "a 100 MB body",
                             "a slow drip"};
    // The index picks both the benchmark's argument and the label, so the labels must stay in the
    // order of the cases there.
    for (int i = 0; i < int(std::size(hostile)); ++i) {
        const std::string name = "BM_LongestFrameAgainstAHostileServer/" + std::to_string(i) + "/iterations:1";
        auto us = c.counter(name, "longest_frame_us");
        // Microseconds become milliseconds, 12500 giving 12.5, and an empty figure stays empty so
        // the row can say so.
        auto ms = us ? std::optional<double>(*us / 1000) : std::nullopt;
        const std::string what = std::string("longest frame, hostile: ") + hostile[i];
        row(what.c_str(), ms, "ms", kFrameMs, "a 16.7 ms frame", "< 50 ms", ms && *ms < 50);
    }
    constexpr const char* kCurl = "BM_MemoryOfTheHttpClient/iterations:3";
    // Turns KiB into MiB, 3072 giving 3, and passes an empty value through.
    auto kib = [](std::optional<double> v) { return v ? std::optional<double>(*v / 1024) : std::nullopt; };
    row("libcurl in a process, resident", kib(c.counter(kCurl, "libcurl_resident_kib")), "MiB",
        kib(c.counter(kCurl, "bare_resident_kib")), "the same program bare", "", true);
    row("  of it private", kib(c.counter(kCurl, "libcurl_private_kib")), "MiB", std::nullopt, "", "", true);
    // Missed goals are only printed and do not change the exit status.
    return 0;
}
