// The garden camera over the real scene: pan, zoom, the clamp, saving and the letterbox.
#include "garden_fixture.h"

#include <cmath>

#include "garden/cam_move_drag_zoom.h"

namespace fh::testing {
namespace {

// Runs the garden camera through the real scene and checks its place, its size and the values
// stored for it. Tests start the game first, since the camera, the stores and the controllers are
// reached through the running app. Input then comes as scenario lines through run(), as fingers
// set on the engine's Input with a frame after each change, or as direct calls on a component.
// Expected numbers follow from a map spanning x 90..130 and y -37..-7, and from a 9:16 view whose
// half height is the camera size and whose half width is 0.5625 of it.
class GardenCamera : public GardenScene {
protected:
    // The game opens on the home view, where a drag does not reach the garden camera, so tests
    // that pan or zoom by input must also switch to the garden.
    void startInGarden() {
        startGarden();
        showGarden();
    }
    Vec3 camPos() { return gardenCam().gameObject().transform.localPosition; }
    float camSize() { return gardenCam().orthographicSize; }
    // A free spot of the map (no plant on it) at a reference point.
    std::string mapSpot() { return "540 1100"; }
};

TEST_F(GardenCamera, FirstStartUsesTheDefaultSizeAndPlace) {
    startGarden();
    EXPECT_FLOAT_EQ(camSize(), 10);
    EXPECT_EQ(camPos(), (Vec3{110, -22, -100}));
    // Starting with the defaults must not write them: the key stays absent until something saves.
    EXPECT_FALSE(store().hasKey("ZoomValue_Fernhollow"));
}

TEST_F(GardenCamera, MapEdgesComeFromTheMapPicture) {
    startGarden();
    // The picture is centred on (110, -22) and measures 40 by 30, so the edges lie 20 to each side
    // and 15 above and below.
    EXPECT_FLOAT_EQ(panZoom().mapMinX, 90);
    EXPECT_FLOAT_EQ(panZoom().mapMaxX, 130);
    EXPECT_FLOAT_EQ(panZoom().mapMinY, -37);
    EXPECT_FLOAT_EQ(panZoom().mapMaxY, -7);
}

TEST_F(GardenCamera, HoldingTheMapPansAndTheViewStopsAtItsEdge) {
    startInGarden();
    // half the screen width to the left: the camera moves right by half the view
    run("down 540 1100\nmove 0 1100\nup");
    // At size 10 the view is 20 units high and 11.25 wide, so 540 of 1080 px is 5.625 units.
    EXPECT_NEAR(camPos().x, 110 + 5.625f, 1e-3);
    EXPECT_NEAR(camPos().y, -22, 1e-3);
    EXPECT_FLOAT_EQ(camPos().z, -100);
    run("down 540 1100\nmove 0 1100\nup\ndown 540 1100\nmove 0 1100\nup");
    // Two more drags ask for 115.625 + 11.25 = 126.875; the clamp holds the centre half a view
    // inside the edge, at 124.375, which is stored as 124.38.
    EXPECT_NEAR(camPos().x, 130 - 5.625f, 1e-3) << "the right edge of the map";
    // every release saves, with two decimals
    EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_XFernhollow", 0), 124.38f);
    EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_YFernhollow", 0), -22);
    EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_Fernhollow", 0), 10);
    // and upward past the top
    run("down 540 1100\nmove 540 1900\nup");
    // Reference y grows downward, so this drag raises the camera by 800 / 1920 * 20 = 8.33 units,
    // from -22 to about -13.67, and the clamp brings it back to -17.
    EXPECT_NEAR(camPos().y, -7 - 10, 1e-3);
}

TEST_F(GardenCamera, WheelZoomsWhileTheMapIsHeldWithinTheLimits) {
    startInGarden();
    // No "up" here: the press lasts through the following wheel steps, and only the later release
    // ends it.
    run("down " + mapSpot() + "\nwheel 3");
    EXPECT_FLOAT_EQ(camSize(), 7);
    run("wheel 10");
    EXPECT_FLOAT_EQ(camSize(), panZoom().zoomOutMin);
    run("wheel -30");
    EXPECT_FLOAT_EQ(camSize(), panZoom().zoomOutMax);
    run("up");
    EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_Fernhollow", 0), panZoom().zoomOutMax);
    // zoomed out, the view is pulled back onto the map
    Vec3 p = camPos();
    EXPECT_GE(p.y - camSize(), panZoom().mapMinY - 1e-3);
    EXPECT_LE(p.y + camSize(), panZoom().mapMaxY + 1e-3);
}

// A free wheel over the garden zooms, as on every map, and keeps the zoom; over the
// UI it zooms nothing.
TEST_F(GardenCamera, AFreeWheelOverTheGardenZoomsAndIsKept) {
    startInGarden();
    const float before = camSize();
    run("move " + mapSpot() + "\nwheel 2");
    EXPECT_FLOAT_EQ(camSize(), before - 2);
    EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_Fernhollow", 0), before - 2) << "kept with no press to end it";
    // The pointer's place decides: the same wheel step that zoomed over the map must leave the
    // size alone here.
    run("move 540 1850\nwheel 2");  // over the tab bar
    EXPECT_FLOAT_EQ(camSize(), before - 2);
    run("move " + mapSpot() + "\nwheel -2");
    EXPECT_FLOAT_EQ(camSize(), before);
}

TEST_F(GardenCamera, ZoomOutNearAnEdgePullsTheViewBackOntoTheMap) {
    startInGarden();
    // This place is legal at size 10, where x may go down to 95.625 and y up to -17. At size 14
    // the limits become 97.875 and -21, so the zoom alone must move the camera on both axes.
    gardenCam().gameObject().transform.localPosition = {96, -18, -100};
    run("down " + mapSpot() + "\nwheel -4\nup");
    EXPECT_FLOAT_EQ(camSize(), 14);
    EXPECT_NEAR(camPos().x, 90 + 14 * 0.5625f, 1e-3);
    EXPECT_NEAR(camPos().y, -7 - 14, 1e-3);
}

TEST_F(GardenCamera, PinchZoomsUnlessAPlantIsHeld) {
    struct Case {
        const char* name;
        bool onPlant;  // the first finger lands on a plant
        float size;    // camera size after the pinch
    };
    const Case cases[] = {{"on the map", false, 8}, {"on a plant", true, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startInGarden();
        // Size and place are set by hand so that both cases pinch from the same view, whatever the
        // start restored.
        gardenCam().orthographicSize = 10;
        gardenCam().gameObject().transform.localPosition = {110, -22, -100};
        Screen& screen = app->engine().screen();
        Vec2 first = screen.referenceToScreen({540, 1100});
        if (c.onPlant) {
            plant(1, "F");
            wait(0.3);
            Camera* cam = Camera::main();
            // The plant's place depends on the layout, so the finger's pixel is worked out from
            // the world, half a unit above the plant's position.
            first = cam->worldToScreen(plants()[0]->worldPosition() + Vec3{0, 0.5f, 0});
        }
        Input& in = app->engine().input();
        Vec2 second = first + Vec2{0, 100};
        in.fingerDown(0, first);
        in.fingerDown(1, second);
        frames(1);
        // Confirms that the first finger really took hold of the plant, or of none; otherwise the
        // size check would prove nothing.
        ASSERT_EQ(bool(drag().target), c.onPlant);
        // A marker no zoom here could produce: any save during the pinch would overwrite the 99.
        store().setFloat("ZoomValue_Fernhollow", 99);
        // 200 px further apart: zoom in by 2
        in.fingerMove(1, second + Vec2{0, 200});
        frames(1);
        EXPECT_FLOAT_EQ(camSize(), c.size);
        EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_Fernhollow", 0), 99) << "nothing saved in a pinch frame";
        in.fingerUp(1, second + Vec2{0, 200});
        in.fingerUp(0, first);
        frames(1);
        EXPECT_FALSE(panZoom().target);
        runner.reset();
        app.reset();
    }
}

TEST_F(GardenCamera, PinchStopsAtTheLimits) {
    startInGarden();
    Input& in = app->engine().input();
    Vec2 a{540, 240}, b{540, 1900};  // below the top bar, whose badges take a press
    in.fingerDown(0, a);
    in.fingerDown(1, b);
    frames(1);
    in.fingerMove(1, a);  // 1660 px closer: out by 16.6
    frames(1);
    EXPECT_FLOAT_EQ(camSize(), panZoom().zoomOutMax);
    in.fingerMove(1, b);  // apart again: in by 16.6
    frames(1);
    EXPECT_FLOAT_EQ(camSize(), panZoom().zoomOutMin);
    in.fingerUp(1, b);
    in.fingerUp(0, a);
    frames(1);
}

TEST_F(GardenCamera, PlaceAndZoomComeBackAfterARestart) {
    startInGarden();
    // The pan of 200 px at size 10 moves y by about 2.083, to -24.083, which two decimals cannot
    // hold exactly.
    run("down 540 1100\nmove 300 900\nwheel 2.5\nup");
    float size = camSize();
    Vec3 place = camPos();
    run("restart");
    frames(1);
    EXPECT_FLOAT_EQ(camSize(), std::round(size * 100) / 100);
    // Rounding to hundredths shifts a value by at most half a hundredth, hence the tolerance.
    EXPECT_NEAR(camPos().x, place.x, 0.005);
    EXPECT_NEAR(camPos().y, place.y, 0.005);
    EXPECT_FLOAT_EQ(camPos().z, -100);
}

TEST_F(GardenCamera, SavedValuesHaveTwoDecimals) {
    startInGarden();
    gardenCam().orthographicSize = 3.14159265f;
    gardenCam().gameObject().transform.localPosition = {111.456f, -20.004f, -100};
    // Called directly with no frame in between, so the values set above reach the save unchanged
    // by the per-frame controls.
    views().Cam_garden->gameObject().getComponent<CamZoomInOut>()->CamPosition_Save();
    EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_Fernhollow", 0), 3.14f);
    EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_XFernhollow", 0), 111.46f);
    EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_YFernhollow", 0), -20.f);
    auto* saver = views().Cam_garden->gameObject().getComponent<CamZoomInOut>();
    EXPECT_EQ(saver->vec2, (Vec2{111.46f, -20.f}));
}

TEST_F(GardenCamera, HomeButtonResetsWithoutTheClamp) {
    startInGarden();
    gardenCam().orthographicSize = 6;
    auto* saver = views().Cam_garden->gameObject().getComponent<CamZoomInOut>();
    saver->OnClickHomeButton();
    // This place lies far outside the map's x range of 90..130, and it is read before another
    // frame runs.
    EXPECT_EQ(camPos(), (Vec3{-2.2f, -2.7f, -100}));
    EXPECT_FLOAT_EQ(camSize(), 10);
    EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_XFernhollow", 0), -2.2f);
    EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_YFernhollow", 0), -2.7f);
    EXPECT_FLOAT_EQ(store().getFloat("ZoomValue_Fernhollow", 0), 10);
}

TEST_F(GardenCamera, HomeViewLeavesTheGardenCameraAlone) {
    startGarden();
    // The same drag moves the camera by 5.625 units once the garden is shown.
    run("down 540 1100\nmove 0 1100\nup");
    EXPECT_EQ(camPos(), (Vec3{110, -22, -100}));
}

TEST_F(GardenCamera, LetterboxOnEveryCamera) {
    struct Case {
        int w, h;
        Rect viewport;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1, 1}},
        {900, 2000, {0, 0.1f, 1, 0.8f}},
        {1200, 1600, {0.125f, 0, 0.75f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The window size has to be in the options before startGame, so each case starts a game of
        // its own.
        options.width = c.w;
        options.height = c.h;
        options.sizeGiven = true;
        startGame();
        frames(1);
        for (Camera* cam : {views().MainCam.get(), views().Cam_garden.get()}) {
            EXPECT_NEAR(cam->viewport.x, c.viewport.x, 1e-5);
            EXPECT_NEAR(cam->viewport.y, c.viewport.y, 1e-5);
            EXPECT_NEAR(cam->viewport.w, c.viewport.w, 1e-5);
            EXPECT_NEAR(cam->viewport.h, c.viewport.h, 1e-5);
        }
        runner.reset();
        app.reset();
    }
}

TEST_F(GardenCamera, DragSurfaceMovesAgainstTheFingerAndZoomsWithinItsRange) {
    startInGarden();
    panZoom().setEnabled(false);  // the two controls work apart
    GameObject* surface = scene().createObject("TestDragSurface");
    auto* control = surface->addComponent<CamMoveDragZoom>();
    // At sixty frames a second these speeds give round steps: 6 / 60 = 0.1 units of movement and
    // 60 / 60 = 1 of size per call.
    control->moveSpeed = 6;
    control->zoomSpeed = 60;
    frames(1);
    ASSERT_EQ(control->cam.get(), &gardenCam());
    Input& in = app->engine().input();
    in.fingerDown(0, {500, 1000});
    frames(1);
    control->OnDrag();  // remembers the first place only
    Vec3 before = camPos();
    in.fingerMove(0, {600, 1000});  // to the right on screen
    frames(1);
    control->OnDrag();
    // The finger went 100 px, yet the step is only speed times frame time; the distance does not
    // enter it.
    EXPECT_NEAR(camPos().x, before.x - 6.f / 60, 1e-4);
    EXPECT_NEAR(camPos().y, before.y, 1e-4);
    control->ExitDrag();
    // Clearing the remembered place keeps the next drag from measuring against the end of this
    // one.
    EXPECT_EQ(control->prevPos, (Vec2{0, 0}));
    in.fingerUp(0, {600, 1000});
    frames(1);

    in.fingerDown(0, {500, 1000});
    in.fingerDown(1, {500, 1100});
    frames(1);
    control->OnDrag();
    // Read after the first two-finger call, so that only the next call's change is measured.
    float size = camSize();
    in.fingerMove(1, {500, 1300});
    frames(1);
    control->OnDrag();
    EXPECT_NEAR(camSize(), size - 1, 1e-4) << "apart: in, by zoomSpeed x frame time";
    control->touchbool = true;
    // The fingers spread again, from 300 to 500 px, so without the flag this call would zoom in
    // once more.
    in.fingerMove(1, {500, 1500});
    frames(1);
    control->OnDrag();
    EXPECT_NEAR(camSize(), size - 1, 1e-4) << "touchbool stops it";
}

}  // namespace
}  // namespace fh::testing
