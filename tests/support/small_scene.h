#pragma once
// A bare engine for scenes written in the test: the real SQLite store on a temp file,
// a wall clock moved by hand together with the game clock, a seeded random source and
// silent audio that records what was played.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/prefs_values.h"
#include "fern_hollow.h"
#include "platform/engine.h"
#include "platform/prefs_sqlite.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "shell/language_ctrl.h"
#include "support/scene_lookup.h"
#include "support/temp_folder.h"

namespace fh::testing {

// The warning bar as the scene holds it: eight messages, each with its text.
constexpr const char* kWarningbarJson = R"({"name": "Warningbar", "active": false, "children": [
  {"name": "Msg0", "components": [{"type": "Text"}]}, {"name": "Msg1", "components": [{"type": "Text"}]},
  {"name": "Msg2", "components": [{"type": "Text"}]}, {"name": "Msg3", "components": [{"type": "Text"}]},
  {"name": "Msg4", "components": [{"type": "Text"}]}, {"name": "Msg5", "components": [{"type": "Text"}]},
  {"name": "Msg6", "components": [{"type": "Text"}]}, {"name": "Msg7", "components": [{"type": "Text"}]}]})";

class SmallScene : public ::testing::Test {
protected:
    static constexpr double kStep = 0.05;

    void SetUp() override {
        openStore();
        makeEngine();
    }
    void TearDown() override {
        engine.reset();
        store.reset();
    }

    // Loads the scene, runs `inCode` and then the first frame (first-active hooks).
    // `inCode` makes the managers the scene needs only part of, with just the fields the
    // test uses; a restart makes them again.
    void load(const std::string& json, std::function<void()> inCode = {}) {
        sceneJson = json;
        sceneInCode = std::move(inCode);
        engine->loadSceneText("Test", json);
        if (sceneInCode) sceneInCode();
        frame();
    }

    template <class T>
    T& addComponent(const std::string& path) {
        GameObject* o = find(path);
        if (!o) throw std::runtime_error(path + " is not in the scene");
        return *o->addComponent<T>();
    }
    Ref<GameObject> object(const std::string& path) { return Ref<GameObject>(find(path)); }
    template <class T>
    Ref<T> ref(const std::string& path) {
        return Ref<T>(&component<T>(path));
    }
    // The text table on `path` with the warning bar at /Canvas/Warningbar; `labels` sets
    // the other texts the test reads before the table fills them in.
    Language_Ctrl& addTexts(const std::string& path, int languageCode,
                            const std::function<void(Language_Ctrl&)>& labels = {}) {
        auto& texts = addComponent<Language_Ctrl>(path);
        texts.LanguageCode = languageCode;
        texts.Warningbar = object("/Canvas/Warningbar");
        if (labels) labels(texts);
        texts.LanguageStart();
        return texts;
    }
    // A new install: an empty store of its own, no scene yet.
    void fresh() {
        engine.reset();
        store.reset();
        ++install_;
        openStore();
        makeEngine();
    }
    // The game closed and opened again `awaySeconds` later, on the same store.
    void restart(double awaySeconds = 0) {
        engine.reset();
        store.reset();
        clock.advance(awaySeconds);
        openStore();
        makeEngine();
        load(sceneJson, sceneInCode);
    }
    void frame(double dt = kStep) {
        clock.advance(dt);
        engine->frame(dt);
    }
    // Runs frames for `seconds` of game and wall-clock time.
    void wait(double seconds) {
        int steps = int(seconds / kStep + 0.5);
        for (int i = 0; i < steps; ++i) frame();
    }

    GameObject* find(const std::string& path) { return findObject(engine->scene(), path); }
    template <class T>
    T& component(const std::string& path) {
        return findComponent<T>(engine->scene(), path);
    }
    std::string text(const std::string& path) { return component<Text>(path).text; }
    bool shown(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    // The warning messages shown now, by index, of the bar at /Canvas/Warningbar.
    std::string warnings() {
        std::string up;
        GameObject* bar = find("/Canvas/Warningbar");
        if (!bar || !bar->activeSelf()) return up;
        for (int i = 0; i < bar->childCount(); ++i)
            if (bar->child(i)->activeSelf()) up += std::to_string(i);
        return up;
    }
    void setTime(const std::string& timestamp) { clock.set(*parseTimestamp(timestamp)); }
    std::string now() { return formatTimestamp(clock.now()); }

    TempFolder folder;
    std::unique_ptr<SqlitePrefs> store;
    ManualWallClock clock{*parseTimestamp("2026-12-23 12:00:00")};
    Random rnd{7};
    SilentAudio audio;
    RecordingBridge bridge;
    std::unique_ptr<Engine> engine;
    std::string sceneJson;
    std::function<void()> sceneInCode;

private:
    int install_ = 0;
    void openStore() {
        store = std::make_unique<SqlitePrefs>(folder.file("prefs-" + std::to_string(install_) + ".sqlite"));
    }
    void makeEngine() {
        EngineServices s;
        s.prefs = store.get();
        s.wallClock = &clock;
        s.random = &rnd;
        s.audio = &audio;
        s.bridge = &bridge;
        s.languages = fernHollow().languages;  // the engine's own texts, as the game gives them
        s.language = "en";
        engine = std::make_unique<Engine>(std::move(s));
    }
};

}  // namespace fh::testing
