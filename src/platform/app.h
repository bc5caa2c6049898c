#pragma once
// The program around the engine: options, services, the window loop, headless runs,
// scenario scripts, restarts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"

struct SDL_Window;

namespace fh {

struct AppOptions {
    std::string dataDir;        // "" = the per-user data folder
    std::string language;       // "ko", "en" or "" (system locale)
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::string script;         // scenario file
    int frames = -1;            // headless: run this many frames, then exit
    int width = 1080, height = 1920;
    bool sizeGiven = false;
    std::string screenshot;     // PNG of the last frame
    std::string resources;      // "" = located from the binary
    std::string scene = "MainScene_01";
    bool listComponents = false;  // print what scene files may use, then exit
};

// Parses the command line; on a bad option returns none and fills `error`.
std::optional<AppOptions> parseOptions(int argc, char** argv, std::string& error);

class App {
public:
    static constexpr double kHeadlessStep = 1.0 / 60.0;

    explicit App(AppOptions options);
    ~App();

    // Runs as the options say; returns the process status.
    int run();

    // Headless pieces, also used by tests.
    void start();                 // opens the store and loads the scene
    void step();                  // one headless frame: both clocks move by the step
    void restart(double awaySeconds = 0);
    void saveScreenshot(const std::string& file);
    Engine& engine() { return *engine_; }
    ManualWallClock* manualClock() { return manualClock_.get(); }
    const AppOptions& options() const { return options_; }
    PrefsStore& store() { return *prefs_; }
    // What shares copied in a run without a window ("" with a window: that is the system's).
    std::string clipboard() const;

private:
    void openStore();
    void makeEngine();
    int runWindow();
    void openSound();
    int runHeadless();

    AppOptions options_;
    std::string resourcesRoot_;
    Resources resources_;  // outlives every engine: renderers keep a reference
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<WallClock> systemClock_;
    std::unique_ptr<ManualWallClock> manualClock_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<SystemBridge> bridge_;
    class HeadlessBridge* headlessBridge_ = nullptr;
    std::unique_ptr<class Renderer> renderer_;
    std::unique_ptr<Engine> engine_;
    SDL_Window* window_ = nullptr;
};

}  // namespace fh
