// The 9:16 frame, reference coordinates, cameras and the pointer model.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/render/context.h"
#include "platform/scene.h"
#include "platform/screen.h"

namespace fh {
namespace {

struct FrameCase {
    int w, h;
    Rect frame;
};

TEST(Letterbox, FramesTheReferenceAspectOnEveryScreenShape) {
    // A 900x2000 screen keeps its width and needs 900 * 16 / 9 = 1600 of height; the 400 left over
    // is split into bars of 200. At 1200x1600 the height rules: 1600 * 9 / 16 = 900 wide, with 150
    // on each side.
    const FrameCase cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},   // 9:16 fills the screen
        {540, 960, {0, 0, 540, 960}},
        {900, 2000, {0, 200, 900, 1600}},   // 9:20: bars above and below, 0.8 of the height
        {1200, 1600, {150, 0, 900, 1600}},  // 3:4: bars left and right, 0.75 of the width
    };
    for (const FrameCase& c : cases) {
        Screen s{c.w, c.h};
        Rect f = s.frame();
        EXPECT_FLOAT_EQ(f.x, c.frame.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.y, c.frame.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.w, c.frame.w) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.h, c.frame.h) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, DegenerateScreenGivesEmptyFrame) {
    // Either side being zero gives an all-zero frame, without an offset that would centre it.
    EXPECT_EQ(letterbox(0, 100, 0.5625f), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(letterbox(100, 0, 0.5625f), (Rect{0, 0, 0, 0}));
}

TEST(Letterbox, ReferenceCornersLandOnTheFrameCorners) {
    Screen s{1200, 1600};
    // The frame is 900 wide for 1080 reference units, a scale of 5/6, so the far corner lands at
    // 150 + 900 = 1050 across and 1600 down.
    EXPECT_EQ(s.referenceToScreen({0, 0}), (Vec2{150, 0}));
    EXPECT_EQ(s.referenceToScreen({1080, 1920}), (Vec2{1050, 1600}));
    // The scale of 5/6 has no exact float value, hence the tolerance on the way back.
    Vec2 back = s.screenToReference(s.referenceToScreen({270, 1500}));
    EXPECT_NEAR(back.x, 270, 1e-3);
    EXPECT_NEAR(back.y, 1500, 1e-3);
}

class CameraTest : public ::testing::Test {
protected:
    Scene scene{"cameras"};
    Screen screen{1000, 2000};
    // The scope takes the addresses of scene and screen, so it is declared after both: members are
    // destroyed in reverse order and it goes first.
    render::FrameScope scope{&scene, &screen};

    Camera* camera(const std::string& name, Vec2 at, float size) {
        GameObject* o = scene.createObject(name);
        o->transform.localPosition = {at.x, at.y, -10};
        auto* cam = o->addComponent<Camera>();
        cam->orthographicSize = size;
        return cam;
    }
};

TEST_F(CameraTest, ViewportIsNormalisedFromTheBottomLeft) {
    Camera* cam = camera("Cam", {0, 0}, 5);
    // The y of 0.1 counts from the bottom and the height is 0.8, which leaves 0.1 of 2000 pixels,
    // or 200, above the viewport.
    cam->viewport = {0.25f, 0.1f, 0.5f, 0.8f};
    Rect px = cam->pixelRect();
    EXPECT_FLOAT_EQ(px.x, 250);
    EXPECT_NEAR(px.y, 200, 1e-3);  // the top of the viewport is 0.1 below the screen's top
    EXPECT_FLOAT_EQ(px.w, 500);
    EXPECT_FLOAT_EQ(px.h, 1600);
    EXPECT_FLOAT_EQ(cam->aspect(), 500.f / 1600.f);
}

TEST_F(CameraTest, WorldAndScreenPointsMapBothWaysThroughAViewport) {
    Camera* cam = camera("Cam", {3, -2}, 5);
    cam->viewport = {0.25f, 0.1f, 0.5f, 0.8f};
    // The camera's position is the centre of its viewport; its size half the height.
    Vec2 centre = cam->worldToScreen({3, -2, 0});
    EXPECT_NEAR(centre.x, 500, 1e-3);
    EXPECT_NEAR(centre.y, 1000, 1e-3);
    // Five units up is the viewport's top edge: 1600 pixels show 10 units, so 160 pixels each, and
    // 1000 - 5 * 160 = 200. World y grows upwards, screen y downwards.
    Vec2 top = cam->worldToScreen({3, 3, 0});
    EXPECT_NEAR(top.y, 200, 1e-3);
    // Half the width is 5 * 0.3125 = 1.5625 units, or 250 pixels right of the centre at 500.
    Vec2 right = cam->worldToScreen({3 + 5 * cam->aspect(), -2, 0});
    EXPECT_NEAR(right.x, 750, 1e-3);

    // The last point lies far outside the view, so a mapping that clamped to the viewport would
    // fail here.
    const Vec3 points[] = {{0, 0, 0}, {4.2f, -6.5f, 0}, {1.5f, 2.75f, 0}, {-100, 40, 0}};
    for (const Vec3& p : points) {
        Vec3 back = cam->screenToWorld(cam->worldToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-3) << p.x;
        EXPECT_NEAR(back.y, p.y, 1e-3) << p.y;
    }
    Rect view = cam->worldView();
    EXPECT_NEAR(view.h, 10, 1e-5);
    EXPECT_NEAR(view.w, 10 * cam->aspect(), 1e-5);
    EXPECT_NEAR(view.center().x, 3, 1e-5);
}

TEST_F(CameraTest, MainCameraIsTheEnabledActiveOneTaggedMainCamera) {
    Camera* home = camera("Home", {0, 0}, 5);
    Camera* garden = camera("Garden", {10, 0}, 5);
    EXPECT_EQ(Camera::main(), nullptr);  // untagged

    home->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), home);

    // Moving the tag is enough to move the main camera; both cameras stay enabled throughout this
    // step.
    home->gameObject().tag = "Untagged";
    garden->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), garden);

    garden->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again before its object is switched off, so the next check depends on the inactive
    // object alone.
    garden->setEnabled(true);
    garden->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(InputTest, FrameFlagsLastOneFrame) {
    Input in;
    in.pointerPress({10, 20});
    in.wheelStep(1);
    in.wheelStep(0.5f);
    in.backKey();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FLOAT_EQ(in.wheel(), 1.5f);
    EXPECT_TRUE(in.backPressed());

    // A new frame clears the press, wheel and back flags, while held lasts until the release.
    in.beginFrame();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FLOAT_EQ(in.wheel(), 0);
    EXPECT_FALSE(in.backPressed());

    in.pointerMove({30, 40});
    // The release brings its own position, which replaces that of the move before it.
    in.pointerRelease({35, 45});
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), (Vec2{35, 45}));
    in.beginFrame();
    EXPECT_FALSE(in.pointerUp());

    // A release with nothing held is no release.
    in.pointerRelease({0, 0});
    EXPECT_FALSE(in.pointerUp());
}

