#pragma once
// The program around the engine: options, services, the window loop, headless runs,
// scenario scripts, restarts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/http.h"
#include "platform/time_server.h"

struct SDL_Window;

namespace fh {

// Who the program is. The engine names no game: the program hands it these.
struct AppIdentity {
    std::string title;            // the window's title, message boxes
    std::string name;             // messages, the data and cache folder names
    std::string firstScene;       // the scene every start loads
    std::string settingsFile;     // deployment settings, below the resources folder
    std::string sourceResources;  // resources when none lie beside the binary
    std::string timeServerProgram;  // the local time server, beside the binary
    // NAME_RESOURCES and NAME_CACHE_DIR (the name in capitals) override those folders.
    std::string envVar(const char* what) const;
};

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
    std::string program;        // the binary (argv[0]), to find resources beside it
    std::string scene;          // "" = the identity's first scene
    bool listComponents = false;  // print what scene files may use, then exit
    std::string timeServer;     // "" = the settings file's ("local" when it has none)
};

// Parses the command line; on a bad option returns none and fills `error`.
std::optional<AppOptions> parseOptions(int argc, char** argv, std::string& error);

class App {
public:
    static constexpr double kHeadlessStep = 1.0 / 60.0;

    App(AppIdentity identity, AppOptions options);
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
    const AppIdentity& identity() const { return identity_; }
    PrefsStore& store() { return *prefs_; }

private:
    void openStore();
    void makeEngine();
    int runWindow();
    void openSound();
    int runHeadless();

    AppIdentity identity_;
    AppOptions options_;
    std::string resourcesRoot_;
    Resources resources_;  // outlives every engine: renderers keep a reference
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<WallClock> systemClock_;
    std::unique_ptr<ManualWallClock> manualClock_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<SystemBridge> bridge_;
    std::unique_ptr<class Renderer> renderer_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<TimeServer> timeServer_;  // outlives every engine: a local server runs once per game
    std::unique_ptr<Engine> engine_;
    SDL_Window* window_ = nullptr;
};

}  // namespace fh
