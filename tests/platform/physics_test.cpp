/*
 * Builds small scenes of boxes and circles, advances them in fixed steps, and checks which trigger
 * hooks fire, where bodies end up and what a point query hits. Most tests share one fixture, whose
 * helpers make colliders and give some of them a body, while a recording component notes the hooks
 * its object receives. Positions go both ways: code writes a transform and the next step or query
 * follows it, and a step writes the movement of a body back into the transform. Hooks normally
 * fire inside a step, but an exit caused by deactivating or removing an object does not wait for
 * the next one.
 */
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene.h"

namespace fh {
namespace {

// Records every trigger hook its object receives, with the other side's tag.
class TriggerProbe : public Component {
public:
    // Keeps the order of the hooks, which the counters alone cannot show.
    std::vector<std::string> log;  // "enter:Tag", "stay:Tag", "exit:Tag"
    int enters = 0, stays = 0, exits = 0;
    // Optional actions that run inside the hook, after it has been counted and logged. A test can
    // therefore change the scene in the middle of a step and still see the hook that did it.
    std::function<void(Collider2D&)> onEnter, onStay;
    void onTriggerEnter(Collider2D& other) override {
        ++enters;
        log.push_back("enter:" + other.gameObject().tag);
        if (onEnter) onEnter(other);
    }
    void onTriggerStay(Collider2D& other) override {
        ++stays;
        log.push_back("stay:" + other.gameObject().tag);
        if (onStay) onStay(other);
    }
    void onTriggerExit(Collider2D& other) override {
        ++exits;
        log.push_back("exit:" + other.gameObject().tag);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Declared before the scene, so it is destroyed after it: the colliders of the scene go away
    // while the physics still exists.
    Physics physics;
    Scene scene{"physics"};

    // Without a call to body() the box is static. The tag equals the name because the probes log
    // tags, and pos is relative to the parent if there is one.
    GameObject* box(const std::string& name, Vec2 pos, Vec2 size, bool trigger, GameObject* parent = nullptr) {
        GameObject* o = scene.createObject(name, parent);
        o->tag = name;
        o->transform.localPosition = {pos.x, pos.y, 0};
        auto* c = o->addComponent<BoxCollider2D>();
        c->boxSize = size;
        c->isTrigger = trigger;
        return o;
    }
    // A gravityScale of 0 keeps a dynamic body where it was put, so an overlap lasts as long as
    // the test needs.
    Rigidbody2D* body(GameObject* o, BodyType type, float gravityScale = 1) {
        auto* rb = o->addComponent<Rigidbody2D>();
        rb->bodyType = type;
        rb->gravityScale = gravityScale;
        return rb;
    }
    void steps(int n) {
        // 0.02 s a step makes 50 steps one second, the base of the distances expected below.
        for (int i = 0; i < n; ++i) physics.step(scene, 0.02f);
    }
};

TEST_F(PhysicsTest, FallingBodyEntersThenLeavesSensorWithTags) {
    GameObject* pot = box("MainPot", {0, 0}, {4, 0.5f}, true);
    GameObject* drop = box("Drop", {0, 3}, {0.2f, 0.2f}, false);
    body(drop, BodyType::Dynamic);
    auto* potProbe = pot->addComponent<TriggerProbe>();
    auto* dropProbe = drop->addComponent<TriggerProbe>();

    // Step numbers of the first enter and the exit. Their difference is the number of stays:
    // entering at step 33 and leaving at step 37 gives stays at 33, 34, 35 and 36, which is four,
    // and none at the step of the exit.
    int enterStep = -1, exitStep = -1;
    float lastY = drop->transform.localPosition.y;
    bool alwaysFalling = true;
    // 200 steps are four seconds, while the fall through the pot takes about one, so the bound is
    // reached only if the exit never comes.
    for (int i = 0; i < 200 && exitStep < 0; ++i) {
        steps(1);
        // Equal heights count as a failure too, so a sensor that held the drop up for even one
        // step would show.
        if (drop->transform.localPosition.y >= lastY) alwaysFalling = false;
        lastY = drop->transform.localPosition.y;
        if (enterStep < 0 && potProbe->enters == 1) enterStep = i;
        if (exitStep < 0 && potProbe->exits == 1) exitStep = i;
    }
    EXPECT_TRUE(alwaysFalling);
    ASSERT_GE(enterStep, 0);
    ASSERT_GT(exitStep, enterStep);
    // The lower edge of the pot, half of its height of 0.5 below the centre.
    EXPECT_LT(lastY, -0.25f);  // fell through the sensor
    EXPECT_EQ(potProbe->enters, 1);
    EXPECT_EQ(potProbe->exits, 1);
    EXPECT_EQ(dropProbe->enters, 1);
    EXPECT_EQ(dropProbe->exits, 1);
    // each side is told about the other
    EXPECT_EQ(potProbe->log.front(), "enter:Drop");
    EXPECT_EQ(dropProbe->log.front(), "enter:MainPot");
    EXPECT_EQ(dropProbe->log.back(), "exit:MainPot");
    // stay at every step of the overlap, the entering one included
    EXPECT_EQ(potProbe->stays, exitStep - enterStep);
}

TEST_F(PhysicsTest, StayIsReportedAtEveryStepOfTheOverlap) {
    GameObject* area = box("barrier", {0, 0}, {2, 2}, true);
    GameObject* plant = box("Plant", {0.5f, 0}, {0.5f, 0.5f}, true);
    // Two sensors can meet, but one of them needs a body. Without gravity the plant does not fall
    // out of the area.
    body(plant, BodyType::Dynamic, 0);
    auto* probe = plant->addComponent<TriggerProbe>();
    auto* areaProbe = area->addComponent<TriggerProbe>();
    steps(7);
    EXPECT_EQ(probe->enters, 1);
    // Seven steps give seven stays and not six, because the entering step reports one as well.
    EXPECT_EQ(probe->stays, 7);
    EXPECT_EQ(areaProbe->stays, 7);
    EXPECT_EQ(probe->exits, 0);
    // hook order within a step: enter before stay
    ASSERT_GE(probe->log.size(), 2u);
    EXPECT_EQ(probe->log[0], "enter:barrier");
    EXPECT_EQ(probe->log[1], "stay:barrier");
}

TEST_F(PhysicsTest, DeactivationSendsExitToTheSurvivorOnly) {
    GameObject* tile = box("Tile", {0, 0}, {1, 1}, true);
    GameObject* marker = box("Cenpos", {0, 0}, {0.2f, 0.2f}, true);
    body(marker, BodyType::Kinematic);
    auto* tileProbe = tile->addComponent<TriggerProbe>();
    auto* markerProbe = marker->addComponent<TriggerProbe>();
    steps(2);
    ASSERT_EQ(tileProbe->enters, 1);

    marker->setActive(false);
    // Checked with no step in between: the exit comes from setActive itself.
    EXPECT_EQ(tileProbe->exits, 1);  // at once, with the leaving collider
    EXPECT_EQ(tileProbe->log.back(), "exit:Cenpos");
    EXPECT_EQ(markerProbe->exits, 0);
    // Taken after the deactivation, so any hook during the next steps would change the numbers.
    // They show that the pair is gone and not just silent.
    int markerHooks = int(markerProbe->log.size());
    int tileStays = tileProbe->stays;
    steps(3);
    EXPECT_EQ(int(markerProbe->log.size()), markerHooks);
    EXPECT_EQ(tileProbe->stays, tileStays);
    EXPECT_EQ(tileProbe->exits, 1);

    // Coming back makes a new pair, so both sides hear a second enter although neither has moved.
    marker->setActive(true);
    steps(1);
    EXPECT_EQ(tileProbe->enters, 2);
    EXPECT_EQ(markerProbe->enters, 2);
}

TEST_F(PhysicsTest, RemovedObjectSendsExitAndIsForgotten) {
    GameObject* tile = box("Tile", {0, 0}, {1, 1}, true);
    GameObject* marker = box("Cenpos", {0, 0}, {0.2f, 0.2f}, true);
    body(marker, BodyType::Kinematic);
    auto* tileProbe = tile->addComponent<TriggerProbe>();
    steps(1);
    ASSERT_EQ(tileProbe->enters, 1);
    marker->destroy();
    // destroy() is followed by the scene's removal pass before the exit is checked; the marker
    // pointer is not used after this.
    scene.runRemovals();
    EXPECT_EQ(tileProbe->exits, 1);
    steps(3);
    EXPECT_EQ(tileProbe->enters, 1);
    // The marker stood at the same point and was made later, which would put it in front, so
    // finding the tile shows that its collider is gone.
    EXPECT_EQ(physics.pointCast({0, 0})->gameObject().name, "Tile");
}

TEST_F(PhysicsTest, HookDeactivatingItsOwnObjectEndsThePairCleanly) {
    GameObject* pot = box("MainPot", {0, 0}, {2, 2}, true);
    GameObject* drop = box("Drop", {0, 0}, {0.2f, 0.2f}, true);
    body(drop, BodyType::Dynamic, 0);
    auto* potProbe = pot->addComponent<TriggerProbe>();
    auto* dropProbe = drop->addComponent<TriggerProbe>();
    // Switches the drop off in the middle of the step's hooks, after the enter and before any
    // stay. The rest of that step must then skip the pair.
    dropProbe->onEnter = [drop](Collider2D& other) {
        if (other.gameObject().tag == "MainPot") drop->setActive(false);
    };
    steps(3);
    EXPECT_FALSE(drop->activeSelf());
    EXPECT_EQ(dropProbe->enters, 1);
    EXPECT_EQ(dropProbe->stays, 0);
    // the pot hears an exit only if it heard the enter
    EXPECT_EQ(potProbe->enters, potProbe->exits);
    EXPECT_EQ(potProbe->stays, 0);
}

TEST_F(PhysicsTest, StayHookDeactivatingALaterPairsColliderStopsItsHooks) {
    // pairs run in the order their colliders came: Area-First before Area-Second
    GameObject* area = box("Area", {0, 0}, {4, 4}, true);
    GameObject* first = box("First", {-1, 0}, {0.4f, 0.4f}, true);
    GameObject* second = box("Second", {1, 0}, {0.4f, 0.4f}, true);
    body(first, BodyType::Kinematic);
    body(second, BodyType::Kinematic);
    auto* areaProbe = area->addComponent<TriggerProbe>();
    auto* firstProbe = first->addComponent<TriggerProbe>();
    auto* secondProbe = second->addComponent<TriggerProbe>();
    steps(1);
    ASSERT_EQ(secondProbe->stays, 1);
    // Runs in the stay of the pair Area-First, before the pair Area-Second has had its turn in the
    // same step.
    firstProbe->onStay = [second](Collider2D&) { second->setActive(false); };
    // Clears the log only. The counters go on from the first step, which matters for the total at
    // the end.
    areaProbe->log.clear();
    steps(1);
    EXPECT_EQ(secondProbe->stays, 1);
    EXPECT_EQ(secondProbe->exits, 0);
    // The area hears the exit where the second stay would have been. The object switched off hears
    // nothing more, not even its own exit.
    EXPECT_EQ(areaProbe->log, (std::vector<std::string>{"stay:First", "exit:Second"}));
    firstProbe->onStay = nullptr;
    steps(2);
    EXPECT_EQ(secondProbe->log, (std::vector<std::string>{"enter:Area", "stay:Area"}));
    EXPECT_EQ(areaProbe->log.back(), "stay:First");
    // Two stays in the first step, one in the second, and one in each of the last two: 2 + 1 + 2 =
    // 5.
    EXPECT_EQ(areaProbe->stays, 5);
}

// Whether a pair gets stays is settled when the step's hooks begin: a listener that an
// enter hook adds hears its first stay at the next step.
TEST_F(PhysicsTest, StayListenerAddedByAnEnterHookHearsFromTheNextStep) {
    struct AddsProbeOnEnter : Component {
        TriggerProbe* added = nullptr;
        bool armed = false;
        void onTriggerEnter(Collider2D&) override {
            // Adds a single probe, and only once armed, so the enter of the first step leaves the
            // area without a stay listener.
            if (armed && !added) added = gameObject().addComponent<TriggerProbe>();
        }
    };
    GameObject* area = box("Area", {0, 0}, {1, 1}, true);
    GameObject* plant = box("Plant", {0, 0}, {0.4f, 0.4f}, true);
    body(plant, BodyType::Kinematic);
    auto* adder = area->addComponent<AddsProbeOnEnter>();
    steps(1);  // the stays of this step show that nobody listens to them
    // Moves the plant out of the area to end the pair. Without this there would be no second enter
    // for the armed hook to act on.
    plant->transform.localPosition = {5, 0, 0};
    steps(1);
    adder->armed = true;
    plant->transform.localPosition = {0, 0, 0};
    steps(1);
    ASSERT_NE(adder->added, nullptr);
    EXPECT_EQ(adder->added->stays, 0);
    steps(1);
    EXPECT_EQ(adder->added->stays, 1);
    // The new probe did not hear the enter that created it either: its log starts with the stay of
    // the following step.
    EXPECT_EQ(adder->added->log, (std::vector<std::string>{"stay:Plant"}));
}

TEST_F(PhysicsTest, KinematicMovedByCodeTriggersStaticSensor) {
    GameObject* tile = box("Tile", {0, 0}, {1, 1}, true);
    GameObject* plant = box("Target", {5, 5}, {0.4f, 0.4f}, false);
    body(plant, BodyType::Kinematic);
    auto* tileProbe = tile->addComponent<TriggerProbe>();
    steps(3);
    EXPECT_EQ(tileProbe->enters, 0);
    // Writing the transform is enough to move the body. The next step takes the new place over and
    // finds the overlap.
    plant->transform.localPosition = {0.2f, 0.1f, 0};
    steps(1);
    EXPECT_EQ(tileProbe->enters, 1);
    EXPECT_EQ(tileProbe->log.front(), "enter:Target");
    steps(5);
    // kinematic bodies neither fall nor drift
    EXPECT_FLOAT_EQ(plant->transform.localPosition.x, 0.2f);
    EXPECT_FLOAT_EQ(plant->transform.localPosition.y, 0.1f);
    // The left edge of the plant is now at 2.8 and the right edge of the tile at 0.5, so the next
    // step has to end the pair.
    plant->transform.localPosition = {3, 0, 0};
    steps(1);
    EXPECT_EQ(tileProbe->exits, 1);
}

TEST_F(PhysicsTest, StaticSensorMovedByCodeFollows) {
    GameObject* area = box("barrier", {10, 0}, {1, 1}, true);
    GameObject* plant = box("Plant", {0, 0}, {0.4f, 0.4f}, true);
    body(plant, BodyType::Kinematic);
    auto* probe = plant->addComponent<TriggerProbe>();
    steps(2);
    EXPECT_EQ(probe->enters, 0);
    // The reverse of the test above: here the side without a body is moved, and the step must not
    // rely on its old place.
    area->transform.localPosition = {0, 0, 0};
    steps(1);
    EXPECT_EQ(probe->enters, 1);
}

// Covers two reasons for silence: A and B are sensors but neither has a body, while C and D
// include a body but neither is a sensor.
TEST_F(PhysicsTest, StaticPairsAndNonTriggerPairsReportNothing) {
    GameObject* a = box("A", {0, 0}, {1, 1}, true);
    box("B", {0, 0}, {1, 1}, true);  // both static
    GameObject* c = box("C", {3, 0}, {1, 1}, false);
    GameObject* d = box("D", {3, 0}, {1, 1}, false);
    body(d, BodyType::Kinematic);
    auto* pa = a->addComponent<TriggerProbe>();
    auto* pc = c->addComponent<TriggerProbe>();
    steps(3);
    EXPECT_TRUE(pa->log.empty());
    EXPECT_TRUE(pc->log.empty());
}

TEST_F(PhysicsTest, PointCastFiltersByLayerMaskAndOrdersFrontFirst) {
    GameObject* floor = box("Floor", {0, 0}, {10, 10}, false);
    floor->layer = 8;
    GameObject* plant = box("Plant", {0, 0}, {1, 1}, false);
    plant->layer = 0;
    // The largest box is made last and so comes first in the results: the order follows the
    // drawing order and not the size.
    GameObject* pan = box("PanZoom", {0, 0}, {20, 20}, true);
    pan->layer = 9;
    GameObject* hidden = box("Hidden", {0, 0}, {1, 1}, false);
    hidden->setActive(false);

    auto names = [](const std::vector<Collider2D*>& hits) {
        std::vector<std::string> out;
        for (auto* h : hits) out.push_back(h->gameObject().name);
        return out;
    };
    // Bit n of a mask stands for layer n. The shift clears bits 0 to 7, which drops the plant on
    // layer 0 and keeps the floor on 8 and PanZoom on 9.
    std::uint32_t fromFloor = 0xffffffffu << 8;
    struct Case {
        Vec2 point;
        std::uint32_t mask;
        std::vector<std::string> expected;
    };
    // The boxes share a centre and reach 0.5, 5 and 10 units from it, so each point further out
    // loses one more of them. Hidden lies at the centre too but is inactive, so it is in no
    // expected list.
    std::vector<Case> cases{
        {{0.2f, 0.2f}, 0xffffffffu, {"PanZoom", "Plant", "Floor"}},
        {{0.2f, 0.2f}, fromFloor, {"PanZoom", "Floor"}},
        {{0.2f, 0.2f}, 1u << 0, {"Plant"}},
        {{3, 3}, 0xffffffffu, {"PanZoom", "Floor"}},
        {{8, 8}, fromFloor, {"PanZoom"}},
        {{30, 0}, 0xffffffffu, {}},
    };
    for (auto& c : cases)
        EXPECT_EQ(names(physics.pointCastAll(c.point, c.mask)), c.expected) << c.point.x << "," << c.point.y;
    // With only layer 8 asked for, the single cast passes over the two boxes in front of the
    // floor.
    EXPECT_EQ(physics.pointCast({0.2f, 0.2f}, 1u << 8)->gameObject().name, "Floor");
    EXPECT_EQ(physics.pointCast({30, 0}), nullptr);
    // a child is drawn after its parent: it comes first
    GameObject* child = box("Child", {0, 0}, {0.5f, 0.5f}, false, floor);
    child->layer = 8;
    EXPECT_EQ(names(physics.pointCastAll({0, 0}, 1u << 8)), (std::vector<std::string>{"Child", "Floor"}));
}

TEST_F(PhysicsTest, UiCollidersUseTheRectangleAndTheWorldScale) {
    GameObject* canvas = scene.createObject("Canvas");
    canvas->transform.localScale = {0.01f, 0.01f, 1};
    canvas->transform.localPosition = {1, 0, 0};
    // A box size of zero makes the collider take the rectangle of its transform, set on the next
    // line. In the world the centre is at 1 + 200 * 0.01 = 3.
    GameObject* button = box("Button", {200, 0}, {0, 0}, false, canvas);
    button->transform.size = {100, 50};  // 1 x 0.5 world units at (3, 0)
    struct Case {
        Vec2 point;
        bool hit;
    };
    // The button covers x from 2.5 to 3.5 and y from -0.25 to 0.25, so 3.45 is just inside, while
    // 3.55 and a height of 0.3 are just outside.
    for (auto c : std::vector<Case>{{{3, 0}, true}, {{3.45f, 0.2f}, true}, {{3.55f, 0}, false}, {{3, 0.3f}, false}})
        EXPECT_EQ(physics.pointCast(c.point) != nullptr, c.hit) << c.point.x << "," << c.point.y;

    // a rotated parent turns the rectangle; a bigger scale rebuilds the shape
    canvas->transform.localRotation = 90;  // the button now stands at (1, 2), 0.5 wide, 1 high
    // Turned by 90 degrees, the button reaches 0.5 up and down but only 0.25 to the sides. So 0.45
    // above the centre hits, and 0.45 beside it misses.
    EXPECT_NE(physics.pointCast({1, 2.45f}), nullptr);
    EXPECT_EQ(physics.pointCast({1.45f, 2}), nullptr);
    canvas->transform.localRotation = 0;
    canvas->transform.localScale = {0.02f, 0.02f, 1};  // the button: 2 x 1 at (5, 0)
    // The button now covers x from 4 to 6 and y from -0.5 to 0.5. This point lies outside the old
    // size even if that were moved to the new centre, so it needs the rebuilt shape.
    EXPECT_NE(physics.pointCast({5.9f, 0.4f}), nullptr);
    EXPECT_EQ(physics.pointCast({3, 0}), nullptr);
}

TEST_F(PhysicsTest, CircleColliderAndOffset) {
    GameObject* o = scene.createObject("Round");
    o->transform.localPosition = {2, 0, 0};
    o->transform.localScale = {2, 2, 1};
    auto* c = o->addComponent<CircleCollider2D>();
    c->radius = 0.5f;
    // The scale applies to the offset as well as to the radius: 2 + 2 * 1 = 4 for the centre and 2
    // * 0.5 = 1 for the radius.
    c->offset = {1, 0};  // centre at world (4, 0), radius 1
    EXPECT_NE(physics.pointCast({4.9f, 0}), nullptr);
    EXPECT_NE(physics.pointCast({3.1f, 0}), nullptr);
    // Would be a hit if the offset were ignored, since a circle around x = 2 would reach to 3.
    EXPECT_EQ(physics.pointCast({2.5f, 0}), nullptr);
    // About 1.13 from the centre, yet inside the square around the circle, so a box shape would
    // wrongly be hit here.
    EXPECT_EQ(physics.pointCast({4.8f, 0.8f}), nullptr);
}

TEST_F(PhysicsTest, DynamicBodyUnderScaledParentWritesBackLocalPosition) {
    GameObject* root = scene.createObject("Root");
    root->transform.localScale = {0.01f, 0.01f, 1};
    GameObject* drop = box("Drop", {0, 0}, {20, 20}, true, root);
    // The simulation is flat, so this depth has to survive the write-back of the position
    // unchanged.
    drop->transform.localPosition.z = 3;
    body(drop, BodyType::Dynamic);
    steps(50);  // one second of free fall: about 4.9 world units, 490 local units
    // World distance divided by the parent's scale: 4.9 / 0.01 = 490. The tolerance leaves room
    // for the error of moving in steps.
    EXPECT_NEAR(drop->transform.localPosition.y, -490, 15);
    EXPECT_NEAR(drop->transform.localPosition.x, 0, 1e-3);
    EXPECT_FLOAT_EQ(drop->transform.localPosition.z, 3);
}

TEST_F(PhysicsTest, VelocityAndForce) {
    GameObject* o = box("Ball", {0, 0}, {1, 1}, false);
    auto* rb = body(o, BodyType::Dynamic, 0);
    rb->setVelocity({2, 0});
    EXPECT_FLOAT_EQ(rb->velocity().x, 2);
    steps(50);
    // 50 steps of 0.02 s at 2 units a second make 2 units.
    EXPECT_NEAR(o->transform.localPosition.x, 2, 0.05);
    // Stops the ball first, so the speed measured after the step comes from the force alone: 10 *
    // 0.02 = 0.2.
    rb->setVelocity({0, 0});
    rb->addForce({0, 10});  // mass 1 (unit box, density 1): 10 units/s^2 for one step
    steps(1);
    EXPECT_NEAR(rb->velocity().y, 0.2f, 1e-3);

    GameObject* k = box("Mover", {0, 0}, {1, 1}, false);
    auto* kb = body(k, BodyType::Kinematic);
    kb->setVelocity({0, -1});
    steps(10);
    // 10 steps of 0.02 s at 1 unit a second make 0.2. Gravity would have added to that, so a
    // kinematic body moves by its set velocity only.
    EXPECT_NEAR(k->transform.localPosition.y, -0.2f, 1e-4);
}

TEST_F(PhysicsTest, CollidersOfOneBodyIgnoreEachOtherAndMoveWithIt) {
    GameObject* plant = box("Plant", {0, 0}, {1, 1}, true);
    body(plant, BodyType::Kinematic);
    // The child gets no body of its own, so its collider belongs to the body of the plant above
    // it. That is why the two overlapping sensors report nothing to each other.
    GameObject* centre = box("Cenpos", {0, 0}, {0.2f, 0.2f}, true, plant);
    GameObject* tile = box("Tile", {4, 0}, {1, 1}, true);
    auto* plantProbe = plant->addComponent<TriggerProbe>();
    auto* tileProbe = tile->addComponent<TriggerProbe>();
    steps(3);
    EXPECT_TRUE(plantProbe->log.empty());
    plant->transform.localPosition = {4, 0, 0};
    steps(1);
    // the tile meets both the plant's trigger and its centre marker
    EXPECT_EQ(tileProbe->enters, 2);
    // The probe on the plant hears only the plant's own collider. The contact of the child's
    // collider is not passed up to it, although both share one body.
    EXPECT_EQ(plantProbe->enters, 1);
    EXPECT_NE(centre->getComponent<Collider2D>()->fixture, nullptr);
}

TEST_F(PhysicsTest, ClearForgetsTheWorldAndTheNextStepRebuildsIt) {
    GameObject* tile = box("Tile", {0, 0}, {1, 1}, true);
    GameObject* marker = box("Cenpos", {0, 0}, {0.2f, 0.2f}, true);
    body(marker, BodyType::Kinematic);
    auto* probe = tile->addComponent<TriggerProbe>();
    steps(1);
    ASSERT_EQ(probe->enters, 1);
    physics.clear();
    // Colliders outlive the world they were in, so clear() must take the fixture pointers out of
    // them as well.
    EXPECT_EQ(tile->getComponent<Collider2D>()->fixture, nullptr);
    EXPECT_EQ(physics.pointCast({0, 0}), nullptr);
    EXPECT_EQ(probe->exits, 0);  // the scene is going away: no hooks
    // The objects were not touched in between, so this step has to make their shapes again from
    // the scene alone.
    steps(1);
    EXPECT_NE(physics.pointCast({0, 0}), nullptr);
}

TEST_F(PhysicsTest, CollidersMadeBeforeThePhysicsAreFoundAtTheFirstStep) {
    Scene other("early");
    GameObject* o = other.createObject("Early");
    o->addComponent<BoxCollider2D>();
    // Made after the collider, so it cannot have seen it being added. A query before the first
    // step finds nothing, and the step then picks up what the scene already holds.
    Physics late;
    EXPECT_EQ(late.pointCast({0, 0}), nullptr);
    late.step(other, 0.02f);
    EXPECT_NE(late.pointCast({0, 0}), nullptr);
}

}  // namespace
}  // namespace fh
