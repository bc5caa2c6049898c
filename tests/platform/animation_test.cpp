// The animation player: clips from scene data, interpolation, events, triggers, speed.
#include "platform/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace fh {
namespace {

// Counts the operations animation events call on it.
class AnimEventProbe : public Component {
public:
    int ends = 0;
    std::vector<int> marks;
    std::function<void()> onEnd;
    // The names given here are what scene data calls, as in "AnimEventProbe.End". A call that
    // names no registered operation makes the scene load throw SceneError.
    void fields(Fields& f) override {
        f.operation("End", this, &AnimEventProbe::End);
        f.operation("Mark", this, &AnimEventProbe::Mark);
    }
    void End() {
        // Counted before the callback runs, so a callback that switches the clip still leaves this
        // End on record.
        ++ends;
        if (onEnd) onEnd();
    }
    void Mark(int n) { marks.push_back(n); }
};
FH_COMPONENT(AnimEventProbe)

const char* kScene = R"({"objects": [
  {"name": "Popup", "components": [
     {"type": "AnimEventProbe"},
     {"type": "Animator", "playOnActivate": "Show", "triggers": {"Open": "Show", "Spin": "Turn"},
      "clips": [
        {"name": "Show", "length": 0.5, "tracks": [
           {"path": ".", "property": "scale", "keys": [[0, 0.5], [0.5, 1]]},
           {"path": "./Card", "property": "posY", "keys": [[0, 100], [0.2, 300], [0.5, 0]]},
           {"path": "./Card", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
           {"path": "./Badge", "property": "active", "keys": [[0, 0], [0.25, 1]]}],
         "events": [{"time": 0.5, "call": {"call": "AnimEventProbe.End"}}]},
        {"name": "Turn", "length": 1, "loop": true, "tracks": [
           {"property": "rotation", "keys": [[0, 0], [1, 360]]},
           {"property": "scaleX", "keys": [[0, 1], [1, 3]]}],
         "events": [{"time": 0, "call": {"call": "AnimEventProbe.Mark", "args": [0]}},
                    {"time": 0.5, "call": {"call": "AnimEventProbe.Mark", "args": [5]}}]}]}],
   "children": [
     {"name": "Card", "components": [{"type": "Image"}]},
     {"name": "Badge", "active": false}]}]})";

// The scene holds one Popup whose Animator starts "Show" on activation, so a test body begins with
// that clip already running at time 0. "Show" is 0.5 s long and ends with an event; "Turn" loops
// every second.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineServices s;
        // The engine gets plain pointers to the fixture's audio and random source, so both must
        // outlive it.
        s.audio = &audio;
        s.random = &rnd;
        engine = std::make_unique<Engine>(std::move(s));
        engine->loadSceneText("Anim", kScene);
        popup = engine->scene().find("/Popup");
        card = engine->scene().find("/Popup/Card");
        animator = popup->getComponent<Animator>();
        probe = popup->getComponent<AnimEventProbe>();
    }
    // Drops the engine while the services it points to still exist. The object and component
    // pointers below must not be used after this.
    void TearDown() override { engine.reset(); }
    // With the default step, n frames are n * 0.05 s, so ten frames make up the whole "Show" clip.
    void frames(int n, double dt = 0.05) {
        for (int i = 0; i < n; ++i) engine->frame(dt);
    }

    SilentAudio audio;
    Random rnd{1};
    std::unique_ptr<Engine> engine;
    // Pointers into the scene loaded by SetUp, not owned here. A test that loads another scene
    // looks up its own objects.
    GameObject* popup = nullptr;
    GameObject* card = nullptr;
    Animator* animator = nullptr;
    AnimEventProbe* probe = nullptr;
};

TEST_F(AnimationTest, TracksInterpolateLinearlyBetweenKeys) {
    ASSERT_TRUE(animator->isPlaying());
    EXPECT_EQ(animator->currentClip(), "Show");
    EXPECT_FLOAT_EQ(popup->transform.localScale.x, 0.5f);  // applied at once on play
    struct Case {
        float t;
        float scale, posY, alpha;
        bool badge;
    };
    // At 0.35 s, "Show" is 70% through, so scale is 0.5 + 0.5 * 0.7 = 0.85. The card is halfway
    // from 300 at 0.2 to 0 at 0.5, so posY is 150. The badge does not interpolate: it stays off at
    // 0.2 and switches on once the key at 0.25 has passed.
    std::vector<Case> cases{
        {0.1f, 0.6f, 200, 0.2f, false},
        {0.2f, 0.7f, 300, 0.4f, false},
        {0.35f, 0.85f, 150, 0.7f, true},
    };
    float now = 0;
    for (auto& c : cases) {
        // advance() takes a time step, not a position, so each case passes only the time since the
        // one before.
        animator->advance(c.t - now);
        now = c.t;
        EXPECT_NEAR(popup->transform.localScale.x, c.scale, 1e-4) << c.t;
        EXPECT_NEAR(popup->transform.localScale.y, c.scale, 1e-4) << c.t;
        EXPECT_NEAR(card->transform.localPosition.y, c.posY, 1e-3) << c.t;
        EXPECT_NEAR(card->getComponent<Image>()->color.a, c.alpha, 1e-4) << c.t;
        EXPECT_EQ(popup->findChild("Badge")->activeSelf(), c.badge) << c.t;
    }
}

