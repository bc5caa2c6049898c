#pragma once
// The program around the engine: options, services, the window loop, headless runs,
// scenario scripts, restarts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "platform/renderer.h"
#include "platform/store_backup.h"
#include "platform/store_guard.h"
#include "platform/time_server.h"
#include "platform/window_place.h"

struct SDL_Window;

namespace fh {

// Who the program is. The engine names no game: the program hands it these.
struct AppIdentity {
    std::string title;            // the window's title, message boxes
    std::string name;             // messages, the data and cache folder names
    std::string firstScene;       // the scene every start loads
    std::string settingsFile;     // deployment settings, below the resources folder
    std::string timeServerProgram;  // the local time server, beside the binary
    std::string version;          // --version, the usage
    std::string summary;          // the usage's first line: what the program is
    PanelLook panelLook;          // the message shown while the saved game takes no writes
    FontFiles fonts;              // what every text is drawn in
    std::vector<Language> languages;  // what it speaks, the engine's texts in each; the first is the default
    // NAME_RESOURCES and NAME_CACHE_DIR (the name in capitals) override those folders.
    std::string envVar(const char* what) const;
};

struct AppOptions {
    std::string dataDir;        // "" = the per-user data folder
    std::string language;       // a code of the identity's languages, or "" (the system locale)
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::string script;         // scenario file
    int frames = -1;            // headless: run this many frames, then exit
    int monkey = 0;             // headless: this many random actions (after the script, if any)
    std::string monkeyLog;      // the monkey's actions as a script, line by line
    int width = 1080, height = 1920;
    bool sizeGiven = false;
    std::string screenshot;     // PNG of the last frame
    std::string resources;      // "" = located from the binary
    std::string program;        // the binary (argv[0]), to find resources beside it
    std::string scene;          // "" = the identity's first scene
    std::string timeServer;     // "" = the settings file's; "local" or an http(s) address
    std::string ads;            // "" = the settings file's; what the simulated ads do: MODE or PRIMARY,SECOND
    bool listComponents = false;  // print what scene files may use, then exit
    bool help = false, version = false;
};

// Parses the command line; on a bad option returns none and fills `error`.
std::optional<AppOptions> parseOptions(const AppIdentity& identity, int argc, char** argv, std::string& error);

// The --help text: every option, the folders this run would use, the environment read.
std::string usage(const AppIdentity& identity, const AppOptions& options);

// The folder the program's binary lies in ("" when unknown).
std::string programFolder(const std::string& argv0);

// The resources folder this run uses: --resources, NAME_RESOURCES, else found beside
// the binary; "" when there is none.
std::string resourcesFolder(const AppIdentity& identity, const AppOptions& options);

// The whole program: the command line, --help and --version, then the game. Returns
// the process status: 2 for a bad command line.
int runProgram(const AppIdentity& identity, int argc, char** argv);

class App {
public:
    static constexpr double kHeadlessStep = 1.0 / 60.0;
    // The window loop: a frame's share of a second, the longest step after a stall,
    // how long an unchanged picture must last before the loop rests, and the longest
    // rest between frames.
    static constexpr double kFrameBudget = 0.0166;
    static constexpr double kLongestStep = 0.1;
    static constexpr double kSettleTime = 0.25;
    static constexpr double kIdleWait = 0.25;
    // Seconds of play between two backups of the saved game (one more at each start).
    static constexpr double kBackupEvery = 3600;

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
    // What shares copied in a run without a window ("" with a window: that is the system's).
    std::string clipboard() const;
    // Puts a text on that clipboard, as a player copying it elsewhere would (tests).
    void setClipboard(const std::string& text);
    // Whether the window's frames go on after run() has returned (the browser's page):
    // the app must then stay.
    bool loopGoesOn() const { return loopGoesOn_; }

private:
    friend class WindowLoop;
    // The engine's texts in this run's language.
    const EngineTexts& runTexts() const;
    void openStore();
    // Inside a catch: the status of the fault being handled, told to the player.
    int faultStatus();
    void backUp();
    double wallNow() const;
    void makeEngine();
    // One frame of the engine, or of waiting while the store holds writes back.
    void frame(double dt);
    int runWindow();
    void openSound();
    int runHeadless();
    // The kept place where it still lies on a display, else the first one.
    WindowPlace openingPlace(const std::optional<WindowPlace>& kept) const;
    void keepPlace() const;            // for the next start

    AppIdentity identity_;
    AppOptions options_;
    std::string resourcesRoot_;
    Resources resources_;  // outlives every engine: renderers keep a reference
    DataFolderLock folderLock_;  // before the store: held for the whole run
    std::unique_ptr<PrefsStore> prefs_;
    StoreGuard storeGuard_;
    std::optional<StoreRecovery> restored_;  // this start's store came back from a backup
    double playSinceBackup_ = 0;
    std::unique_ptr<WallClock> systemClock_;
    std::unique_ptr<ManualWallClock> manualClock_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<SystemBridge> bridge_;
    class HeadlessBridge* headlessBridge_ = nullptr;
    std::unique_ptr<class Renderer> renderer_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<SimulatedAdNetwork> primaryAds_, secondAds_;  // outlive every engine, like the vendors' libraries
    std::unique_ptr<TimeServer> timeServer_;  // outlives every engine: a local server runs once per game
    std::unique_ptr<Engine> engine_;
    SDL_Window* window_ = nullptr;
    bool loopGoesOn_ = false;
    int loopStatus_ = 0;  // the window's run, once its loop ended
};

}  // namespace fh
