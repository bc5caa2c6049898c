// Faults inside a frame: what a hook, a task or a bound operation throws leaves the
// frame named by its object and operation, and the engine stays usable after it.
#include "platform/fault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "fern_hollow.h"
#include "platform/animation.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/fault.h"
#include "platform/fields.h"
#include "platform/prefs_sqlite.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/bare_scene.h"
#include "support/temp_folder.h"

namespace fh {
namespace {

constexpr const char* kCrack = "the pot cracked";

// Throws from the one hook, task or delayed call that `failIn` names.
class Faulty : public Component {
public:
    std::string failIn;
    std::string reloadFirst;  // a scene load asked for just before the fault
    bool saveFirst = false;   // a store set just before the fault

    void fields(Fields& f) override {
        f.field("failIn", failIn);
        f.field("reloadFirst", reloadFirst);
        f.field("saveFirst", saveFirst);
        f.operation("Explode", this, &Faulty::Explode);
    }
    void Explode() { throw std::runtime_error(kCrack); }

    void onCreate() override { failIf("onCreate"); }
    void onActivate() override { failIf("onActivate"); }
    void onFirstActive() override {
        if (saveFirst) prefs().setInt("Harvest", 42);
        failIf("onFirstActive");
        if (failIn == "task") startTask(crackAfterAWait());
        if (failIn == "invoke") invoke("Explode", 0.1f);
        if (failIn == "delay") delay(0.1f, [] { throw std::runtime_error(kCrack); });
    }
    void onFrame() override {
        if (!reloadFirst.empty()) engine().loadSceneText(reloadFirst, R"({"objects": []})");
        failIf("onFrame");
    }
    void afterFrame() override { failIf("afterFrame"); }
    void onBackground() override { failIf("onBackground"); }
    void onTriggerEnter(Collider2D&) override { failIf("onTriggerEnter"); }

private:
    void failIf(const char* hook) {
        if (failIn == hook) Explode();
    }
    Task crackAfterAWait() {
        co_await waitSeconds(0.05);
        Explode();
    }
};
FH_COMPONENT(Faulty)

// "/Pot" carries the faulty component; the rest of the scene reaches it.
std::string potScene(const std::string& failIn) {
    return R"({"objects": [
        {"name": "Pot", "components": [
            {"type": "Faulty", "failIn": ")" + failIn + R"("},
            {"type": "BoxCollider2D", "isTrigger": true, "boxSize": [2, 2]},
            {"type": "Button", "onClick": [{"call": "Faulty.Explode"}]}]},
        {"name": "Drop", "components": [
            {"type": "BoxCollider2D", "boxSize": [0.5, 0.5]},
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0}]},
        {"name": "Popup", "components": [
            {"type": "Animator", "playOnActivate": "Show", "clips": [{"name": "Show", "length": 0.2,
             "events": )" + std::string(failIn == "animation" ? R"([{"time": 0.2, "call": {"target": "/Pot", "call": "Faulty.Explode"}}])" : "[]") + R"(}]}]}]})";
}

class FaultTest : public testing::BareScene {
protected:
    void SetUp() override { start(R"({"objects": []})"); }
};

TEST_F(FaultTest, EachHookTaskAndBindingIsNamedAndTheNextLoadHappensAtOnce) {
    struct Case {
        const char* failIn;
        const char* operation;  // a part of the named operation
        void (*drive)(Engine&);
    };
    auto frames = [](Engine& e) {
        for (int i = 0; i < 30; ++i) e.frame(1.0 / 60.0);
    };
    auto background = [](Engine& e) { e.goToBackground(); };
    auto click = [](Engine& e) { e.scene().find("/Pot")->getComponent<Button>()->click(); };
    const Case cases[] = {
        {"onFirstActive", "Faulty.onFirstActive", frames},
        {"onFrame", "Faulty.onFrame", frames},
        {"afterFrame", "Faulty.afterFrame", frames},
        {"onTriggerEnter", "Faulty.onTriggerEnter", frames},
        {"onBackground", "Faulty.onBackground", background},
        {"task", "crackAfterAWait", frames},
        {"invoke", "Faulty.Explode", frames},
        {"delay", "Faulty delayed call", frames},
        {"animation", "Faulty.Explode", frames},
        {"button", "Faulty.Explode", click},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failIn);
        engine->loadSceneText("Faults", potScene(c.failIn));
        try {
            c.drive(*engine);
            ADD_FAILURE() << "no fault came out";
        } catch (const FrameFault& fault) {
            EXPECT_EQ(fault.objectPath(), "/Pot");
            EXPECT_NE(fault.operation().find(c.operation), std::string::npos) << fault.operation();
            EXPECT_EQ(fault.cause(), kCrack);
            EXPECT_NE(std::string(fault.what()).find("/Pot"), std::string::npos) << fault.what();
        }
        // However the frame ended, a load now is not held for a frame end that never came.
        engine->loadSceneText("After", R"({"objects": []})");
        EXPECT_EQ(engine->scene().name(), "After");
        engine->comeToForeground();
    }
}

TEST_F(FaultTest, HooksAtLoadAreNamedToo) {
    for (const char* hook : {"onCreate", "onActivate"}) {
        SCOPED_TRACE(hook);
        try {
            engine->loadSceneText("Faults", potScene(hook));
            ADD_FAILURE() << "no fault came out";
        } catch (const FrameFault& fault) {
            EXPECT_EQ(fault.objectPath(), "/Pot");
            EXPECT_EQ(fault.operation(), std::string("Faulty.") + hook);
        }
        EXPECT_FALSE(engine->hasScene());
    }
}

TEST_F(FaultTest, ALoadAskedForBeforeTheFaultGivesWayToALaterOne) {
    engine->loadSceneText("Faults", R"({"objects": [{"name": "Pot", "components": [
        {"type": "Faulty", "failIn": "onFrame", "reloadFirst": "Stale"}]}]})");
    EXPECT_THROW(frames(1), FrameFault);
    engine->loadSceneText("Fresh", R"({"objects": []})");
    frames(2);
    EXPECT_EQ(engine->scene().name(), "Fresh");
}

// The real app on a store file: a set, then a hook throws in the same frame. The run
// ends with its own status and the object named, and the process goes without closing
// the store; the value is in the file all the same.
TEST(FrameFaultDeathTest, EndsTheRunNamingTheObjectAndTheStoreKeepsTheSet) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "res/scenes");
    std::ofstream(folder.path() / "res/scenes/Faults.json") << R"({"objects": [{"name": "Pot", "components": [
        {"type": "Faulty", "failIn": "onFrame", "saveFirst": true}]}]})";
    AppOptions options;
    options.headless = true;
    options.dataDir = folder.file("data");
    options.resources = folder.file("res");
    options.scene = "Faults";
    options.seed = 1;
    EXPECT_EXIT(std::_Exit(App(fernHollow(), options).run()), ::testing::ExitedWithCode(5),
                "fault in a frame: /Pot: Faulty.onFrame failed: the pot cracked");
    SqlitePrefs store(folder.file("data/prefs.sqlite"));
    EXPECT_EQ(store.getInt("Harvest", -1), 42);
}

}  // namespace
}  // namespace fh
