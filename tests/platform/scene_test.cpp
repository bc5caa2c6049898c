// The scene model: hook order, tasks and delayed calls, copies, removal, load errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/scene.h"

namespace fh {
namespace {

// Written to by every component below and read by the tests. SetUp empties it, and tests that only
// care about what follows the load clear it a second time.
std::vector<std::string> journal;

// Writes every hook it gets into the journal as "<object>.<hook>".
class Probe : public Component {
public:
    Ref<GameObject> other;
    int value = 0;
    std::vector<Ref<GameObject>> list;
    // These strings are the keys and operation names that the scene texts and bindings below use,
    // so renaming one here breaks them. A key that isn't listed stops the load, as the
    // UnknownField case shows with 'colour'.
    void fields(Fields& f) override {
        f.field("other", other);
        f.field("value", value);
        f.field("list", list);
        f.operation("Bump", this, &Probe::Bump);
        f.operation("Add", this, &Probe::Add);
    }
    void Bump() { journal.push_back(gameObject().name + ".Bump"); }
    void Add(int n) { value += n; }
    void onCreate() override { note("create"); }
    void onActivate() override { note("activate"); }
    void onDeactivate() override { note("deactivate"); }
    void onFirstActive() override { note("first"); }
    void onFrame() override {
        if (logFrames) note("frame");
    }
    void afterFrame() override {
        if (logFrames) note("after");
    }
    void note(const char* what) { journal.push_back(gameObject().name + "." + what); }
    // Off unless set, so the exact journal comparisons see the creation, activation and
    // first-active hooks without two more entries per object and frame.
    bool logFrames = false;
};
// Makes the class known under its own name, which is what the "type" entries in the scene texts
// refer to.
FH_COMPONENT(Probe)

// Runs a task that journals each of its steps with the frame number.
class Stepper : public Component {
public:
    // The start entry is written before startTask returns: the deactivation test finds "start@0"
    // although its task is stopped before any frame runs. Each later entry carries the number of
    // the frame that resumed the task.
    Task waitTwice(double s) {
        journal.push_back("start@" + std::to_string(engine().frameCount()));
        co_await waitSeconds(s);
        journal.push_back("one@" + std::to_string(engine().frameCount()));
        co_await waitSeconds(s);
        journal.push_back("two@" + std::to_string(engine().frameCount()));
    }
    // Both waits can end within one frame: nextFrame resumes in the task phase, and endOfFrame
    // resumes later in that same frame, once the afterFrame hooks have run.
    Task frameThenEnd() {
        co_await nextFrame();
        journal.push_back("next@" + std::to_string(engine().frameCount()));
        co_await endOfFrame();
        journal.push_back("end@" + std::to_string(engine().frameCount()));
    }
    // Writes on each frame, so tests interested only in tasks or delayed calls strip the entries
    // starting with "after" before they compare.
    void afterFrame() override { journal.push_back("after@" + std::to_string(engine().frameCount())); }
    void fields(Fields& f) override { f.operation("Ping", this, &Stepper::Ping); }
    void Ping() { journal.push_back("ping@" + std::to_string(engine().frameCount())); }
};
FH_COMPONENT(Stepper)

// Shows another object and makes a component of its own in its first-active hook.
class Shower : public Component {
public:
    Ref<GameObject> other;
    void fields(Fields& f) override { f.field("other", other); }
    void onFirstActive() override {
        // Activation runs inside setActive, and creation and activation inside addComponent, so
        // swapping these two calls would swap the journal entries the test expects.
        other->setActive(true);
        gameObject().addComponent<Probe>();
    }
};
FH_COMPONENT(Shower)

class SceneTest : public ::testing::Test {
protected:
    // The engine is handed plain pointers to audio and rnd, which are members of the fixture, so
    // it must not outlive them. TearDown drops it while both still exist.
    void SetUp() override {
        journal.clear();
        EngineServices s;
        s.audio = &audio;
        s.random = &rnd;
        engine = std::make_unique<Engine>(std::move(s));
    }
    void TearDown() override { engine.reset(); }
    void load(const std::string& json) { engine->loadSceneText("Test", json); }
    // A fixed step of 1/60 s lets the tests turn seconds into frame numbers: 0.1 s is six frames.
    // The count stands at 0 after a load and is 1 during the first call.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine->frame(1.0 / 60.0);
    }
    GameObject* find(const std::string& p) { return engine->scene().find(p); }