TEST(InputTest, FirstFingerDrivesThePointerAndEndedTouchesShowOneFrame) {
    Input in;
    in.fingerDown(7, {100, 100});
    in.fingerDown(8, {300, 300});
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 100}));
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);

    in.beginFrame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    in.fingerMove(8, {310, 290});  // the second finger leaves the pointer alone
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 100}));
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Moved);
    // The delta is the new place less the old one: 310 - 300 and 290 - 300.
    EXPECT_EQ(in.touch(1).delta, (Vec2{10, -10}));
    in.fingerMove(7, {120, 100});
    EXPECT_EQ(in.pointerPosition(), (Vec2{120, 100}));

    in.beginFrame();
    EXPECT_EQ(in.touch(1).delta, (Vec2{0, 0}));
    // A lifted finger stays listed as Ended for the rest of this frame, so the count is still 2.
    // The next beginFrame drops it, and finger 8 moves from index 1 to index 0.
    in.fingerUp(7, {125, 100});
    EXPECT_TRUE(in.pointerUp());
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);

    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).id, 8);
    // The finger still down does not inherit the pointer when the first one lifts.
    EXPECT_FALSE(in.pointerHeld());
    in.fingerUp(8, {0, 0});  // not the pointer's finger
    EXPECT_FALSE(in.pointerUp());

    // With every finger lifted the next one drives the pointer again.
    in.beginFrame();
    in.fingerDown(9, {50, 60});
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), (Vec2{50, 60}));
}

}  // namespace
}  // namespace fh
