#include "platform/app.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/app_loop.h"
#include "platform/audio_sdl.h"
#include "platform/command_line.h"
#include "platform/compose_table.h"
#include "platform/fields.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/prefs_sqlite.h"
#include "platform/store_backup.h"
#include "platform/store_log.h"
#include "platform/store_restored.h"
#include "platform/store_write_back.h"
#include "platform/registry.h"
#include "platform/render/raster_ahead.h"
#include "platform/render/raster_store.h"
#include "platform/renderer.h"
#include "platform/scenario.h"
#include "platform/scenario_monkey.h"
#include "platform/system_bridge_sdl.h"
#include "platform/turn_events.h"
#include "platform/window_place.h"

namespace fh {

namespace {
// Rasters and textures are large and short-lived while a screen first shows: each goes
// back to the system when freed, rather than raising the allocator's threshold and
// staying in the heap, and the raster threads share a few heaps rather than one each.
void keepHeapSmall() {
#ifdef __GLIBC__
    // Setting the threshold by hand is also what stops glibc from adjusting it as large blocks are
    // freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
}

// Sprite rasters kept between launches. Headless runs (tests, tools) keep them only
// where the identity's cache variable names a folder, never in the player's own cache.
std::string headlessRasterCache(const AppIdentity& identity) {
    // An unset variable and an empty one both give an empty path, which usage() reports as no
    // cache.
    const char* dir = std::getenv(identity.envVar("CACHE_DIR").c_str());
    return dir && *dir ? dir : "";
}

std::string rasterCache(const AppIdentity& identity, const AppOptions& options) {
    return options.headless ? headlessRasterCache(identity)
                            : render::RasterStore::defaultDir(identity.envVar("CACHE_DIR"), identity.name);
}

std::string dataFolder(const AppIdentity& identity, const AppOptions& options) {
    return options.dataDir.empty() ? defaultDataDir(identity.name) : options.dataDir;
}

// The window's place lies beside the saved game, so a run with its own --data-dir also has its own
// window place.
std::string windowPlaceFile(const std::string& dataDir) { return dataDir + "/window.json"; }

// The codes of the game's languages joined by `between`, or their names.
std::string languageList(const std::vector<Language>& languages, const std::string& between, bool names = false) {
    std::string out;
    for (const Language& l : languages) out += (out.empty() ? "" : between) + (names ? l.name : l.code);
    return out;
}

// The options of the game's command line, writing into `o`; --lang takes the codes of
// the game's `languages`.
std::vector<CommandOption> optionTable(AppOptions& o, const std::vector<Language>& languages) {
    using Apply = std::function<std::string(const std::string&)>;
    auto text = [](std::string& out) -> Apply {
        return [&out](const std::string& v) {
            out = v;
            return std::string();
        };
    };
    auto flag = [](bool& out) -> Apply {
        return [&out](const std::string&) {
            out = true;
            return std::string();
        };
    };
    auto wholeNumber = [](const std::string& v, long long least, long long most, long long& n) {
        return parseWholeNumber(v, n) && n >= least && n <= most;
    };
    auto count = [wholeNumber](int& out) -> Apply {
        return [&out, wholeNumber](const std::string& v) {
            long long n = 0;
            if (!wholeNumber(v, 0, INT_MAX, n)) return std::string("takes a count, 0 or more");
            out = int(n);
            return std::string();
        };
    };
    return {
        {"--data-dir", "DIR", "keep the saved game in DIR", text(o.dataDir)},
        {"--lang", languageList(languages, "|"), "play in " + languageList(languages, " or ", true) + " (else the system language)",
         [&o, &languages](const std::string& v) {
             for (const Language& l : languages)
                 if (l.code == v) {
                     o.language = v;
                     return std::string();
                 }
             return "takes " + languageList(languages, " or ");
         }},
        {"--time-server", "URL", "the daily reward's time server: local, or an http(s) address",
         [&o](const std::string& v) {
             if (v != "local" && v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
                 return std::string("takes local or an http:// or https:// address");
             o.timeServer = v;
             return std::string();
         }},
        {"--ads", "MODE[,MODE]", "what the simulated ad videos do (both, or the primary and the second network): play, earn, skip, fail or none",
         [&o](const std::string& v) {
             AdScript unused;
             const auto comma = v.find(',');
             bool ok = comma == std::string::npos ? parseAdScript(v, unused)
                                                  : parseAdScript(v.substr(0, comma), unused) && parseAdScript(v.substr(comma + 1), unused);
             if (!ok) return std::string("takes play, earn, skip, fail or none, or two of them joined by a comma");
             o.ads = v;
             return std::string();
         }},
        {"--seed", "N", "seed the random draws, so a run replays the same",
         [&o, wholeNumber](const std::string& v) {
             long long n = 0;
             if (!wholeNumber(v, 0, LLONG_MAX, n)) return std::string("takes a whole number, 0 or more");
             o.seed = std::uint64_t(n);
             return std::string();
         }},
        {"--size", "WxH", "the window's size (else its last one), or a headless run's screen (1080x1920)",
         [&o, wholeNumber](const std::string& v) {
             const auto x = v.find('x');
             long long w = 0, h = 0;
             if (x == std::string::npos || !wholeNumber(v.substr(0, x), 16, 8192, w) ||
                 !wholeNumber(v.substr(x + 1), 16, 8192, h))
                 return std::string("takes WxH from 16 to 8192, for example 1080x1920");
             o.width = int(w);
             o.height = int(h);
             o.sizeGiven = true;
             return std::string();
         }},
        {"--headless", "", "run with no window: scripts, screenshots, tests", flag(o.headless)},
        {"--script", "FILE", "drive a headless run from a scenario script", text(o.script)},
        {"--frames", "N", "run N frames (after the script, if any), then end", count(o.frames)},
        {"--monkey", "N", "make N random actions a player could make (with --seed, replayable)", count(o.monkey)},
        {"--monkey-log", "FILE", "write the monkey's actions to FILE as a scenario script, as they are made",
         text(o.monkeyLog)},
        {"--screenshot", "FILE.png", "save the last frame as a PNG", text(o.screenshot)},
        {"--resources", "DIR", "read the game's resources from DIR", text(o.resources)},
        {"--components", "", "list the components scene files may use, then exit", flag(o.listComponents)},
        {"--help", "", "print this help, then exit", flag(o.help)},
        {"--version", "", "print the version, then exit", flag(o.version)},
    };
}
}  // namespace

// Builds the variable's name from the program's: letters and digits in upper case, other
// characters as underscores. A name of my-game2 with CACHE_DIR gives MY_GAME2_CACHE_DIR.
std::string AppIdentity::envVar(const char* what) const {
    std::string var;
    for (char c : name) {
        // The character functions are undefined for negative values, which a plain char may hold.
        const auto u = static_cast<unsigned char>(c);
        var += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_';
    }
    return var + "_" + what;
}

std::optional<AppOptions> parseOptions(const AppIdentity& identity, int argc, char** argv, std::string& error) {
    AppOptions o;
    if (argc > 0 && argv[0]) o.program = argv[0];
    error = parseCommandLine(optionTable(o, identity.languages), argc, argv);
    if (!error.empty()) return std::nullopt;
    return o;
}

std::string programFolder(const std::string& argv0) {
    // SDL allocates this string, so it is copied and then given back with SDL_free().
    if (char* base = SDL_GetBasePath()) {
        std::string dir = base;
        SDL_free(base);
        return dir;
    }
    // A bare name was found through PATH and says nothing about a folder. With a slash the folder
    // part is used: build/game gives build.
    if (argv0.find('/') == std::string::npos) return "";
    return std::filesystem::path(argv0).parent_path().string();
}

std::string resourcesFolder(const AppIdentity& identity, const AppOptions& options) {
    // A folder given on the command line is taken as it stands, with no search for another.
    if (!options.resources.empty()) return options.resources;
    return Resources::locateDefault(programFolder(options.program), identity.envVar("RESOURCES"), identity.name);
}

// How the locale picks the language: each other language by its code, else the first.
std::string localeRow(const std::vector<Language>& languages) {
    std::string out = "the language without --lang: ";
    for (std::size_t i = 1; i < languages.size(); ++i)
        out += languages[i].code + "... is " + languages[i].name + ", ";
    return out + (languages.empty() ? "none" : "else " + languages.front().name);
}

std::string usage(const AppIdentity& identity, const AppOptions& options) {
    AppOptions unused;  // the table only describes itself here
    const std::string data = dataFolder(identity, options);
    const std::string cache = rasterCache(identity, options);
    const std::string resources = resourcesFolder(identity, options);
    const std::string cacheVar = identity.envVar("CACHE_DIR"), resourcesVar = identity.envVar("RESOURCES");
    std::string out = "usage: " + identity.name + " [OPTION]...\n" + identity.title + " " + identity.version;
    if (!identity.summary.empty()) out += ", " + identity.summary;
    out += "\n\nOptions:\n" + describeOptions(optionTable(unused, identity.languages));
    out += "\nFolders of this run:\n" +
           describeRows({{"saved game", data},
                         {"window place", windowPlaceFile(data)},
                         {"sprite cache", cache.empty() ? "none (a headless run keeps one only where " + cacheVar + " names it)" : cache},
                         {"resources", resources.empty() ? "none found" : resources}});
    out += "\nEnvironment:\n" +
           describeRows({{"XDG_DATA_HOME", "the saved game goes to $XDG_DATA_HOME/" + identity.name +
                                               " (else ~/.local/share/" + identity.name + ")"},
                         {"XDG_CACHE_HOME", "the sprite cache goes to $XDG_CACHE_HOME/" + identity.name +
                                                "/rasters (else ~/.cache/" + identity.name + "/rasters)"},
                         {cacheVar, "the sprite cache folder itself"},
                         {resourcesVar, "the resources folder (else " + identity.name + "'s own, beside the binary)"},
                         {"LC_ALL, LC_MESSAGES, LANG", localeRow(identity.languages)},
                         {"SDL_AUDIODRIVER", "the sound driver (dummy: silent)"},
                         {identity.envVar("STORE_LOG"), "a file that every set is written to, and marked once the saved "
                                                        "game holds it (crash tests)"},
                         {identity.envVar("TURN_TIMES"), "a file that each frame of the window writes its time to "
                                                         "(benchmarks)"}});
    out += "\nExit status: 0 done; 1 no display or resources, or a script's expect failed;\n"
           "2 a bad command line or script; 3 a broken scene; 4 a saved game that cannot be opened\n"
           "or that broke during play; 5 a fault inside a frame (the message names the object and\n"
           "the operation); 6 another copy of the game runs on the same data folder.\n";
    return out;
}

int runProgram(const AppIdentity& identity, int argc, char** argv) {
    std::string error;
    auto options = parseOptions(identity, argc, argv, error);
    if (!options) {
        std::cerr << identity.name << ": " << error << "\n"
                  << "Try '" << identity.name << " --help' for the options.\n";
        return 2;
    }
    if (options->help) {
        std::cout << usage(identity, *options);
        return 0;
    }
    if (options->version) {
        std::cout << identity.name << " " << identity.version << "\n";
        return 0;
    }
    auto app = std::make_unique<App>(identity, std::move(*options));
    const int status = app->run();
    // In the browser the page's frames go on after main has returned: the app stays.
    if (app->loopGoesOn()) static std::unique_ptr<App> kept = std::move(app);
    return status;
}

App::App(AppIdentity identity, AppOptions options) : identity_(std::move(identity)), options_(std::move(options)) {
    keepHeapSmall();
    if (const char* log = std::getenv(identity_.envVar("LOG").c_str()); log && *log) setTracing(true);
    resourcesRoot_ = resourcesFolder(identity_, options_);
    resources_ = Resources(resourcesRoot_, identity_.settingsFile);
    options_.dataDir = dataFolder(identity_, options_);
    if (options_.scene.empty()) options_.scene = identity_.firstScene;
    std::uint64_t seed = options_.seed ? *options_.seed
                                       : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    random_ = std::make_unique<Random>(seed);
    systemClock_ = std::make_unique<SystemWallClock>();
    // Headless runs move the wall clock with the frames, starting at the local time.
    if (options_.headless) manualClock_ = std::make_unique<ManualWallClock>(systemClock_->now());
    auto headless = std::make_unique<HeadlessBridge>();
    headlessBridge_ = headless.get();
    bridge_ = std::move(headless);
    audio_ = std::make_unique<SilentAudio>();
    std::string timeSetting = options_.timeServer.empty() ? timeServerSetting(resources_.settings()) : options_.timeServer;
    // A page starts no program: its "local" server is the one that serves the page.
    if (timeSetting == TimeServer::kLocal && !host::pageOrigin().empty()) timeSetting = host::pageOrigin();
    std::string localServer;
    if (!identity_.timeServerProgram.empty())
        localServer = (std::filesystem::path(programFolder(options_.program)) / identity_.timeServerProgram).string();
    http_ = makeHttp();
    AdSettings ads = adSettingsFrom(resources_.settings().value_or("{}"));
    if (!options_.ads.empty()) {
        const auto comma = options_.ads.find(',');
        parseAdScript(options_.ads.substr(0, comma), ads.primaryScript);
        parseAdScript(comma == std::string::npos ? options_.ads : options_.ads.substr(comma + 1), ads.secondScript);
    }
    primaryAds_ = std::make_unique<SimulatedAdNetwork>("primary network", ads.primaryScript, ads.videoSeconds);
    secondAds_ = std::make_unique<SimulatedAdNetwork>("second network", ads.secondScript, ads.videoSeconds);
    timeServer_ = std::make_unique<TimeServer>(*http_, timeSetting, TimeServer::LocalProgram{localServer});
}

App::~App() {
    // The order matters: the engine holds plain pointers to the services, the time server refers
    // to http_, and the window's renderer must go before the window it draws to.
    engine_.reset();
    timeServer_.reset();
    http_.reset();
    renderer_.reset();
    prefs_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

void App::openStore() {
    prefs_.reset();
    // The folder is this run's alone: a second copy would wait on the file every frame.
    folderLock_.take(options_.dataDir);
    if (host::otherCopyOpen())
        throw DataFolderInUse("the game is already open elsewhere on the saved game in '" + options_.dataDir +
                              "' (another tab); close it first");
    const std::string path = options_.dataDir + "/" + kPrefsFileName;
    restored_.reset();
    std::unique_ptr<SqlitePrefs> store;
    try {
        store = std::make_unique<SqlitePrefs>(path);
    } catch (const PrefsError& e) {
        // The game's own store damaged, or its WAL: the newest good backup takes its
        // place, the pair kept aside as it was. Another program's database stays refused.
        if (e.fault() != StoreFault::Damaged && e.fault() != StoreFault::StrayWal) throw;
        restored_ = recoverFromBackup(path, options_.dataDir, wallNow());
        if (!restored_) throw;
        std::cerr << identity_.name << ": " << e.what() << "\n"
                  << identity_.name << ": the saved game is restored from the backup " << restored_->from.name << " ("
                  << backupMomentText(restored_->from) << "); the damaged file is kept as " << restored_->aside << "\n";
        store = std::make_unique<SqlitePrefs>(path);
    }
    storeGuard_ = StoreGuard(identity_.panelLook);
    storeGuard_.watch(*store, path);
    // A store written anew (its folder deleted in play) needs the folder held again.
    store->onWrittenAnew([this] { folderLock_.retake(options_.dataDir); });
    prefs_ = std::move(store);
    // one backup at each start, then one an hour of play
    backUp();
    // a crash test outside reads what reached the store
    if (const char* log = std::getenv(identity_.envVar("STORE_LOG").c_str()); log && *log)
        prefs_ = std::make_unique<LoggedPrefs>(std::move(prefs_), log);
    if (host::storeWrittenBackWhole()) prefs_ = std::make_unique<WrittenBackPrefs>(std::move(prefs_));
}

double App::wallNow() const { return manualClock_ ? manualClock_->now() : systemClock_->now(); }

void App::backUp() {
    playSinceBackup_ = 0;
    std::string error;
    if (!makeBackup(options_.dataDir + "/" + kPrefsFileName, options_.dataDir, wallNow(), error))
        logf("backup: {}", error);
}

void App::frame(double dt) {
    if (storeGuard_.waiting()) {
        storeGuard_.waitFrame(*engine_, dt);
    } else {
        engine_->frame(dt);
        playSinceBackup_ += dt;
        if (playSinceBackup_ >= kBackupEvery) backUp();
    }
    storeGuard_.check();
}

const EngineTexts& App::runTexts() const {
    static const EngineTexts none;
    const Language* l = runLanguage(identity_.languages, options_.language);
    return l ? l->texts : none;
}

void App::makeEngine() {
    EngineServices s;
    s.prefs = prefs_.get();
    s.wallClock = manualClock_ ? static_cast<WallClock*>(manualClock_.get()) : systemClock_.get();
    s.random = random_.get();
    s.audio = audio_.get();
    s.bridge = bridge_.get();
    s.renderer = renderer_.get();
    s.http = http_.get();
    s.timeServer = timeServer_.get();
    s.ads = {primaryAds_.get(), secondAds_.get()};
    s.resources = resources_;
    s.languages = identity_.languages;
    s.language = options_.language;
    engine_ = std::make_unique<Engine>(std::move(s));
    engine_->screen().width = options_.width;
    engine_->screen().height = options_.height;
    engine_->setRenderEveryFrame(!options_.headless);
}

void App::start() {
    openStore();
    makeEngine();
    engine_->loadScene(options_.scene);
    if (restored_)
        showStoreRestored(engine_->scene(), identity_.panelLook,
                          restoredWords(runTexts(), restored_->from, restored_->aside));
}

void App::step() {
    // The clock moves first and by the same step as the frame, so wall time and game time advance
    // together.
    if (manualClock_) manualClock_->advance(kHeadlessStep);
    frame(kHeadlessStep);
}

void App::restart(double awaySeconds) {
    // Closing as a player would: background hooks run, then everything goes.
    engine_->goToBackground();
    // The engine goes before the store it points to. The clock then moves while nothing is
    // running, so the new engine finds the time already passed: restart(3600) comes back an hour
    // later. The random source, ad networks and clocks are not rebuilt, so the random draws carry
    // on from where they were.
    engine_.reset();
    prefs_.reset();
    if (manualClock_) manualClock_->advance(awaySeconds);
    start();
}

std::string App::clipboard() const { return headlessBridge_ ? headlessBridge_->clipboard : ""; }

void App::setClipboard(const std::string& text) {
    if (headlessBridge_) headlessBridge_->clipboard = text;
}

void App::saveScreenshot(const std::string& file) {
    if (!renderer_) {
        renderer_ = makeOffscreenRenderer(options_.width, options_.height, resources_, identity_.fonts,
                                          rasterCache(identity_, options_));
        engine_->services().renderer = renderer_.get();
    }
    renderer_->render(engine_->scene(), engine_->screen());
    if (!renderer_->savePng(file)) logf("screenshot {} failed", file);
}

int App::run() {
    if (options_.listComponents) {
        std::cout << describeRegisteredComponents();
        return 0;
    }
    if (resourcesRoot_.empty()) {
        std::cerr << identity_.name << ": cannot find the game's resources (" << identity_.name
                  << "'s share folder beside the binary); give --resources DIR or set "
                  << identity_.envVar("RESOURCES") << "\n";
        return 1;
    }
    try {
        if (options_.headless) return runHeadless();
        return runWindow();
    } catch (...) {
        return faultStatus();
    }
}

int App::faultStatus() {
    try {
        throw;
    } catch (const SceneError& e) {
        std::cerr << identity_.name << ": broken scene: " << e.what() << "\n";
        return 3;
    } catch (const PrefsError& e) {
        // The saved game is left as it is: never start over on top of it.
        const bool inPlay = engine_ && engine_->frameCount() > 0;
        std::cerr << identity_.name << (inPlay ? ": the saved game stopped taking writes: " : ": cannot open the saved game: ")
                  << e.what() << "\n";
        if (!options_.headless) {
            const StoreFaultWords words = storeFaultWords(e.fault(), runTexts(), inPlay);
            const std::string text = words.body + (words.footer.empty() ? "" : "\n" + words.footer) + "\n\n" + e.what();
            host::showMessage(words.title, text, window_);
        }
        return 4;
    } catch (const DataFolderInUse& e) {
        std::cerr << identity_.name << ": " << e.what() << "\n";
        if (!options_.headless)
            host::showMessage(identity_.title, runTexts().secondCopy, window_);
        return 6;
    } catch (const FrameFault& e) {
        // Nothing to save first: every store set reached the disk when it returned.
        std::cerr << identity_.name << ": fault in a frame: " << e.what() << "\n";
        if (!options_.headless) host::showMessage(identity_.title, e.what(), window_);
        return 5;
    }
}

// Runs the script, then the monkey, then the plain frames, then takes the screenshot. The monkey
// is skipped after a failed script, but the frames and the screenshot are not, so a failed run can
// still leave its picture.
int App::runHeadless() {
    start();
    int status = 0;
    if (!options_.script.empty()) {
        std::ifstream in(options_.script);
        if (!in) {
            std::cerr << identity_.name << ": cannot read script " << options_.script << "\n";
            return 2;
        }
        ScenarioRunner runner(*this, std::cout, std::cerr);
        status = runner.run(in, options_.script);
    }
    if (status == 0 && options_.monkey > 0) {
        std::ofstream log;
        if (!options_.monkeyLog.empty()) {
            // Opened before the monkey starts, so a path that cannot be written ends the run
            // before it makes an action.
            log.open(options_.monkeyLog);
            if (!log) {
                std::cerr << identity_.name << ": cannot write " << options_.monkeyLog << "\n";
                return 2;
            }
        }
        status = runMonkey(*this, options_.monkey, options_.seed.value_or(1), std::cout, std::cerr,
                           log.is_open() ? &log : nullptr)
                     .status;
    }
    // A negative count means --frames was not given: without a script one frame runs, so that a
    // screenshot has something to show, and after a script none is added. An explicit 0 is obeyed.
    int frames = options_.frames >= 0 ? options_.frames : (options_.script.empty() ? 1 : 0);
    for (int i = 0; i < frames; ++i) step();
    if (!options_.screenshot.empty()) saveScreenshot(options_.screenshot);
    std::cout.flush();
    return status;
}

// Swaps the silent audio for the real device during play. The silent one holds the mute settings
// and the music asked for so far, and these are carried over; the mutes go first, so that muted
// music does not sound briefly.
void App::openSound() {
    auto real = std::make_unique<SdlAudio>(resources_);
    if (auto* silent = dynamic_cast<SilentAudio*>(audio_.get())) {
        real->setMusicMuted(silent->musicMuted);
        real->setEffectsMuted(silent->effectsMuted);
        if (!silent->music.empty()) real->playMusic(silent->music, silent->musicLoops);
    }
    // The assignment destroys the old audio, so the engine's pointer must be renewed before
    // another frame runs.
    audio_ = std::move(real);
    engine_->services().audio = audio_.get();
}

// The window's frames, as turns of the platform's loop (app_loop.h).
class WindowLoop : public FrameLoop {
public:
    explicit WindowLoop(App& app) : app_(app) {}
    LoopTurn turn() override;
    void end() override;
    void measured(double seconds, const LoopTurn& turn) override;

private:
    using Clock = std::chrono::steady_clock;
    LoopTurn step();
    Vec2 pixels(int x, int y) const;

    App& app_;
    Clock::time_point last_ = Clock::now();
    Clock::time_point lastChange_ = last_;
    TurnEvents events_;
    double maxStep_ = App::kLongestStep;
    int stepped_ = 0;
    bool inBackground_ = false;
    bool faulted_ = false;
    // Each turn's time where the environment names a file for them (the benchmarks).
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> turnTimes_{nullptr, &std::fclose};
    bool turnTimesAsked_ = false;
};

int App::runWindow() {
    // The saved game and the scene load on a thread of their own while the window
    // opens: opening it is mostly waiting on the display server. The window's size is
    // known before: the command line's, the kept one, or the first one.
    const std::optional<WindowPlace> kept = options_.sizeGiven ? std::nullopt : readWindowPlace(windowPlaceFile(options_.dataDir));
    const WindowPlace first = openingPlace(std::nullopt);
    options_.width = kept ? kept->width : first.width;
    options_.height = kept ? kept->height : first.height;
    auto sdlBridge = std::make_unique<SdlSystemBridge>(nullptr);
    SdlSystemBridge& bridge = *sdlBridge;
    bridge_ = std::move(sdlBridge);
    headlessBridge_ = nullptr;
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    NoComposeTable noCompose;
    // Events first, while the game has one thread: SDL may start the desktop bus's
    // launcher then, a fork that is safe only before any thread of ours exists.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::cerr << identity_.name << ": no display: " << SDL_GetError() << "\n";
        return 1;
    }
    // Where the platform has no threads (a page), the load runs when it is waited for.
    auto loading = std::async(host::threads() ? std::launch::async : std::launch::deferred, [this] {
        start();
        if (host::threads())
            render::rasteriseAhead(render::openingPictures(engine_->scene(), engine_->screen(), resources_),
                                   resources_, rasterCache(identity_, options_));
    });
    // A run that cannot show its window says so, whatever the load found.
    auto noWindow = [&](const char* what) {
        std::cerr << identity_.name << ": " << what << SDL_GetError() << "\n";
        try {
            loading.get();
        } catch (...) {
        }
        return 1;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return noWindow("no display: ");
    const WindowPlace place = openingPlace(kept);
    window_ = SDL_CreateWindow(identity_.title.c_str(), place.x, place.y, options_.width, options_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return noWindow("cannot open a window: ");
    loading.get();
    noCompose.restore();
    bridge.setWindow(window_);
    SDL_DisableScreenSaver();
    renderer_ = makeWindowRenderer(window_, resources_, identity_.fonts, rasterCache(identity_, options_));
    engine_->services().renderer = renderer_.get();

    {
        Screen& screen = engine_->screen();
        int ow = 0, oh = 0;
        if (SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &ow, &oh) == 0 && ow > 0 && oh > 0) {
            screen.width = ow;
            screen.height = oh;
        }
    }
    host::appRunning(this);
    loopGoesOn_ = !runFrameLoop(std::make_unique<WindowLoop>(*this));
    return loopStatus_;
}

// Mouse events come in window points; the screen is in pixels (more of them on a
// high-density display).
Vec2 WindowLoop::pixels(int x, int y) const {
    const Screen& screen = app_.engine_->screen();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(app_.window_, &ww, &wh);
    float sx = ww > 0 ? float(screen.width) / float(ww) : 1.f;
    float sy = wh > 0 ? float(screen.height) / float(wh) : 1.f;
    return {float(x) * sx, float(y) * sy};
}

LoopTurn WindowLoop::turn() {
    try {
        return step();
    } catch (...) {
        // A fault ends the run as it would have out of the loop, with nothing closed
        // as a player would close it.
        faulted_ = true;
        app_.loopStatus_ = app_.faultStatus();
        return {true};
    }
}

LoopTurn WindowLoop::step() {
    Engine& engine = *app_.engine_;
    Input& in = engine.input();
    Screen& screen = engine.screen();
    SDL_Event e;
    events_.beginTurn();
    while (events_.next(e)) {
        switch (e.type) {
        case SDL_QUIT: return {true};
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                in.pointerPress(pixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                in.pointerRelease(pixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) in.pointerMove(pixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: in.wheelStep(e.wheel.preciseY); break;
        case SDL_FINGERDOWN:
            in.fingerDown(int(e.tfinger.fingerId), {e.tfinger.x * float(screen.width), e.tfinger.y * float(screen.height)});
            break;
        case SDL_FINGERMOTION:
            in.fingerMove(int(e.tfinger.fingerId), {e.tfinger.x * float(screen.width), e.tfinger.y * float(screen.height)});
            break;
        case SDL_FINGERUP:
            in.fingerUp(int(e.tfinger.fingerId), {e.tfinger.x * float(screen.width), e.tfinger.y * float(screen.height)});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // The back key asks to leave the game: not where a page cannot leave.
            if (down && host::canLeave() && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                in.backKey();
            std::string key = SDL_GetKeyName(e.key.keysym.sym);
            for (auto& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
            in.keyChange(key, down);
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND: engine.goToBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: engine.comeToForeground(); break;
        case SDL_WINDOWEVENT:
            // A page that is hidden is a phone's game in the background.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                engine.goToBackground();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                engine.comeToForeground();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) app_.renderer_->invalidate();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int ow = 0, oh = 0;
                SDL_GetRendererOutputSize(SDL_GetRenderer(app_.window_), &ow, &oh);
                screen.width = ow > 0 ? ow : e.window.data1;
                screen.height = oh > 0 ? oh : e.window.data2;
            }
            break;
        default: break;
        }
    }
    if (engine.inBackground()) {
        // a phone runs no frames in the background
        inBackground_ = true;
        return {false, 0.2, true};
    }
    auto now = Clock::now();
    // Game time stands in the background.
    if (inBackground_) last_ = now;
    inBackground_ = false;
    double dt = std::min(std::chrono::duration<double>(now - last_).count(), maxStep_);
    last_ = now;
    app_.frame(dt);
    ++stepped_;
    // The sound device opens once the first frame is up: opening it costs more than
    // drawing that frame, and nothing the player hears needs it sooner.
    if (app_.options_.frames >= 0 && stepped_ >= app_.options_.frames) return {true};
    if (stepped_ == 1) app_.openSound();
    auto done = Clock::now();
    // A loop's pose at its own low rate is no motion to keep up with: between poses
    // the loop rests until the next is due.
    if (app_.engine_->presentedLastFrame() && !app_.engine_->posedLastFrame()) lastChange_ = done;
    // About 60 frames a second while the picture moves. At rest the loop sleeps
    // until input, the next due task or delayed call, or a short while (what the
    // per-frame hooks change is seen that late at most); the frame after a sleep
    // steps the whole time slept, so game time keeps pace with real time.
    // A quick tap's release, held back from the frame of its press, is the next frame's.
    bool resting = !events_.holding() && std::chrono::duration<double>(done - lastChange_).count() >= App::kSettleTime;
    double wait = resting ? std::clamp(app_.engine_->secondsToNextDue(), App::kFrameBudget, App::kIdleWait)
                          : App::kFrameBudget;
    maxStep_ = resting ? wait + App::kLongestStep : App::kLongestStep;
    return {false, wait - std::chrono::duration<double>(done - now).count(), resting, app_.engine_->presentedLastFrame()};
}

// A line a turn: the wall clock in ms since 1970, the turn's ms, 1 when it drew.
void WindowLoop::measured(double seconds, const LoopTurn& turn) {
    if (!turnTimes_) {
        if (turnTimesAsked_) return;
        turnTimesAsked_ = true;
        const char* file = std::getenv(app_.identity_.envVar("TURN_TIMES").c_str());
        if (!file || !*file) return;
        turnTimes_.reset(std::fopen(file, "w"));
        if (!turnTimes_) return;
    }
    const auto wall = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch());
    std::fprintf(turnTimes_.get(), "%.1f %.3f %d\n", wall.count(), seconds * 1000, turn.drew ? 1 : 0);
    std::fflush(turnTimes_.get());
}

void WindowLoop::end() {
    if (faulted_) return;
    app_.engine_->goToBackground();
    app_.engine_.reset();
    app_.audio_.reset();
    app_.keepPlace();
}

WindowPlace App::openingPlace(const std::optional<WindowPlace>& kept) const {
    // The first launch opens centred at 540x960. A size from the command line replaces only the
    // size and stays centred.
    WindowPlace first{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960};
    if (options_.sizeGiven) return {first.x, first.y, options_.width, options_.height};
    if (!kept) return first;
    // The kept place only where its top band still lies on a display: a screen
    // unplugged since would leave the window out of reach.
    const SDL_Rect band{kept->x, kept->y, kept->width, std::min(kept->height, 48)};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_HasIntersection(&band, &bounds)) return *kept;
    }
    return {first.x, first.y, kept->width, kept->height};
}

// Minimised and full-screen windows are left out as well, since their place is not the one to
// reopen with.
void App::keepPlace() const {
    // A size the command line asked for is for that run only.
    if (options_.sizeGiven || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN))) return;
    WindowPlace place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    // A missing or unreadable file gives no value, which equals no place, so the write goes ahead;
    // the same place as before is not written again.
    if (readWindowPlace(windowPlaceFile(options_.dataDir)) == place) return;  // kept already
    if (!writeWindowPlace(windowPlaceFile(options_.dataDir), place))
        logf("window place: cannot write {}", windowPlaceFile(options_.dataDir));
}

}  // namespace fh