TEST_F(AnimationTest, EndEventFiresOnceAndTheClipHoldsItsLastValues) {
    frames(9);  // 0.45 s
    EXPECT_EQ(probe->ends, 0);
    EXPECT_TRUE(animator->isPlaying());
    // The tenth step must reach the end at 0.5 s; rounding in the added-up time must not leave the
    // clip just short of it.
    frames(1);  // exactly the end
    EXPECT_EQ(probe->ends, 1);
    EXPECT_FALSE(animator->isPlaying());
    // Another full second, twice the clip's length, shows that a clip that has ended neither
    // restarts nor fires again.
    frames(20);
    EXPECT_EQ(probe->ends, 1);
    EXPECT_FLOAT_EQ(popup->transform.localScale.x, 1);
    EXPECT_FLOAT_EQ(card->transform.localPosition.y, 0);
    EXPECT_FLOAT_EQ(card->getComponent<Image>()->color.a, 1);
}

TEST_F(AnimationTest, FrameOverTheEndStillFiresTheEndEvent) {
    // One step of four clip lengths jumps over the later keys and the event together. The pose
    // must still be that of the last keys.
    frames(1, 2.0);
    EXPECT_EQ(probe->ends, 1);
    EXPECT_FLOAT_EQ(popup->transform.localScale.x, 1);
}

TEST_F(AnimationTest, TriggersPlayTheirClipFromTheStart) {
    // Moves 0.2 s into "Show" first, so the zero clip time below proves a fresh start and not a
    // time carried over.
    frames(4);
    animator->setTrigger("Spin");
    EXPECT_EQ(animator->currentClip(), "Turn");
    EXPECT_FLOAT_EQ(animator->clipTime(), 0);
    animator->advance(0.25f);
    EXPECT_NEAR(popup->transform.localRotation, 90, 1e-3);
    animator->setTrigger("Open");
    EXPECT_EQ(animator->currentClip(), "Show");
    // "Turn" had scaleX at 1.5 by now. Playing "Show" applies its first keys at once, with no
    // advance() needed to bring the scale to 0.5.
    EXPECT_FLOAT_EQ(popup->transform.localScale.x, 0.5f);
    animator->setTrigger("NoSuchTrigger");  // ignored
    EXPECT_EQ(animator->currentClip(), "Show");
    // play() restarts a clip that is already running
    animator->advance(0.2f);
    animator->play("Show");
    EXPECT_FLOAT_EQ(animator->clipTime(), 0);
}

TEST_F(AnimationTest, LoopingClipWrapsAndFiresEachEventOncePerLoop) {
    animator->play("Turn");
    animator->advance(0.25f);  // the event at 0 fires as time starts to run
    EXPECT_EQ(probe->marks, (std::vector<int>{0}));
    animator->advance(1.0f);  // 1.25: past 0.5, then the wrap at 1 (the next 0)
    EXPECT_EQ(probe->marks, (std::vector<int>{0, 5, 0}));
    // The wrap keeps the remainder: 0.25 + 1.0 = 1.25 leaves 0.25, which is 90 of the 360 degrees.
    EXPECT_NEAR(animator->clipTime(), 0.25f, 1e-4);
    EXPECT_NEAR(popup->transform.localRotation, 90, 1e-3);
    EXPECT_TRUE(animator->isPlaying());
}

