// The game in a real window, as a player has it: the CPU it uses at rest on the home
// screen against a bare loop that redraws every frame, its peak memory over a minute
// of play against the bare window, and the heap allocations of a steady frame in a
// window. Needs a display (make bench runs under Xvfb when DISPLAY is unset).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "alloc_count.h"
#include "home_options.h"
#include "fern_hollow.h"
#include "garden/drag_and_drop.h"
#include "garden/tile_save_position.h"
#include "launch.h"
#include "platform/app.h"
#include "platform/renderer.h"
#include "platform/services.h"

namespace {

using namespace std::chrono_literals;
using fh::bench::cpuSeconds;
using fh::bench::launch;
using fh::bench::peakResidentKiB;
using fh::bench::residentKiB;
using fh::bench::spawn;
using fh::bench::waitFor;

std::filesystem::path freshDir(const char* what) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("fernhollow-bench-") + what + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A saved game whose first day's reward is claimed, so that the window opens on the
// home screen with no panel over it; `more`: scenario lines after.
bool claimedGame(const std::filesystem::path& dir, const std::string& more = "") {
    std::ofstream(dir / "claim.txt") << "wait 2.1\npress DailyRewardCtrl.RewardBtn\n"
                                        "press /Canvas/DailyRewardPanel/Card/OK\npress DailyRewardCtrl.CloseBtn\n"
                                     << more;
    return launch(FH_BINARY, {"--headless", "--data-dir", (dir / "data").string(), "--seed", "1", "--script",
                              (dir / "claim.txt").string()}) == 0;
}

struct WindowGame {
    pid_t pid = -1;
    std::string window;  // its X window, for taps

    int scale = 1;  // the window's size over 540 x 960

    explicit WindowGame(const std::filesystem::path& dir, int windowScale = 1) : scale(windowScale) {
        std::vector<std::string> args{"--data-dir", (dir / "data").string(), "--seed", "1"};
        if (scale != 1) args.insert(args.end(), {"--size", std::to_string(540 * scale) + "x" + std::to_string(960 * scale)});
        pid = spawn(FH_BINARY, args, {"SDL_AUDIODRIVER=dummy", "FERNHOLLOW_CACHE_DIR=" + (dir / "rasters").string()});
        if (pid <= 0) return;
        std::string search = "xdotool search --sync --all --pid " + std::to_string(pid) + " --name 'Fern Hollow'";
        if (FILE* p = ::popen(search.c_str(), "r")) {
            char line[64] = {};
            if (std::fgets(line, sizeof line, p)) window = line;
            ::pclose(p);
        }
        while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
    }
    // Whether the whole window lies on the display: a tap on a part beyond its edge
    // reaches nothing (a 1080 x 1920 window on a 1280 x 1024 display loses its tabs).
    bool onTheDisplay() const {
        auto lines = [](const std::string& command) {
            std::vector<std::string> out;
            if (FILE* p = ::popen(command.c_str(), "r")) {
                char line[128];
                while (std::fgets(line, sizeof line, p)) out.emplace_back(line);
                ::pclose(p);
            }
            return out;
        };
        long x = -1, y = -1, w = 0, h = 0, width = 0, height = 0;
        for (const std::string& line : lines("xdotool getwindowgeometry --shell " + window)) {
            std::sscanf(line.c_str(), "X=%ld", &x);
            std::sscanf(line.c_str(), "Y=%ld", &y);
            std::sscanf(line.c_str(), "WIDTH=%ld", &w);
            std::sscanf(line.c_str(), "HEIGHT=%ld", &h);
        }
        std::vector<std::string> display = lines("xdotool getdisplaygeometry");
        if (display.empty() || std::sscanf(display[0].c_str(), "%ld %ld", &width, &height) != 2) return false;
        return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height;
    }
    // Closes it as a desktop closes a program; its exit status.
    int close() {
        if (pid <= 0) return -1;
        ::kill(pid, SIGTERM);
        int status = waitFor(pid);
        pid = -1;
        return status;
    }
    ~WindowGame() { close(); }