    SilentAudio audio;
    Random rnd{1};
    std::unique_ptr<Engine> engine;
};

TEST_F(SceneTest, LoadRunsEveryCreationHookBeforeAnyActivationParentsFirst) {
    load(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe"}], "children": [
            {"name": "A1", "components": [{"type": "Probe"}]},
            {"name": "A2", "active": false, "components": [{"type": "Probe"}]}]},
        {"name": "B", "components": [{"type": "Probe"}]},
        {"name": "T", "template": true, "components": [{"type": "Probe"}]}]})");
    // A2 is inactive, so it is created but not activated. The template T gets neither hook. All
    // creations come before the first activation, with each parent ahead of its children.
    std::vector<std::string> want{"A.create", "A1.create", "A2.create", "B.create",
                                  "A.activate", "A1.activate", "B.activate"};
    EXPECT_EQ(journal, want);
    journal.clear();
    frame();
    // Loading alone doesn't run the first-active hook; it waits for the first frame after
    // activation.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.first", "A1.first", "B.first"}));
    journal.clear();
    find("/A/A2")->setActive(true);
    frame();
    // The activate entry comes from setActive itself, the first-active entry from the frame after
    // it.
    EXPECT_EQ(journal, (std::vector<std::string>{"A2.activate", "A2.first"}));
}

TEST_F(SceneTest, FrameOrderIsFirstActiveFrameTasksAfter) {
    load(R"({"objects": [{"name": "S", "components": [{"type": "Stepper"}]}]})");
    auto* s = find("/S")->getComponent<Stepper>();
    // No clearing is needed after the load, because Stepper journals nothing when it is created or
    // activated and frameThenEnd writes nothing before its first wait.
    s->startTask(s->frameThenEnd());
    frame();
    // the task waited for the next frame: it resumes in frame 1's task phase, then at its end
    EXPECT_EQ(journal, (std::vector<std::string>{"next@1", "after@1", "end@1"}));
}

TEST_F(SceneTest, ShownByAFirstActiveHookStartsInTheSameFrameMadeByOneWaitsForTheNext) {
    // A refers to an object that is listed after it and is inactive, and the reference still
    // resolves.
    load(R"({"objects": [{"name": "A", "components": [{"type": "Shower", "other": "/B"}]},
                         {"name": "B", "active": false, "components": [{"type": "Probe"}]}]})");
    journal.clear();
    frame();
    // Shower's hook on A shows B, giving B.activate, then adds a Probe to A, giving A.create and
    // A.activate. B's first-active hook still runs in this frame, while the new Probe's has to
    // wait for the next one.
    EXPECT_EQ(journal, (std::vector<std::string>{"B.activate", "A.create", "A.activate", "B.first"}));
    journal.clear();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.first"}));
}

TEST_F(SceneTest, WaitSecondsResumesAtTheFirstFrameWhoseTimeIsDue) {
    load(R"({"objects": [{"name": "S", "components": [{"type": "Stepper"}]}]})");
    auto* s = find("/S")->getComponent<Stepper>();
    frame();  // time 1/60
    journal.clear();
    s->startTask(s->waitTwice(0.1));
    // Runs frames 2 to 14, one more than the last wait needs. The due times fall on frame times,
    // 1/60 + 6/60 = 7/60 and then 13/60, so a task resumes in the frame that reaches its due time
    // and not in the one after.
    frame(13);
    std::erase_if(journal, [](auto& j) { return j.rfind("after", 0) == 0; });
    // started in frame 1: due at 1/60 + 0.1 = frame 7, then frame 13
    EXPECT_EQ(journal, (std::vector<std::string>{"start@1", "one@7", "two@13"}));
}

