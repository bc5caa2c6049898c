// Tweens: the easing curves, their names in scene files, and moving an object.
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace fh {
namespace {

// Carries a curve as a scene field.
class EaseProbe : public Component {
public:
    // Linear is the default, so a test that reads another curve knows it came from the scene text.
    Ease curve = Ease::Linear;
    void fields(Fields& f) override { f.field("curve", curve); }
};
// Registers the type, so that scene text can create it by the name "EaseProbe".
FH_COMPONENT(EaseProbe)

struct Pair {
    // Three curves of one family, so that each can be checked against the others.
    Ease in, out, inOut;
    bool halves = true;  // Back and Elastic shape their InOut curves on their own
};
const Pair kPairs[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

// Walks the enum by number, so it relies on the values running from 0 without gaps and on
// InOutBounce being the last. A curve added after it would not be tested.
TEST(EaseCurves, EveryCurveRunsFromStartToEnd) {
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        Ease c = Ease(i);
        // Both ends are compared exactly, without a tolerance: a moved object must land on its
        // target and not just beside it.
        EXPECT_EQ(ease(c, 0), 0) << easeName(c);
        EXPECT_EQ(ease(c, 1), 1) << easeName(c);
        EXPECT_EQ(ease(c, -0.5f), 0) << easeName(c);  // clamped outside the flight
        EXPECT_EQ(ease(c, 2), 1) << easeName(c);
        EXPECT_EQ(easeByName(easeName(c)), c);
    }
    // Names are matched with their case, and an unknown or empty one gives no value instead of a
    // default curve.
    EXPECT_EQ(easeByName("outback"), std::nullopt);
    EXPECT_EQ(easeByName(""), std::nullopt);
}

// An "Out" curve is its "In" curve turned about the centre, and an "InOut" curve runs
// the "In" curve at double speed up to the half way point.
TEST(EaseCurves, OutCurvesMirrorInCurvesAndInOutJoinsThemHalfWay) {
    for (const Pair& p : kPairs) {
        for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.9f}) {
            // For the Quad family at 0.25, the In curve at 0.75 is 0.5625, so the Out curve must
            // give 0.4375.
            EXPECT_NEAR(ease(p.out, t), 1 - ease(p.in, 1 - t), 1e-4) << easeName(p.out) << " at " << t;
            if (!p.halves) continue;
            // For Quad at 0.25 this is InQuad(0.5) / 2 = 0.125. At 0.6 it is 0.5 + OutQuad(0.2) /
            // 2 = 0.5 + 0.36 / 2 = 0.68.
            float half = t < 0.5f ? ease(p.in, 2 * t) / 2 : 0.5f + ease(p.out, 2 * t - 1) / 2;
            EXPECT_NEAR(ease(p.inOut, t), half, 1e-4) << easeName(p.inOut) << " at " << t;
        }
        // This holds for Back and Elastic as well, so it stands outside the check that skips them.
        EXPECT_NEAR(ease(p.inOut, 0.5f), 0.5f, 1e-4) << easeName(p.inOut);
    }
}

TEST(EaseCurves, KnownValues) {
    struct Case {
        Ease curve;
        float t, expected;
    };
    // The expected numbers come from the formulas, not from a run. OutCubic is 1 - 0.5^3 = 0.875,
    // InExpo is 2^(10 * 0.5 - 10) = 1/32, and InBack is 2.70158 t^3 - 1.70158 t^2, which at one
    // half is about -0.088.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, 1 - 0.70710678f},
        {Ease::InExpo, 0.5f, 1.f / 32},
        {Ease::OutBounce, 1 / 2.75f, 1},  // the first bounce touches the ground
        {Ease::InBack, 0.5f, 2.70158f / 8 - 1.70158f / 4},  // below zero: it draws back first
    };
    for (const Case& c : cases) EXPECT_NEAR(ease(c.curve, c.t), c.expected, 1e-5) << easeName(c.curve);
    // Back curves leave the range from 0 to 1 in mid-flight, so code that uses them must not take
    // the result for a fraction.
    EXPECT_LT(ease(Ease::InBack, 0.3f), 0);
    EXPECT_GT(ease(Ease::OutBack, 0.7f), 1);
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineServices s;
        s.audio = &audio;
        s.random = &rnd;
        engine = std::make_unique<Engine>(std::move(s));
        // The icon hangs under a moved and scaled parent, so world and local positions differ: its
        // local (0, 5) is (0 * 2 + 10, 5 * 2) = (10, 10) in the world.
        engine->loadSceneText("Tween", R"({"objects": [
          {"name": "Runner", "components": [{"type": "EaseProbe", "curve": "OutQuad"}]},
          {"name": "Parent", "pos": [10, 0, 0], "scale": [2, 2, 1], "children": [{"name": "Icon", "pos": [0, 5, 0]}]}]})");
        runner = engine->scene().find("/Runner")->getComponent<EaseProbe>();
        icon = engine->scene().find("/Parent/Icon");
    }
    void frames(int n) {
        // An eighth of a second is exact in binary, so eight frames add up to exactly one second
        // and the end of a tween falls on a known frame.
        for (int i = 0; i < n; ++i) engine->frame(0.125);
    }

    // The engine is given pointers to these two. They are declared before it and so are destroyed
    // after it.
    SilentAudio audio;
    Random rnd{1};
    std::unique_ptr<Engine> engine;
    EaseProbe* runner = nullptr;
    GameObject* icon = nullptr;
    int completed = 0;
};