    // At a place of the 540 x 960 window.
    void tap(int x, int y) const {
        launch("xdotool", {"mousemove", "--window", window, std::to_string(x * scale), std::to_string(y * scale), "click", "1"});
    }
};

double percentOfACore(pid_t pid, std::chrono::duration<double> over) {
    double before = cpuSeconds(pid);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(over);
    double after = cpuSeconds(pid);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return before < 0 || after < 0 ? -1 : 100 * (after - before) / wall;
}

constexpr auto kRest = 30s;
// The daily panel's close button in the 540 x 960 window: the panel opens at every start.
constexpr int kDailyClose[2] = {474, 214};

// The store as the game has it, counting its sets: the frames that write (a timer's
// save once a second) are told apart from the steady ones.
class CountingStore : public fh::PrefsStore {
public:
    explicit CountingStore(fh::PrefsStore& real) : real_(real) {}
    std::optional<fh::StoredValue> stored(const std::string& key) override { return real_.stored(key); }
    int getInt(const std::string& key, int def) override { return real_.getInt(key, def); }
    float getFloat(const std::string& key, float def) override { return real_.getFloat(key, def); }
    std::string getString(const std::string& key, const std::string& def) override { return real_.getString(key, def); }
    bool hasKey(const std::string& key) override { return real_.hasKey(key); }
    void setInt(const std::string& key, int value) override {
        ++sets;
        real_.setInt(key, value);
    }
    void setFloat(const std::string& key, float value) override {
        ++sets;
        real_.setFloat(key, value);
    }
    void setString(const std::string& key, const std::string& value) override {
        ++sets;
        real_.setString(key, value);
    }
    void batch(const std::function<void()>& work) override { real_.batch(work); }
    std::size_t sets = 0;

private:
    fh::PrefsStore& real_;
};

// The game in its window on a saved game whose first day's reward is claimed, its
// daily panel closed (the panel opens at every start), for `play`; then closed.
void inTheWindow(benchmark::State& state, const char* what, const std::function<void(WindowGame&)>& play,
                 const std::string& more = "", int scale = 1,
                 const std::function<bool(const std::filesystem::path&)>& prepare = {}) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no DISPLAY");
    auto dir = freshDir(what);
    if (!claimedGame(dir, more)) return state.SkipWithError("cannot prepare the saved game");
    if (prepare && !prepare(dir)) return state.SkipWithError("cannot prepare the saved game");
    for (auto _ : state) {
        WindowGame game(dir, scale);
        if (game.window.empty()) return state.SkipWithError("the game's window did not open");
        std::this_thread::sleep_for(3s);
        game.tap(kDailyClose[0], kDailyClose[1]);
        play(game);
        if (game.close() != 0) state.SkipWithError("the game did not close cleanly");
    }
    std::filesystem::remove_all(dir);
}

// The game left on its home screen, once it has settled.
void BM_RestCpuHome(benchmark::State& state) {
    inTheWindow(state, "rest", [&](WindowGame& game) {
        std::this_thread::sleep_for(5s);
        state.counters["cpu_percent"] = percentOfACore(game.pid, kRest);
    });
}
BENCHMARK(BM_RestCpuHome)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Places in the 540 x 960 window: the auto-grow switch, the speed boost, the garden tab.
constexpr int kAuto[2] = {82, 801}, kBoost[2] = {65, 330}, kGardenTab[2] = {162, 915};