TEST_F(SceneTest, DeactivationStopsTasksAndReactivationDoesNotResumeThem) {
    load(R"({"objects": [{"name": "P", "children": [{"name": "S", "components": [{"type": "Stepper"}]}]}]})");
    auto* s = find("/P/S")->getComponent<Stepper>();
    s->startTask(s->waitTwice(0.05));
    EXPECT_EQ(engine->scene().runningTasks(), 1u);
    find("/P")->setActive(false);  // the parent going inactive stops it
    // The task is gone as soon as setActive returns, with no frame in between.
    EXPECT_EQ(engine->scene().runningTasks(), 0u);
    find("/P")->setActive(true);
    frame(10);  // long enough for both of its waits
    std::erase_if(journal, [](auto& j) { return j.rfind("after", 0) == 0; });
    // The waits of 0.05 s are three frames each, so a task that had been resumed would have
    // written two more entries by frame 6.
    EXPECT_EQ(journal, (std::vector<std::string>{"start@0"}));
}

TEST_F(SceneTest, StoppingByHandleEndsOnlyThatTask) {
    load(R"({"objects": [{"name": "S", "components": [{"type": "Stepper"}]}]})");
    auto* s = find("/S")->getComponent<Stepper>();
    TaskHandle a = s->startTask(s->waitTwice(0.05));
    TaskHandle b = s->startTask(s->waitTwice(0.05));
    s->stopTask(a);
    // Stopping clears the caller's handle at once.
    EXPECT_FALSE(a);
    frame(10);
    // Both tasks write the same texts, so the entries can't be told apart by content. Only their
    // number shows that one task finished and the other didn't.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](auto& j) { return j.rfind("two", 0) == 0; }), 1);
    // The task of b has already written its last entry, so a handle that reads true doesn't mean
    // its task is still running.
    EXPECT_TRUE(b);
}

TEST_F(SceneTest, DelayedCallsSurviveDeactivationButNotRemoval) {
    load(R"({"objects": [{"name": "S", "components": [{"type": "Stepper"}]},
                         {"name": "R", "components": [{"type": "Stepper"}]}]})");
    auto* s = find("/S")->getComponent<Stepper>();
    auto* r = find("/R")->getComponent<Stepper>();
    // The call is looked up by the name "Ping", which Stepper registers in fields().
    s->invoke("Ping", 0.1f);
    r->invoke("Ping", 0.1f);
    find("/S")->setActive(false);
    find("/R")->destroy();
    frame(7);
    std::erase_if(journal, [](auto& j) { return j.rfind("after", 0) == 0; });
    // A delay of 0.1 s from time 0 is six frames. The inactive S still gets its call, and the one
    // for the destroyed R is dropped.
    EXPECT_EQ(journal, (std::vector<std::string>{"ping@6"}));
}

TEST_F(SceneTest, RemovedObjectsReadAsNoneAfterTheFrame) {
    load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "/B"}]}, {"name": "B"}]})");
    auto* p = find("/A")->getComponent<Probe>();
    ASSERT_TRUE(p->other);
    find("/B")->destroy();
    EXPECT_TRUE(p->other);  // still there until the frame ends
    frame();
    // The reference turns false by itself; nobody has to clear it when its target goes.
    EXPECT_FALSE(p->other);
    EXPECT_EQ(find("/B"), nullptr);
}