TEST_F(TweenTest, MovesTheWorldPositionAlongTheCurveAndCallsBackOnceAtTheEnd) {
    EXPECT_EQ(runner->curve, Ease::OutQuad);
    ASSERT_EQ(icon->worldPosition(), (Vec3{10, 10, 0}));
    TaskHandle h = moveTo(*runner, *icon, {30, 50, 0}, 1, Ease::InQuad, [&] { ++completed; });
    EXPECT_TRUE(bool(h));
    EXPECT_EQ(icon->worldPosition(), (Vec3{10, 10, 0}));
    frames(4);  // half the time: a quarter of the way along InQuad
    // The way is 20 across and 40 up. A quarter of it gives 10 + 5 = 15 and 10 + 10 = 20, and the
    // local x is (15 - 10) / 2 = 2.5.
    EXPECT_NEAR(icon->worldPosition().x, 15, 1e-4);
    EXPECT_NEAR(icon->worldPosition().y, 20, 1e-4);
    EXPECT_NEAR(icon->transform.localPosition.x, 2.5f, 1e-4);  // world units through the parent's scale
    // Seven of the eight frames are now done, so the callback must still be waiting.
    frames(3);
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(icon->worldPosition(), (Vec3{30, 50, 0}));
    frames(10);
    EXPECT_EQ(completed, 1);
    // A finished tween leaves no task behind in the scene.
    EXPECT_EQ(engine->scene().runningTasks(), 0u);
}

// A caller can therefore finish its own work after moveTo before the callback runs, whatever the
// duration.
TEST_F(TweenTest, NoTimeAtAllStillCallsBackInTheNextFrameNotInsideTheCall) {
    moveTo(*runner, *icon, {0, 0, 0}, 0, Ease::OutBack, [&] { ++completed; });
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(icon->worldPosition(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, StopsWithoutCallingBackWhenTheRunnerHidesOrTheObjectGoes) {
    moveTo(*runner, *icon, {0, 0, 0}, 1, Ease::Linear, [&] { ++completed; });
    frames(2);
    // The runner carries the tween, not the object being moved: hiding it stops the flight though
    // the icon stays active.
    runner->gameObject().setActive(false);
    frames(10);
    EXPECT_EQ(completed, 0);
    Vec3 stoppedAt = icon->worldPosition();
    // Two of eight linear frames take x from 10 to 7.5, so the icon was left on its way and not
    // sent to the target.
    EXPECT_GT(stoppedAt.x, 0);
    // An inactive runner cannot start a tween. The empty handle is the only sign, as the callback
    // will not come.
    EXPECT_FALSE(bool(moveTo(*runner, *icon, {0, 0, 0}, 1, Ease::Linear, [&] { ++completed; })));

    runner->gameObject().setActive(true);
    moveTo(*runner, *icon, {0, 0, 0}, 1, Ease::Linear, [&] { ++completed; });
    frames(1);
    // The target goes while its tween is running. The frames that follow must neither touch the
    // icon nor call back.
    icon->destroy();
    frames(10);
    EXPECT_EQ(completed, 0);
}

TEST(TweenScene, AnUnknownCurveStopsTheLoadNamingTheObject) {
    SilentAudio audio;
    Random rnd{1};
    EngineServices s;
    s.audio = &audio;
    s.random = &rnd;
    Engine engine(std::move(s));
    // Scene files may give a curve by its enum number as well as by name, so changing the order of
    // the enum would change what such scenes mean.
    engine.loadSceneText("ByNumber", R"({"objects": [{"name": "A", "components": [{"type": "EaseProbe", "curve": 23}]}]})");
    EXPECT_EQ(engine.scene().find("/A")->getComponent<EaseProbe>()->curve, Ease::OutBack);
    // An unknown name and a number out of range must both be refused, not turned into a default
    // curve.
    for (const char* bad : {R"("curve": "Wobble")", R"("curve": 99)"}) {
        std::string json = std::string(R"({"objects": [{"name": "A", "components": [{"type": "EaseProbe", )") + bad + "}]}]}";
        try {
            engine.loadSceneText("Bad", json);
            ADD_FAILURE() << bad << " loaded";
        } catch (const SceneError& e) {
            // The error must carry the object's path, so that the bad entry can be found in a
            // large scene.
            EXPECT_NE(std::string(e.what()).find("/A"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace fh