// A decorative loop at a rate of its own takes a new pose only that often: the frames
// between show the same picture, and the motion keeps its speed and its events.
TEST_F(AnimationTest, ALowRateClipPosesOnlyAtItsOwnRate) {
    // "Spin" turns 360 degrees in 2 s, so at 10 poses a second each pose is 18 degrees on. Its
    // event at 1.01 and the end of "Grow" at 0.25 both fall between poses on purpose.
    engine->loadSceneText("Rate", R"({"objects": [
      {"name": "Icon", "components": [
         {"type": "AnimEventProbe"},
         {"type": "Animator", "playOnActivate": "Spin", "clips": [
            {"name": "Spin", "length": 2, "loop": true, "rate": 10,
             "tracks": [{"property": "rotation", "keys": [[0, 0], [2, -360]]}],
             "events": [{"time": 1.01, "call": {"call": "AnimEventProbe.Mark", "args": [1]}}]},
            {"name": "Grow", "length": 0.25, "rate": 10,
             "tracks": [{"property": "scale", "keys": [[0, 1], [0.25, 2]]}]}]}]}]})");
    GameObject* icon = engine->scene().find("/Icon");
    auto* probe1 = icon->getComponent<AnimEventProbe>();
    std::vector<float> seen;
    for (int i = 0; i < 120; ++i) {  // two seconds at 60 frames a second
        engine->frame(1.0 / 60);
        // Exact comparison is right here: a frame without a new pose leaves the rotation
        // untouched, so each change is one pose.
        if (seen.empty() || icon->transform.localRotation != seen.back()) seen.push_back(icon->transform.localRotation);
    }
    // Poses every tenth of a second, 18 degrees apart, where the loop stands then.
    ASSERT_GE(seen.size(), 19u);
    // Two seconds at rate 10 give 20 poses; one either way allows for where the first and last
    // fall.
    ASSERT_LE(seen.size(), 21u);
    for (std::size_t k = 1; k + 1 < seen.size(); ++k) {
        // Adding 360 before fmod takes the step across the wrap: from -342 to 0 it gives 18, just
        // as from -18 to -36.
        float step = std::fmod(seen[k] - seen[k + 1] + 360.f, 360.f);
        EXPECT_NEAR(step, 18, 1e-2) << k;
        // Distance to the nearest multiple of 18, from either side: a remainder of 17.99 counts as
        // 0.01 off, not 17.99.
        EXPECT_NEAR(std::fmod(-seen[k] + 360.f, 18.f) < 9 ? std::fmod(-seen[k] + 360.f, 18.f)
                                                            : 18 - std::fmod(-seen[k] + 360.f, 18.f),
                    0, 1e-2)
            << k;
    }
    EXPECT_EQ(probe1->marks, (std::vector<int>{1})) << "an event fires at its own time, between poses";
    // A clip that ends takes its last values at its end, between two poses.
    icon->getComponent<Animator>()->play("Grow");
    // Half a second, twice the length of "Grow". A pose held from 0.2 s would leave the scale at
    // 1.8.
    for (int i = 0; i < 30; ++i) engine->frame(1.0 / 60);
    EXPECT_FLOAT_EQ(icon->transform.localScale.x, 2);
}

// A resting window loop sleeps until the next pose: the scene tells when it is due and
// which frames took one.
TEST_F(AnimationTest, TheSceneKnowsWhenALowRateClipPosesNext) {
    engine->loadSceneText("Rate", R"({"objects": [
      {"name": "Icon", "components": [
         {"type": "Animator", "playOnActivate": "Spin", "clips": [
            {"name": "Spin", "length": 2, "loop": true, "rate": 12,
             "tracks": [{"property": "rotation", "keys": [[0, 0], [2, -360]]}]}]}]}]})");
    Scene& scene = engine->scene();
    int posed = 0;
    for (int i = 0; i < 60; ++i) {
        engine->frame(1.0 / 60);
        if (scene.posedThisFrame()) ++posed;
        const double next = scene.secondsToNextDue();
        // The next pose is always ahead, and never further off than one period of the rate, give
        // or take rounding.
        EXPECT_GT(next, 0) << i;
        EXPECT_LE(next, 1.0 / 12 + 1e-6) << i;
    }
    // One second at rate 12 poses on about every fifth frame.
    EXPECT_NEAR(posed, 12, 1);
    // Stopped, it poses no more and nothing is due.
    scene.find("/Icon")->getComponent<Animator>()->stop();
    // posedThisFrame() speaks of the frame last run, so one must pass after stop() before it can
    // turn false.
    engine->frame(1.0 / 60);
    EXPECT_FALSE(scene.posedThisFrame());
    EXPECT_EQ(scene.secondsToNextDue(), Scene::kNothingDue);
}

TEST_F(AnimationTest, ClipRatesBelowZeroAreRefused) {
    EXPECT_THROW(engine->loadSceneText("Bad", R"({"objects": [{"name": "A", "components": [
        {"type": "Animator", "clips": [{"name": "C", "rate": -1, "tracks": []}]}]}]})"),
                 SceneError);
}