TEST_F(SceneTest, ReloadedSceneLeavesNoStaleReference) {
    load(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    // A Ref can hold a component as well as an object.
    Ref<Probe> old(find("/A")->getComponent<Probe>());
    load(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    // The new scene has an equal Probe at the same path, but a reference follows the instance it
    // was given and not the path, so it doesn't latch on to the new one.
    EXPECT_FALSE(old);
}

TEST_F(SceneTest, CopiesPointIntoThemselvesAndRunHooksInsideTheCall) {
    load(R"({"objects": [
        {"name": "Outside"},
        {"name": "T", "template": true, "components": [{"type": "Probe", "other": "./Icon", "value": 4,
                                                          "list": ["./Icon", "/Outside"]}],
         "children": [{"name": "Icon"}]},
        {"name": "Root"}]})");
    journal.clear();
    GameObject* c = engine->scene().copy(find("/T"), find("/Root"));
    // The copy keeps the name T, so these entries are its own; the template itself has written
    // none. Both hooks have run by the time copy() returns.
    EXPECT_EQ(journal, (std::vector<std::string>{"T.create", "T.activate"}));
    auto* p = c->getComponent<Probe>();
    EXPECT_EQ(p->value, 4);
    // A reference to something inside the copied tree is moved to the matching object of the copy,
    // in lists as well. One that points outside, such as /Outside, keeps its target.
    EXPECT_EQ(p->other.get(), c->findChild("Icon"));
    EXPECT_EQ(p->list[0].get(), c->findChild("Icon"));
    EXPECT_EQ(p->list[1].get(), find("/Outside"));
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_FALSE(find("/T")->activeInHierarchy());
}

TEST_F(SceneTest, ReparentingKeepsWorldOrLocalPlacementAndPutsTheChildLast) {
    load(R"({"objects": [
        {"name": "A", "pos": [10, 0], "scale": 2},
        {"name": "B", "pos": [0, 5], "children": [{"name": "X", "pos": [1, 1]}, {"name": "Y"}]}]})");
    GameObject* x = find("/B/X");
    // With true the world placement stays: X is at (0, 5) + (1, 1) = (1, 6). Under A, at (10, 0)
    // with scale 2, its local position becomes ((1 - 10) / 2, 6 / 2) = (-4.5, 3) and its local
    // scale 1 / 2.
    x->setParent(find("/A"), true);
    EXPECT_FLOAT_EQ(x->worldPosition().x, 1);
    EXPECT_FLOAT_EQ(x->worldPosition().y, 6);
    EXPECT_FLOAT_EQ(x->transform.localScale.x, 0.5f);
    x->setParent(find("/B"), false);
    // X was child 0 before it left; now Y holds that place and X comes back behind it.
    EXPECT_EQ(find("/B")->child(1), x);  // last child
    // the local placement under A, (-4.5, 3), is kept under B at (0, 5)
    EXPECT_FLOAT_EQ(x->transform.localPosition.x, -4.5f);
    // The local y of 3 is added to B's 5.
    EXPECT_FLOAT_EQ(x->worldPosition().y, 8);
}

TEST_F(SceneTest, IndexedPathsPickTheNthChildOfThatName) {
    load(R"({"objects": [{"name": "R", "children": [{"name": "E", "tag": "a"}, {"name": "F"}, {"name": "E", "tag": "b"}]}]})");
    EXPECT_EQ(find("/R/E")->tag, "a");
    // The index counts from 0 and only among children of that name, so F is passed over and E[1]
    // is the third child. A path without an index takes the first match, and an index past the
    // last one gives null.
    EXPECT_EQ(find("/R/E[1]")->tag, "b");
    EXPECT_EQ(find("/R/E[2]"), nullptr);
}

TEST_F(SceneTest, UseStartsFromACopyAndPatches) {
    load(R"({"objects": [
        {"name": "T", "template": true, "components": [{"type": "Probe", "value": 1, "other": "./Icon"}],
         "children": [{"name": "Icon", "tag": "icon"}]},
        {"name": "C", "use": "/T", "pos": [3, 0], "components": [{"type": "Probe", "value": 9}],
         "children": [{"patch": "Icon", "tag": "patched"}]}]})");
    GameObject* c = find("/C");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    // The Probe entry under C changes only the fields it lists: value goes from 1 to 9, while
    // other keeps what the copy gave it, now pointing at C's own Icon.
    EXPECT_EQ(c->getComponent<Probe>()->value, 9);
    EXPECT_EQ(c->getComponent<Probe>()->other.get(), c->findChild("Icon"));
    EXPECT_EQ(c->findChild("Icon")->tag, "patched");
    // The patch touches the copy alone and leaves the template's child as it was.
    EXPECT_EQ(find("/T/Icon")->tag, "icon");
}

