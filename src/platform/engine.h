#pragma once
// The engine: services, the current scene and the frame loop.
//
// One frame: input -> fixed physics steps at 50 Hz (trigger hooks) -> first-active
// hooks -> per-frame hooks -> network and ad polls -> tasks and delayed calls -> after-frame
// hooks -> render -> end-of-frame waits -> removals -> a requested scene load.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/fault.h"
#include "platform/input.h"
#include "platform/languages.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/services.h"

namespace fh {

class Physics;
class UiEvents;
class Renderer;
class Http;
class TimeServer;

struct EngineServices {
    PrefsStore* prefs = nullptr;
    WallClock* wallClock = nullptr;
    Random* random = nullptr;
    Audio* audio = nullptr;
    SystemBridge* bridge = nullptr;
    Renderer* renderer = nullptr;  // none: nothing is drawn (headless without screenshots)
    Http* http = nullptr;              // polled once a frame; none: no requests
    TimeServer* timeServer = nullptr;  // none: asking the time fails
    AdNetworks ads;                    // polled once a frame; none: no ad loads or shows
    Resources resources;
    std::vector<Language> languages;  // the game's, with the engine's texts in each; the first is the default
    std::string language;             // a code of one of them, or "" (the system locale)
};

class Engine {
public:
    static constexpr double kPhysicsStep = 1.0 / 50.0;

    explicit Engine(EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();  // the engine of this run; there is one at a time
    static bool exists();

    // Scenes by name from resources/scenes/<name>.json. During a frame the load happens
    // at the end of that frame; outside a frame at once, in place of any still waiting.
    // Throws SceneError on a broken scene.
    void loadScene(const std::string& name);
    // A scene from scene-file text (tests); deferred like loadScene.
    void loadSceneText(const std::string& name, const std::string& json);
    Scene& scene() { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }
    void unloadScene();

    // One frame of dt seconds of game time; input for it was fed before. An exception
    // from a hook, task or bound operation leaves as a FrameFault (platform/fault.h).
    void frame(double dt);
    void setRenderEveryFrame(bool on) { renderEveryFrame_ = on; }
    void requestRender() { renderNext_ = true; }
    // Whether the last frame changed the picture and presented it.
    bool presentedLastFrame() const { return presentedLast_; }
    // Whether a decorative loop at a rate of its own took a new pose in the last frame.
    bool posedLastFrame() const { return scene_ && scene_->posedThisFrame(); }
    std::uint64_t framesPresented() const { return framesPresented_; }
    // Game seconds until a task or delayed call is due (0: one waits on the next
    // frame; a large number when none waits).
    double secondsToNextDue() const;

    // The app leaving the screen and coming back.
    void goToBackground();
    void comeToForeground();
    bool inBackground() const { return background_; }

    double time() const { return time_; }
    double deltaTime() const { return deltaTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    EngineServices& services() { return services_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    Physics& physics() { return *physics_; }
    UiEvents& ui() { return *ui_; }

    // Called whenever a scene has been loaded (the app wires test hooks here).
    std::function<void(Scene&)> onSceneLoaded;

private:
    void runFrame(double dt);
    void doLoad(const std::string& name, const std::string* text);
    void dropPending();
    void runAppHook(void (Scene::*hook)());
    void loadPending();

    EngineServices services_;
    Input input_;
    Screen screen_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<UiEvents> ui_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    std::optional<std::string> pendingText_;
    bool inFrame_ = false;
    bool renderEveryFrame_ = true;
    bool renderNext_ = false;
    bool background_ = false;
    bool presentedLast_ = false;
    std::uint64_t framesPresented_ = 0;
    double time_ = 0, deltaTime_ = 0, physicsAccumulator_ = 0;
    std::uint64_t frameCount_ = 0;
};

// Short ways to the services of the current engine.
inline Engine& engine() { return Engine::current(); }
inline PrefsStore& prefs() { return *Engine::current().services().prefs; }
inline WallClock& wallClock() { return *Engine::current().services().wallClock; }
inline Random& random() { return *Engine::current().services().random; }
inline Audio& audio() { return *Engine::current().services().audio; }
inline SystemBridge& bridge() { return *Engine::current().services().bridge; }
inline Input& input() { return Engine::current().input(); }
inline TimeServer* timeServer() { return Engine::current().services().timeServer; }
inline const Resources& resources() { return Engine::current().services().resources; }
inline double gameTime() { return Engine::current().time(); }
inline double deltaTime() { return Engine::current().deltaTime(); }
inline Scene& currentScene() { return Engine::current().scene(); }

}  // namespace fh
