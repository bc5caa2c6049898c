#pragma once
// A scene of the test's own on an engine with test services: a fixed seed, recorded
// system calls, silent sound, a store in memory and the game's resources (or a folder
// the test names).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fern_hollow.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "support/scene_lookup.h"
#include "timers/memory_prefs.h"

namespace fh::testing {

class BareScene : public ::testing::Test {
protected:
    void TearDown() override { engine.reset(); }

    // Found as the game finds them: beside the test binary, in its build folder.
    static std::string gameResources() { return resourcesFolder(fernHollow(), AppOptions{}); }

    void start(const std::string& sceneJson, const std::string& resourcesRoot = gameResources()) {
        EngineServices s;
        s.prefs = &store;
        s.wallClock = &clock;
        s.random = &rnd;
        s.audio = &audio;
        s.bridge = &bridge;
        s.resources = Resources(resourcesRoot, fernHollow().settingsFile);
        engine = std::make_unique<Engine>(std::move(s));
        engine->loadSceneText("Bare", sceneJson);
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }
    GameObject* find(const std::string& path) { return findObject(engine->scene(), path); }
    template <class T>
    T& component(const std::string& path) {
        return findComponent<T>(engine->scene(), path);
    }

    MemoryPrefs store;
    ManualWallClock clock{0};
    Random rnd{11};
    SilentAudio audio;
    RecordingBridge bridge;
    std::unique_ptr<Engine> engine;
};

}  // namespace fh::testing