TEST_F(SceneTest, ButtonBindingsCallOperationsByNameWithArguments) {
    load(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    OperationBinding b;
    b.target = Ref<GameObject>(find("/A"));
    b.component = "Probe";
    b.operation = "Add";
    // The arguments are a JSON array, and the 5 reaches Add as its int parameter.
    b.args = nlohmann::json::array({5});
    b.call();
    b.call();
    // Two calls of 5 each: a binding can be called again and keeps its arguments.
    EXPECT_EQ(find("/A")->getComponent<Probe>()->value, 10);
}

// The name becomes part of the test's name, where gtest accepts only letters, digits and
// underscores. mustSay has to occur somewhere in the error text but needn't be all of it.
struct BrokenCase {
    const char* name;
    const char* json;
    const char* mustSay;
};

class BrokenSceneTest : public SceneTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, StopsTheLoadNamingThePathAndTheFault) {
    // A plain try block, because the message has to be checked as well as the type. FAIL leaves
    // the test at once when nothing is thrown.
    try {
        load(GetParam().json);
        FAIL() << "the load went through";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().mustSay), std::string::npos) << e.what();
    }
    // A failed load leaves no half-built scene behind.
    EXPECT_FALSE(engine->hasScene());
}

// Each case has one fault. Operation names are checked while loading too: the Button bound to
// Probe.Nope is refused without a click.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"UnknownComponent", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                   "/A/B: unknown component 'Nope'"},
        BrokenCase{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
                   "/A: Probe has no field 'colour'"},
        BrokenCase{"UnresolvedReference", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "/Missing"}]}]})",
                   "/A Probe: reference '/Missing' does not resolve"},
        BrokenCase{"UnknownOperation",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"call": "Probe.Nope"}]}]}]})",
                   "has no operation Nope"},
        BrokenCase{"WrongValueKind", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": "x"}]}]})",
                   "/A Probe: field 'value'"},
        BrokenCase{"MissingInclude", R"({"objects": [{"include": "nowhere.json"}]})", "include 'nowhere.json' not found"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace fh

namespace fh {
namespace {

// Reloads the scene from its foreground hook, as the return-home timer does.
class ReloadOnReturn : public Component {
public:
    void onForeground() override {
        journal.push_back("foreground");
        // Asks for a new scene while the hooks of the present one are still being run, this
        // component's among them. The replacement therefore has to wait until they are done.
        engine().loadSceneText("Test", R"({"objects": [{"name": "Fresh"}]})");
    }
};
FH_COMPONENT(ReloadOnReturn)

class ReturnNote : public Component {
public:
    void onForeground() override { journal.push_back("note"); }
};
FH_COMPONENT(ReturnNote)

TEST_F(SceneTest, AReloadAskedForOnReturnHappensAfterEveryForegroundHook) {
    // A is listed first, so its reload is asked for before B has had its hook.
    load(R"({"objects": [{"name": "A", "components": [{"type": "ReloadOnReturn"}]},
                         {"name": "B", "components": [{"type": "ReturnNote"}]}]})");
    journal.clear();
    engine->goToBackground();
    engine->comeToForeground();
    // B still hears of the return before the scene is replaced
    EXPECT_EQ(journal, (std::vector<std::string>{"foreground", "note"}));
    // The reload is complete when comeToForeground returns; no frame is needed.
    EXPECT_NE(find("/Fresh"), nullptr);
}

}  // namespace
}  // namespace fh
