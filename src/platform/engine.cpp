#include "platform/engine.h"

#include <stdexcept>

#include "platform/fields.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/scene_loader.h"
#include "platform/time_server.h"
#include "platform/ui.h"

namespace fh {

namespace {
Engine* currentEngine = nullptr;

// Marks a frame (or a round of app hooks) in progress, and unmarks it however that
// ends: after a fault a later scene load happens at once instead of waiting for a
// frame end that never comes.
class InFrame {
public:
    explicit InFrame(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~InFrame() { flag_ = was_; }
    InFrame(const InFrame&) = delete;
    InFrame& operator=(const InFrame&) = delete;

private:
    bool& flag_;
    bool was_;
};
}  // namespace

Engine::Engine(EngineServices services) : services_(std::move(services)) {
    if (currentEngine) throw std::logic_error("only one engine may run at a time");
    currentEngine = this;
    physics_ = std::make_unique<Physics>();
    ui_ = makeUiEvents();
}

Engine::~Engine() {
    unloadScene();
    ui_.reset();
    physics_.reset();
    currentEngine = nullptr;
}

Engine& Engine::current() {
    if (!currentEngine) throw std::logic_error("no engine is running");
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

void Engine::loadScene(const std::string& name) {
    if (inFrame_) {
        pendingScene_ = name;
        pendingText_.reset();
        return;
    }
    dropPending();
    doLoad(name, nullptr);
}

void Engine::loadSceneText(const std::string& name, const std::string& json) {
    if (inFrame_) {
        pendingScene_ = name;
        pendingText_ = json;
        return;
    }
    dropPending();
    doLoad(name, &json);
}

// A load asked for by a frame that broke off is older than one asked for now.
void Engine::dropPending() {
    pendingScene_.clear();
    pendingText_.reset();
}

void Engine::loadPending() {
    std::string name = std::move(pendingScene_);
    std::optional<std::string> text = std::move(pendingText_);
    dropPending();
    doLoad(name, text ? &*text : nullptr);
}

void Engine::unloadScene() {
    if (!scene_) return;
    physics_->clear();
    scene_.reset();
    if (ui_) ui_->sceneChanged();
}

void Engine::doLoad(const std::string& name, const std::string* text) {
    nlohmann::json doc;
    std::string where = "scenes/" + name + ".json";
    if (text) {
        doc = nlohmann::json::parse(*text);
    } else {
        auto file = services_.resources.text(where);
        if (!file) throw SceneError(where + ": scene not found under " + services_.resources.root());
        try {
            doc = nlohmann::json::parse(*file);
        } catch (const nlohmann::json::exception& e) {
            throw SceneError(where + ": " + e.what());
        }
    }
    unloadScene();
    physicsAccumulator_ = 0;
    scene_ = std::make_unique<Scene>(name);
    scene_->beginFrame(time_, frameCount_);
    try {
        buildScene(*scene_, doc, services_.resources);
    } catch (...) {
        scene_.reset();
        throw;
    }
    if (onSceneLoaded) onSceneLoaded(*scene_);
}

void Engine::frame(double dt) {
    if (!scene_) return;
    runFrame(dt);
    input_.beginFrame();
    if (!pendingScene_.empty()) loadPending();
}

void Engine::runFrame(double dt) {
    InFrame mark(inFrame_);
    ++frameCount_;
    time_ += dt;
    deltaTime_ = dt;
    scene_->beginFrame(time_, frameCount_);

    ui_->process();
    physicsAccumulator_ += dt;
    while (physicsAccumulator_ + 1e-9 >= kPhysicsStep) {
        physics_->step(*scene_, float(kPhysicsStep));
        physicsAccumulator_ -= kPhysicsStep;
    }
    scene_->runFirstActiveHooks();
    scene_->runFrameHooks();
    // answers that came in resume their tasks this frame; polling never waits
    if (services_.timeServer) services_.timeServer->poll();
    if (services_.http) services_.http->poll();
    // ad answers only set flags; the game turns them into rewards on the next frame
    if (services_.ads.primary) services_.ads.primary->poll();
    if (services_.ads.second) services_.ads.second->poll();
    scene_->runTasks(time_, frameCount_);
    scene_->runAfterFrameHooks();
    presentedLast_ = false;
    if (services_.renderer && (renderEveryFrame_ || renderNext_)) {
        renderNext_ = false;
        if (services_.renderer->render(*scene_, screen_)) {
            services_.renderer->present();
            presentedLast_ = true;
            ++framesPresented_;
        }
    }
    scene_->runEndOfFrame();
    scene_->runRemovals();
}

double Engine::secondsToNextDue() const {
    return scene_ ? scene_->secondsToNextDue() : Scene::kNothingDue;
}

void Engine::goToBackground() {
    if (background_) return;
    background_ = true;
    runAppHook(&Scene::runBackground);
}

void Engine::comeToForeground() {
    if (!background_) return;
    background_ = false;
    runAppHook(&Scene::runForeground);
}

// A scene load asked for by one of these hooks waits until every component has had
// its hook: the scene must not go away under the loop that is calling them.
void Engine::runAppHook(void (Scene::*hook)()) {
    if (!scene_) return;
    {
        InFrame mark(inFrame_);
        (scene_.get()->*hook)();
    }
    if (inFrame_ || pendingScene_.empty()) return;
    loadPending();
}

}  // namespace fh
