#include "platform/app.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include <SDL.h>

#include "platform/audio_sdl.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/prefs_sqlite.h"
#include "platform/render/raster_store.h"
#include "platform/renderer.h"
#include "platform/scenario.h"
#include "platform/system_bridge_sdl.h"

namespace fh {

namespace {
// Sprite rasters kept between launches. Headless runs (tests, tools) keep them only
// where FERNHOLLOW_CACHE_DIR names a folder, never in the player's own cache.
std::string headlessRasterCache() {
    const char* dir = std::getenv("FERNHOLLOW_CACHE_DIR");
    return dir && *dir ? dir : "";
}

bool parseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0';
}
}  // namespace

std::optional<AppOptions> parseOptions(int argc, char** argv, std::string& error) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            if (v != "ko" && v != "en") {
                error = "--lang takes ko or en";
                return std::nullopt;
            }
            o.language = v;
        } else if (a == "--seed") {
            if (!value(v) || !parseInt(v, n)) {
                error = error.empty() ? "--seed takes a number" : error;
                return std::nullopt;
            }
            o.seed = std::uint64_t(n);
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v) || !parseInt(v, n) || n < 0) {
                error = error.empty() ? "--frames takes a count" : error;
                return std::nullopt;
            }
            o.frames = int(n);
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192) {
                error = "--size takes WxH, for example 1080x1920";
                return std::nullopt;
            }
            o.width = int(w);
            o.height = int(h);
            o.sizeGiven = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--resources") {
            if (!value(o.resources)) return std::nullopt;
        } else if (a == "--components") {
            o.listComponents = true;
        } else if (a == "--time-server") {
            if (!value(v)) return std::nullopt;  // taken by the daily reward once it lands
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

App::App(AppOptions options) : options_(std::move(options)) {
    resourcesRoot_ = options_.resources.empty() ? Resources::locateDefault("") : options_.resources;
    resources_ = Resources(resourcesRoot_);
    if (options_.dataDir.empty()) options_.dataDir = defaultDataDir();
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
}

App::~App() {
    engine_.reset();
    renderer_.reset();
    prefs_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

void App::openStore() {
    prefs_.reset();
    prefs_ = std::make_unique<SqlitePrefs>(options_.dataDir + "/prefs.sqlite");
}

void App::makeEngine() {
    EngineServices s;
    s.prefs = prefs_.get();
    s.wallClock = manualClock_ ? static_cast<WallClock*>(manualClock_.get()) : systemClock_.get();
    s.random = random_.get();
    s.audio = audio_.get();
    s.bridge = bridge_.get();
    s.renderer = renderer_.get();
    s.resources = resources_;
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
}

void App::step() {
    if (manualClock_) manualClock_->advance(kHeadlessStep);
    engine_->frame(kHeadlessStep);
}

void App::restart(double awaySeconds) {
    // Closing as a player would: background hooks run, then everything goes.
    engine_->goToBackground();
    engine_.reset();
    prefs_.reset();
    if (manualClock_) manualClock_->advance(awaySeconds);
    start();
}

std::string App::clipboard() const { return headlessBridge_ ? headlessBridge_->clipboard : ""; }

void App::saveScreenshot(const std::string& file) {
    if (!renderer_) {
        renderer_ = makeOffscreenRenderer(options_.width, options_.height, resources_, headlessRasterCache());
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
    try {
        if (options_.headless) return runHeadless();
        return runWindow();
    } catch (const SceneError& e) {
        std::cerr << "fernhollow: broken scene: " << e.what() << "\n";
        return 3;
    } catch (const PrefsError& e) {
        // The saved game is left as it is: never start over on top of it.
        std::cerr << "fernhollow: cannot open the saved game: " << e.what() << "\n";
        if (!options_.headless)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fern Hollow", e.what(), window_);
        return 4;
    }
}

int App::runHeadless() {
    start();
    int status = 0;
    if (!options_.script.empty()) {
        std::ifstream in(options_.script);
        if (!in) {
            std::cerr << "fernhollow: cannot read script " << options_.script << "\n";
            return 2;
        }
        ScenarioRunner runner(*this, std::cout, std::cerr);
        status = runner.run(in, options_.script);
    }
    int frames = options_.frames >= 0 ? options_.frames : (options_.script.empty() ? 1 : 0);
    for (int i = 0; i < frames; ++i) step();
    if (!options_.screenshot.empty()) saveScreenshot(options_.screenshot);
    std::cout.flush();
    return status;
}

void App::openSound() {
    auto real = std::make_unique<SdlAudio>(resources_);
    if (auto* silent = dynamic_cast<SilentAudio*>(audio_.get())) {
        real->setMusicMuted(silent->musicMuted);
        real->setEffectsMuted(silent->effectsMuted);
        if (!silent->music.empty()) real->playMusic(silent->music, silent->musicLoops);
    }
    audio_ = std::move(real);
    engine_->services().audio = audio_.get();
}

int App::runWindow() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "fernhollow: no display: " << SDL_GetError() << "\n";
        return 1;
    }
    int w = options_.sizeGiven ? options_.width : 540;
    int h = options_.sizeGiven ? options_.height : 960;
    window_ = SDL_CreateWindow("Fern Hollow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::cerr << "fernhollow: cannot open a window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_DisableScreenSaver();
    options_.width = w;
    options_.height = h;
    bridge_ = std::make_unique<SdlSystemBridge>(window_);
    headlessBridge_ = nullptr;
    openStore();
    makeEngine();
    renderer_ = makeWindowRenderer(window_, resources_, render::RasterStore::defaultDir());
    engine_->services().renderer = renderer_.get();
    engine_->loadScene(options_.scene);

    Input& in = engine_->input();
    Screen& screen = engine_->screen();
    // Mouse events come in window points; the screen is in pixels (more of them on a
    // high-density display).
    auto pixels = [&](int x, int y) -> Vec2 {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        float sx = ww > 0 ? float(screen.width) / float(ww) : 1.f;
        float sy = wh > 0 ? float(screen.height) / float(wh) : 1.f;
        return {float(x) * sx, float(y) * sy};
    };
    {
        int ow = 0, oh = 0;
        if (SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &ow, &oh) == 0 && ow > 0 && oh > 0) {
            screen.width = ow;
            screen.height = oh;
        }
    }
    auto last = std::chrono::steady_clock::now();
    bool running = true;
    int presented = 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: running = false; break;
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
                if (down && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) in.backKey();
                std::string key = SDL_GetKeyName(e.key.keysym.sym);
                for (auto& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
                in.keyChange(key, down);
                break;
            }
            case SDL_APP_WILLENTERBACKGROUND: engine_->goToBackground(); break;
            case SDL_APP_DIDENTERFOREGROUND: engine_->comeToForeground(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine_->goToBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine_->comeToForeground();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int ow = 0, oh = 0;
                    SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &ow, &oh);
                    screen.width = ow > 0 ? ow : e.window.data1;
                    screen.height = oh > 0 ? oh : e.window.data2;
                }
                break;
            default: break;
            }
        }
        if (!running) break;
        if (engine_->inBackground()) {
            // a phone runs no frames in the background
            SDL_WaitEventTimeout(nullptr, 200);
            last = std::chrono::steady_clock::now();
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (dt > 0.1) dt = 0.1;
        engine_->frame(dt);
        renderer_->present();
        ++presented;
        // The sound device opens once the first frame is up: opening it costs more than
        // drawing that frame, and nothing the player hears needs it sooner.
        if (options_.frames >= 0 && presented >= options_.frames) break;
        if (presented == 1) openSound();
        // about 60 frames a second
        auto spent = std::chrono::steady_clock::now() - now;
        auto budget = std::chrono::microseconds(16600);
        if (spent < budget) SDL_Delay(Uint32(std::chrono::duration_cast<std::chrono::milliseconds>(budget - spent).count()));
    }
    engine_->goToBackground();
    engine_.reset();
    audio_.reset();
    return 0;
}

}  // namespace fh