TEST_F(AnimationTest, SpeedTenRunsTenTimesFaster) {
    animator->speed = 10;
    frames(1, 0.02);  // 0.2 s of clip time
    EXPECT_NEAR(animator->clipTime(), 0.2f, 1e-4);
    EXPECT_NEAR(popup->transform.localScale.x, 0.7f, 1e-4);
    // The clip time would reach 0.2 + 2 * 0.2 = 0.6, beyond the 0.5 s length.
    frames(2, 0.02);  // 0.6: past the end
    EXPECT_EQ(probe->ends, 1);
    EXPECT_FALSE(animator->isPlaying());
    // and a speed change in the middle of a clip takes effect from there on
    animator->play("Turn");
    animator->speed = 1;
    animator->advance(0.25f);
    animator->speed = 2;
    // 0.25 * 1 + 0.25 * 2 = 0.75: the new speed scales only the steps that follow, not the time
    // already run.
    animator->advance(0.25f);
    EXPECT_NEAR(animator->clipTime(), 0.75f, 1e-4);
}

TEST_F(AnimationTest, DisabledAnimatorFreezes) {
    frames(2);
    float t = animator->clipTime();
    float scale = popup->transform.localScale.x;
    animator->setEnabled(false);
    // A second of frames would carry the clip past its end and fire End if the disabled animator
    // still took time.
    frames(20);
    EXPECT_FLOAT_EQ(animator->clipTime(), t);
    EXPECT_FLOAT_EQ(popup->transform.localScale.x, scale);
    EXPECT_EQ(probe->ends, 0);
}

TEST_F(AnimationTest, PlayOnActivateRestartsOnEachActivation) {
    frames(20);
    ASSERT_FALSE(animator->isPlaying());
    popup->setActive(false);
    popup->setActive(true);
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_FLOAT_EQ(animator->clipTime(), 0);
    EXPECT_FLOAT_EQ(popup->transform.localScale.x, 0.5f);
    // The first run fired End once before the popup was hidden; this second run brings the count
    // to 2.
    frames(20);
    EXPECT_EQ(probe->ends, 2);
}

TEST_F(AnimationTest, EventThatSwitchesClipStopsTheOldOne) {
    // The callback calls play() on the animator that is still inside its own step. The 0.1 s by
    // which the step overshoots "Show" is not passed on, so "Turn" stands at 0.
    probe->onEnd = [this] { animator->play("Turn"); };
    frames(1, 0.6);
    EXPECT_EQ(probe->ends, 1);
    EXPECT_EQ(animator->currentClip(), "Turn");
    EXPECT_FLOAT_EQ(animator->clipTime(), 0);
}

TEST_F(AnimationTest, CopiesCarryClipsAndEventsBoundIntoTheCopy) {
    GameObject* copy = engine->scene().copy(popup);
    auto* a = copy->getComponent<Animator>();
    auto* p = copy->getComponent<AnimEventProbe>();
    ASSERT_EQ(a->clips.size(), 2u);
    EXPECT_EQ(a->triggers.at("Open"), "Show");
    // Runs past the end of "Show" on the copy alone. The event must reach the probe beside the
    // copied animator, not the one it was copied from.
    a->advance(1);
    EXPECT_EQ(p->ends, 1);
    EXPECT_EQ(probe->ends, 0);
}

TEST(AnimationLoad, BadClipDataIsASceneError) {
    SilentAudio audio;
    EngineServices s;
    s.audio = &audio;
    Engine engine(std::move(s));
    // In turn: a property no track can drive, a clip of zero length, and an event calling an
    // unknown operation. The same engine takes all three, so it must still accept a load after one
    // has thrown.
    for (const char* bad : {
             R"({"objects": [{"name": "A", "components": [{"type": "Animator", "clips": [
                 {"name": "X", "length": 1, "tracks": [{"property": "wobble", "keys": [[0, 1]]}]}]}]}]})",
             R"({"objects": [{"name": "A", "components": [{"type": "Animator", "clips": [
                 {"name": "X", "length": 0}]}]}]})",
             R"({"objects": [{"name": "A", "components": [{"type": "Animator", "clips": [
                 {"name": "X", "events": [{"time": 1, "call": {"call": "Nobody.Here"}}]}]}]}]})",
         })
        EXPECT_THROW(engine.loadSceneText("Bad", bad), SceneError) << bad;
}

}  // namespace
}  // namespace fh