// Auto-grow on with the speed boost bought again as each one ends, for five minutes:
// the pot tapped twice a second, drops falling, the STOP icon turning, and from the
// first new plant its popup's rays over it all.
void BM_AutoGrowCpu(benchmark::State& state) {
    inTheWindow(
        state, "autogrow",
        [&](WindowGame& game) {
            std::this_thread::sleep_for(1s);
            game.tap(kAuto[0], kAuto[1]);
            game.tap(kBoost[0], kBoost[1]);
            std::this_thread::sleep_for(2s);
            double before = cpuSeconds(game.pid);
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 30; ++i) {  // 30 boosts of ten seconds
                std::this_thread::sleep_for(10s);
                game.tap(kBoost[0], kBoost[1]);
            }
            double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.counters["cpu_percent"] = 100 * (cpuSeconds(game.pid) - before) / wall;
        },
        "set pref TutoCheck_Fernhollow int 1\nset pref maxenergyFernhollow int 1000000\n"
        "set pref currentenergyFernhollow int 1000000\nset pref DiaCount_Fernhollow int 100000\n");
}
BENCHMARK(BM_AutoGrowCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A saved garden of 60 plants, each set on a tile of its own, opened and left alone.
bool gardenOf60(const std::filesystem::path& dir) {
    fh::AppOptions o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.seed = 1;
    fh::App app(fh::fernHollow(), o);
    app.start();
    for (int i = 0; i < 150; ++i) app.step();
    const char* kinds[] = {"F", "L", "C"};
    for (int i = 0; i < 60; ++i) {
        fh::DragAndDrop::Instance()->tileSavePosition->NewPlantsInstantiate(i % (i < 50 ? 20 : 10), kinds[std::min(2, i / 20)]);
        for (int f = 0; f < 15; ++f) app.step();  // saved, its tile taken
    }
    return true;
}

void BM_GardenRestCpu(benchmark::State& state) {
    inTheWindow(
        state, "garden",
        [&](WindowGame& game) {
            std::this_thread::sleep_for(1s);
            game.tap(kGardenTab[0], kGardenTab[1]);
            std::this_thread::sleep_for(5s);
            state.counters["cpu_percent"] = percentOfACore(game.pid, kRest);
        },
        "", 1, gardenOf60);
}
BENCHMARK(BM_GardenRestCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The yardstick: a bare window redrawn and presented every frame.
void BM_RestCpuBareLoop(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no DISPLAY");
    for (auto _ : state) {
        pid_t pid = spawn(FH_BARE_WINDOW, {"--loop", "15"});
        std::this_thread::sleep_for(2s);
        state.counters["cpu_percent"] = percentOfACore(pid, 10s);
        if (waitFor(pid) != 0) state.SkipWithError("the bare loop failed");
    }
}
BENCHMARK(BM_RestCpuBareLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A minute of play in the default window: the pot tapped, the garden visited, every
// panel of the tabs opened and closed again. The memory is read every 50 ms, so that
// the fullest moment is one the play really had (a popup's turning rays, a panel's
// first frame), not whichever moment came between two rounds.
void BM_PlayPeakMemory(benchmark::State& state) {
    const int scale = int(state.range(0));
    inTheWindow(state, "play", [&](WindowGame& game) {
        if (!game.onTheDisplay()) return state.SkipWithError("the window does not fit on the display: taps would be lost");
        // Places in the 540 x 960 window: the pot, the tabs along the bottom, and each
        // tab's panel with the place of its close button (the shop's card is shorter).
        constexpr int kPot[2] = {270, 603};
        constexpr int kTabY = 915, kHome = 54, kGarden = 162;
        struct Panel {
            int tab, closeX, closeY;
        };
        constexpr Panel kPanels[] = {{270, 472, 176}, {378, 472, 176}, {486, 474, 328}};  // collection, draw, shop
        auto end = std::chrono::steady_clock::now() + 60s;
        long peak = 0;
        fh::bench::Resident most;
        auto sample = [&] {
            fh::bench::Resident now = residentKiB(game.pid);
            if (now.total > most.total) most = now;
        };
        // Waits as the player does, reading the memory meanwhile.
        auto pause = [&](std::chrono::milliseconds wait) {
            const auto until = std::chrono::steady_clock::now() + wait;
            do {
                sample();
                std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                    50ms, std::max<std::chrono::steady_clock::duration>(0ms, until - std::chrono::steady_clock::now())));
            } while (std::chrono::steady_clock::now() < until);
        };
        while (std::chrono::steady_clock::now() < end) {
            for (int i = 0; i < 8; ++i) {
                game.tap(kPot[0], kPot[1]);
                sample();
            }
            game.tap(kGarden, kTabY);
            pause(1500ms);
            game.tap(kHome, kTabY);
            for (const Panel& panel : kPanels) {
                pause(500ms);
                game.tap(panel.tab, kTabY);
                pause(1500ms);
                game.tap(panel.closeX, panel.closeY);
            }
            peak = std::max(peak, peakResidentKiB(game.pid));
        }
        state.counters["peak_mib"] = double(peak) / 1024;
        // What the fullest moment seen held, by kind.
        state.counters["sampled_mib"] = double(most.total) / 1024;
        state.counters["anonymous_mib"] = double(most.anonymous) / 1024;
        state.counters["proportional_mib"] = double(most.proportional) / 1024;
    }, "", scale);
}
// In the default window, and at 1080 x 1920.
BENCHMARK(BM_PlayPeakMemory)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Read from the running window: a child's own peak as wait4() tells it would count the
// benchmark's memory too, which the child shares until it starts its program.
void BM_BareWindowPeakMemory(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no DISPLAY");
    const int scale = int(state.range(0));
    long peak = 0;
    fh::bench::Resident most;
    for (auto _ : state) {
        pid_t pid = spawn(FH_BARE_WINDOW, {"--size", std::to_string(540 * scale) + "x" + std::to_string(960 * scale), "--loop", "2"});
        std::this_thread::sleep_for(1500ms);
        peak = peakResidentKiB(pid);
        most = residentKiB(pid);
        if (waitFor(pid) != 0 || peak <= 0) state.SkipWithError("the bare window failed");
    }
    state.counters["peak_mib"] = double(peak) / 1024;
    state.counters["sampled_mib"] = double(most.total) / 1024;
    state.counters["anonymous_mib"] = double(most.anonymous) / 1024;
    state.counters["proportional_mib"] = double(most.proportional) / 1024;
}
BENCHMARK(BM_BareWindowPeakMemory)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();


// Steady frames of the home screen drawn by `renderer`, as a window's loop makes them:
// its events read (in a window), a frame stepped, drawn when it changed. Every heap
// allocation of the frame's thread counts, SDL's and the window system's too.
void countSteadyFrames(benchmark::State& state, fh::App& app, fh::Renderer& renderer, bool window) {
    fh::Engine& e = app.engine();
    e.services().renderer = &renderer;
    e.setRenderEveryFrame(true);
    CountingStore store(*e.services().prefs);
    fh::PrefsStore* real = e.services().prefs;
    e.services().prefs = &store;
    auto frame = [&] {
        SDL_Event ev;
        while (window && SDL_PollEvent(&ev)) {
        }
        app.step();
    };
    for (int i = 0; i < 400; ++i) frame();  // past the loading screen and the first rasters
    // A steady frame shows what the last one showed and keeps nothing: a countdown's
    // tick draws a new text, a timer's save writes to the file, and those frames are
    // counted apart.
    std::size_t steady = 0, steadyFrames = 0, other = 0, otherFrames = 0;
    for (auto _ : state) {
        std::size_t setsBefore = store.sets;
        std::size_t n = fh::bench::countAllocations(frame);
        bool kept = e.presentedLastFrame() || store.sets != setsBefore;
        (kept ? other : steady) += n;
        ++(kept ? otherFrames : steadyFrames);
    }
    state.counters["per_steady_frame"] = steadyFrames ? double(steady) / double(steadyFrames) : -1;
    state.counters["steady_frames"] = double(steadyFrames);
    state.counters["per_other_frame"] = otherFrames ? double(other) / double(otherFrames) : 0;
    state.counters["other_frames"] = double(otherFrames);
    // The same frames drawn and presented whatever changed.
    std::size_t presented = 0, presentedFrames = 0;
    for (int i = 0; i < 120; ++i) {
        renderer.invalidate();
        std::size_t setsBefore = store.sets;
        std::size_t n = fh::bench::countAllocations(frame);
        if (store.sets != setsBefore) continue;
        presented += n;
        ++presentedFrames;
    }
    state.counters["per_presented_frame"] = presentedFrames ? double(presented) / double(presentedFrames) : -1;
    e.services().renderer = nullptr;
    e.services().prefs = real;
}

void BM_HomeFrameAllocations(benchmark::State& state) {
    if (!fh::bench::allocationsCounted()) return state.SkipWithError("allocations are not counted in this build");
    auto dir = freshDir("headless-frame");
    {
        fh::App app(fh::fernHollow(), fh::bench::headlessHome(dir / "data"));
        app.start();
        auto renderer = fh::makeOffscreenRenderer(540, 960, app.engine().services().resources, fh::fernHollow().fonts);
        countSteadyFrames(state, app, *renderer, false);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HomeFrameAllocations)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_WindowFrameAllocations(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no DISPLAY");
    if (!fh::bench::allocationsCounted()) return state.SkipWithError("allocations are not counted in this build");
    auto dir = freshDir("window-frame");
    {
        fh::App app(fh::fernHollow(), fh::bench::headlessHome(dir / "data"));
        app.start();
        // Opened as the game opens its window.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
        if (!window) return state.SkipWithError("no window");
        if (auto renderer = fh::makeWindowRenderer(window, app.engine().services().resources, fh::fernHollow().fonts, ""))
            countSteadyFrames(state, app, *renderer, true);
        else
            state.SkipWithError("no renderer for the window");
        SDL_DestroyWindow(window);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowFrameAllocations)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
