// UI widgets and pointer handling: hit order, presses and clicks, scroll areas, sliders.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/render/context.h"
#include "platform/render/ui_events.h"
#include "platform/renderer.h"
#include "render_support.h"

namespace fh {
namespace {

using testing::addImage;
using testing::uiObject;

// Counts how often a button's binding reached it. The binding finds Hit by its name in text, so
// the name given in fields() has to match the one used in the bindings.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void fields(Fields& f) override { f.operation("Hit", this, &ClickCounter::Hit); }
    void Hit() { ++clicks; }
};
FH_COMPONENT(ClickCounter)

class UiTest : public ::testing::Test {
protected:
    Scene scene{"ui"};
    Screen screen{540, 960};  // half the reference size
    // Makes the scene and screen current for calls that take neither, such as Canvas::toScreen().
    // It points at both members above, so it must stay declared after them.
    render::FrameScope scope{&scene, &screen};
    render::UiEventsImpl ui;
    Input in;
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        canvasObj = scene.createObject("Canvas");
        canvas = canvasObj->addComponent<Canvas>();
    }

    // Reference units (centre origin, y up) to the screen.
    static Vec2 at(float rx, float ry) { return {270 + rx / 2, 480 - ry / 2}; }

    struct Clickable {
        GameObject* obj;
        Button* button;
        ClickCounter* counter;
    };
    // Builds a button that counts its own clicks. The image makes it something to hit, and the
    // binding names its component and operation as text, just as a scene file does.
    Clickable button(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
        GameObject* o = uiObject(scene, parent, name, pos, size);
        addImage(o);
        auto* b = o->addComponent<Button>();
        auto* counter = o->addComponent<ClickCounter>();
        OperationBinding bind;
        bind.target = Ref<GameObject>(o);
        bind.component = "ClickCounter";
        bind.operation = "Hit";
        b->onClick.push_back(bind);
        return {o, b, counter};
    }

    // Input is handled first and only then made ready for the next frame; the other way round, a
    // press could be cleared before the UI saw it.
    void frame() {
        ui.processInput(in);
        in.beginFrame();
    }
    // Press and release fall in separate frames, as they do for a real finger.
    void tap(Vec2 p) {
        in.pointerPress(p);
        frame();
        in.pointerRelease(p);
        frame();
    }
    // Moves in equal steps with a frame after each. The last step is exactly `to`, so the release
    // adds no movement of its own.
    void dragFromTo(Vec2 from, Vec2 to, int steps) {
        in.pointerPress(from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            in.pointerMove(from + (to - from) * (float(i) / float(steps)));
            frame();
        }
        in.pointerRelease(to);
        frame();
    }
};

TEST_F(UiTest, CanvasWithoutCameraFillsTheFrame) {
    // The reference canvas is 1080 x 1920 units, so on this screen a unit is half a pixel and the
    // y axis turns over.
    Affine m = canvas->toScreen();
    EXPECT_EQ(m.apply({0, 0}), (Vec2{270, 480}));
    EXPECT_EQ(m.apply({540, 960}), (Vec2{540, 0}));  // top right corner, y up
    EXPECT_EQ(m.apply({-540, -960}), (Vec2{0, 960}));

    // The canvas keeps its 9:16 shape: 1600 high gives 900 wide, and (1200 - 900) / 2 = 150 is
    // left on each side.
    Screen wide{1200, 1600};  // 3:4: the frame is 900 wide from x = 150
    // Only the screen is replaced, until the end of the test; hits below still find the objects of
    // the fixture's scene.
    render::FrameScope wideScope(nullptr, &wide);
    EXPECT_EQ(canvas->toScreen().apply({-540, 960}), (Vec2{150, 0}));

    // A panel wider than the canvas takes no presses in the bars beside the frame.
    GameObject* wideBar = uiObject(scene, canvasObj, "WideBar", {0, 0}, {2000, 200});
    addImage(wideBar);
    // The bar is 2000 units wide, about 1667 px at this scale, so it would reach over the whole
    // screen. The point at x = 100 misses just because it lies left of the frame's edge at 150.
    EXPECT_EQ(ui.hit({600, 800}), wideBar);
    EXPECT_EQ(ui.hit({100, 800}), nullptr);
}

TEST_F(UiTest, CanvasWithCameraFillsTheCameraViewport) {
    GameObject* camObj = scene.createObject("Cam");
    auto* cam = camObj->addComponent<Camera>();
    // The viewport is given in fractions with y counted from the bottom, so a start of 0.5 is the
    // upper half and its centre is at 240 px on the screen.
    cam->viewport = {0, 0.5f, 1, 0.5f};  // the upper half: 540 x 480 px
    canvas->camera = Ref<Camera>(cam);
    Affine m = canvas->toScreen();
    Vec2 c = m.apply({0, 0});
    EXPECT_FLOAT_EQ(c.x, 270);
    EXPECT_FLOAT_EQ(c.y, 240);
    EXPECT_FLOAT_EQ(m.scale().y, 0.25f);  // 480 px for 1920 units, the width centred
}

TEST_F(UiTest, FrontMostTargetWins) {
    // Across the middle line, Back covers -200 to 200, Child 0 to 100 and Front 50 to 250. The
    // point at x = 90 lies in all three, so order alone decides there.
    GameObject* back = uiObject(scene, canvasObj, "Back", {0, 0}, {400, 400});
    addImage(back);
    GameObject* child = uiObject(scene, back, "Child", {50, 0}, {100, 100});
    addImage(child);
    GameObject* front = uiObject(scene, canvasObj, "Front", {150, 0}, {200, 200});
    addImage(front);

    EXPECT_EQ(ui.hit(at(-150, 0)), back);
    EXPECT_EQ(ui.hit(at(20, 0)), child);   // children draw after their parent
    EXPECT_EQ(ui.hit(at(90, 0)), front);   // later siblings draw in front of earlier subtrees
    EXPECT_EQ(ui.hit(at(400, 0)), nullptr);

    // The three ways for an object to give up its hits, one after the other: the image's raycast
    // flag, the object being inactive, and the image being disabled. Each time the press falls to
    // the next one behind.
    front->getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui.hit(at(90, 0)), child);
    child->setActive(false);
    EXPECT_EQ(ui.hit(at(90, 0)), back);
    back->getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(ui.hit(at(90, 0)), nullptr);
    EXPECT_FALSE(ui.pointerOverUi(at(90, 0)));
}

TEST_F(UiTest, LaterCanvasSortingOrderIsInFront) {
    GameObject* overlayObj = scene.createObject("Overlay");
    auto* overlay = overlayObj->addComponent<Canvas>();
    // The fixture's canvas keeps its default order, which lies between the 5 used here and the -1
    // used below.
    overlay->sortingOrder = 5;
    GameObject* top = uiObject(scene, overlayObj, "Top", {0, 0}, {100, 100});
    addImage(top);
    GameObject* below = uiObject(scene, canvasObj, "Below", {0, 0}, {100, 100});
    addImage(below);
    EXPECT_EQ(ui.hit(at(0, 0)), top);
    overlay->sortingOrder = -1;
    EXPECT_EQ(ui.hit(at(0, 0)), below);
    // This holds whichever canvas is in front, as it asks only whether something takes the hit.
    EXPECT_TRUE(ui.pointerOverUi(at(0, 0)));
}

TEST_F(UiTest, RotatedAndScaledObjectsHitOnTheirRectangle) {
    GameObject* bar = uiObject(scene, canvasObj, "Bar", {0, 0}, {400, 40});
    addImage(bar);
    // The bar is now 40 wide and 400 high, so 150 up is inside its half height of 200 while 150 to
    // the side is far beyond its half width of 20.
    bar->transform.localRotation = 90;  // now tall and thin
    EXPECT_EQ(ui.hit(at(0, 150)), bar);
    EXPECT_EQ(ui.hit(at(150, 0)), nullptr);
    bar->transform.localRotation = 0;
    bar->transform.localScale = {1.5f, 1, 1};
    // Scaled by 1.5, the half width grows from 200 to 300, so 290 is a hit that the unscaled bar
    // would miss.
    EXPECT_EQ(ui.hit(at(290, 0)), bar);
}

TEST_F(UiTest, ClickRunsBoundOperationsOnReleaseOverTheSameButton) {
    Clickable b = button(canvasObj, "Btn", {0, 0}, {200, 100});
    tap(at(0, 0));
    EXPECT_EQ(b.counter->clicks, 1);

    // Released elsewhere: no click.
    in.pointerPress(at(0, 0));
    frame();
    // The pointer leaves the button while still held. What counts is where it is let go, not that
    // the press began there.
    in.pointerMove(at(0, 500));
    frame();
    in.pointerRelease(at(0, 500));
    frame();
    EXPECT_EQ(b.counter->clicks, 1);

    // A press that starts outside and ends on the button is no click either.
    in.pointerPress(at(0, 500));
    frame();
    in.pointerRelease(at(0, 0));
    frame();
    EXPECT_EQ(b.counter->clicks, 1);
}

// The icon is in front and takes the hit but has no button of its own, so the press goes up to its
// parent. Without this, a button's own picture would block it.
TEST_F(UiTest, PressOnAChildImageGoesToTheButtonAbove) {
    Clickable b = button(canvasObj, "Btn", {0, 0}, {300, 300});
    GameObject* icon = uiObject(scene, b.obj, "Icon", {0, 0}, {100, 100});
    addImage(icon);
    tap(at(10, 10));
    EXPECT_EQ(b.counter->clicks, 1);
}

TEST_F(UiTest, CoveringPanelTakesThePress) {
    Clickable b = button(canvasObj, "Btn", {0, 0}, {200, 100});
    GameObject* panel = uiObject(scene, canvasObj, "Panel", {0, 0}, {1080, 1920});
    // Being half transparent does not matter: an image takes presses whatever its alpha, so a
    // dimming panel guards all that lies behind it.
    addImage(panel, {0, 0, 0, 0.5f});
    tap(at(0, 0));
    EXPECT_EQ(b.counter->clicks, 0);
    panel->setActive(false);
    tap(at(0, 0));
    EXPECT_EQ(b.counter->clicks, 1);
}

TEST_F(UiTest, LockedButtonTakesThePressButDoesNotClick) {
    Clickable behind = button(canvasObj, "Behind", {0, 0}, {400, 400});
    Clickable locked = button(canvasObj, "Locked", {0, 0}, {200, 200});
    // A locked button still stands in the way. If it let the press through, tapping it would set
    // off the button behind.
    locked.button->interactable = false;
    tap(at(0, 0));
    EXPECT_EQ(locked.counter->clicks, 0);
    EXPECT_EQ(behind.counter->clicks, 0);

    locked.button->interactable = true;
    tap(at(0, 0));
    EXPECT_EQ(locked.counter->clicks, 1);
    EXPECT_EQ(behind.counter->clicks, 0);

    // A locked button whose image takes no hits lets presses through.
    locked.obj->getComponent<Image>()->raycastTarget = false;
    tap(at(0, 0));
    EXPECT_EQ(behind.counter->clicks, 1);
    EXPECT_FALSE(ui.hit(at(0, 0)) == locked.obj);
    // With the image disabled its raycast flag no longer counts, and the button's own rectangle
    // takes the hit.
    locked.obj->getComponent<Image>()->setEnabled(false);  // a button with no image takes them
    EXPECT_EQ(ui.hit(at(0, 0)), locked.obj);

    // Code may click too; a locked button ignores it.
    locked.button->interactable = false;
    locked.button->click();
    EXPECT_EQ(locked.counter->clicks, 1);
}

// The pressed button can be asked for between press and release, and is cleared in the frame that
// handles the release.
TEST_F(UiTest, PressedButtonIsKnownUntilRelease) {
    Clickable b = button(canvasObj, "Btn", {0, 0}, {200, 100});
    in.pointerPress(at(0, 0));
    frame();
    EXPECT_EQ(ui.pressedButton(), b.button);
    in.pointerRelease(at(0, 0));
    frame();
    EXPECT_EQ(ui.pressedButton(), nullptr);
}

TEST_F(UiTest, ClickRunsEveryBindingAndSceneChangeDropsThePress) {
    Clickable b = button(canvasObj, "Btn", {0, 0}, {200, 100});
    // The same binding twice: they are run one by one and not merged, so a single tap counts 2.
    b.button->onClick.push_back(b.button->onClick.front());
    tap(at(0, 0));
    EXPECT_EQ(b.counter->clicks, 2);

    in.pointerPress(at(0, 0));
    frame();
    // The press belongs to a button of the scene being left. Forgetting it keeps the later release
    // from clicking, which would bring the count to 4.
    ui.sceneChanged();
    EXPECT_EQ(ui.pressedButton(), nullptr);
    in.pointerRelease(at(0, 0));
    frame();
    EXPECT_EQ(b.counter->clicks, 2);
}

TEST_F(UiTest, ScreenRectOfUiObjectIsItsBoundsOnScreen) {
    GameObject* panel = uiObject(scene, canvasObj, "Panel", {100, 200}, {400, 300});
    GameObject* inner = uiObject(scene, panel, "Inner", {-100, 0}, {100, 50});
    inner->transform.localScale = {2, 2, 1};
    Rect r = ui.screenRect(*panel);
    // The left edge is 100 - 200 = -100 units, so 270 - 50 = 220 px. The top edge is 200 + 150 =
    // 350 units up, so 480 - 175 = 305 px.
    EXPECT_FLOAT_EQ(r.x, 270 + (100 - 200) / 2.f);
    EXPECT_FLOAT_EQ(r.y, 480 - (200 + 150) / 2.f);
    EXPECT_FLOAT_EQ(r.w, 200);
    EXPECT_FLOAT_EQ(r.h, 150);
    Rect ri = ui.screenRect(*inner);
    // The inner object's position is relative to the panel: 100 - 100 = 0 across and 200 up.
    EXPECT_FLOAT_EQ(ri.center().x, at(0, 200).x);
    EXPECT_FLOAT_EQ(ri.w, 100);  // 200 units scaled to half
}

TEST_F(UiTest, ScreenRectOfWorldSpriteGoesThroughTheMainCamera) {
    GameObject* camObj = scene.createObject("Cam");
    // The camera for world objects is picked by this tag.
    camObj->tag = "MainCamera";
    // The orthographic size is half the visible height, so 9.6 units fill the 960 px.
    camObj->addComponent<Camera>()->orthographicSize = 4.8f;  // 100 px a unit on 960 px
    GameObject* plant = scene.createObject("Plant");
    plant->transform.localPosition = {1, 1, 0};
    auto* sr = plant->addComponent<SpriteRenderer>();
    sr->sprite.name = "Flower/flower_0";
    sr->size = {2, 1};
    // The sprite is centred on (1, 1) and 2 x 1 units in size, so its left edge is at x = 0, the
    // screen's middle, and its top at y = 1.5, which is 150 px above the centre.
    Rect r = ui.screenRect(*plant);
    EXPECT_NEAR(r.x, 270, 1e-3);
    EXPECT_NEAR(r.y, 480 - 150, 1e-3);
    EXPECT_NEAR(r.w, 200, 1e-3);
    EXPECT_NEAR(r.h, 100, 1e-3);
}

// A vertical area 800 high with content 2000 high. Positions are centres, so the content's y runs
// from -600 at the top of the list to 600 at its end.
class ScrollTest : public UiTest {
protected:
    GameObject* areaObj = nullptr;
    ScrollArea* area = nullptr;
    GameObject* content = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        areaObj = uiObject(scene, canvasObj, "Area", {0, 0}, {600, 800});
        // Fully transparent, yet it still gives the area something for the pointer to hit.
        addImage(areaObj, {0, 0, 0, 0});
        area = areaObj->addComponent<ScrollArea>();
        content = uiObject(scene, areaObj, "Content", {0, 0}, {600, 2000});
        // Also moves the content to its start, which the tests below count on.
        area->setContent(content);
    }
    float contentY() const { return content->transform.localPosition.y; }
};

TEST_F(ScrollTest, ContentStartsWithItsTopAtTheAreaTop) {
    EXPECT_FLOAT_EQ(contentY() + 1000, 400);
    // A positive amount moves the content up and so shows what is further down.
    area->scrollBy({0, 500});
    EXPECT_FLOAT_EQ(contentY(), -600 + 500);
    // The far end is y = 600: the content's bottom, 600 - 1000, then meets the area's bottom at
    // -400. Anything more is cut off.
    area->scrollBy({0, 5000});  // stops with the bottom edges aligned
    EXPECT_FLOAT_EQ(contentY() - 1000, -400);
    area->scrollBy({0, -9000});
    EXPECT_FLOAT_EQ(contentY(), -600);
    area->scrollBy({300, 0});  // not a horizontal area
    EXPECT_FLOAT_EQ(content->transform.localPosition.x, 0);
}

TEST_F(ScrollTest, SetContentSwitchesAndScrollsToTheStart) {
    area->scrollBy({0, 700});
    GameObject* other = uiObject(scene, areaObj, "Other", {0, 0}, {600, 1200});
    area->setContent(other);
    EXPECT_EQ(area->content.get(), other);
    // The new content starts with its own top at the area's top: y = 400 - 600 = -200.
    EXPECT_FLOAT_EQ(other->transform.localPosition.y + 600, 400);
    EXPECT_FLOAT_EQ(contentY(), 100);  // the old content stays where it was
    area->scrollBy({0, 10000});
    // Content of 1200 in an area of 800 leaves 400 to scroll, so it stops at 200 however much is
    // asked.
    EXPECT_FLOAT_EQ(other->transform.localPosition.y, -200 + 400);

    // Shorter than the area: it stays at the top.
    GameObject* small = uiObject(scene, areaObj, "Small", {0, 0}, {600, 300});
    area->setContent(small);
    area->scrollBy({0, 300});
    // Content of 300 has nothing to scroll, so its centre stays at 250, the place where its top
    // meets the area's top.
    EXPECT_FLOAT_EQ(small->transform.localPosition.y, 400 - 150);
}

TEST_F(ScrollTest, HorizontalAreaStartsAtTheLeftEdge) {
    // The directions are set before setContent, because they decide which edge the content starts
    // from.
    area->vertical = false;
    area->horizontal = true;
    GameObject* row = uiObject(scene, areaObj, "Row", {0, 0}, {1500, 800});
    area->setContent(row);
    EXPECT_FLOAT_EQ(row->transform.localPosition.x - 750, -300);
    // Negative x moves the row to the left. It goes from 450 to -450, where its right edge, -450 +
    // 750, meets the area's right edge at 300.
    area->scrollBy({-2000, 0});
    EXPECT_FLOAT_EQ(row->transform.localPosition.x + 750, 300);
}

TEST_F(ScrollTest, DragScrollsAndCancelsTheButtonUnderIt) {
    // The content's centre is at -600, so an entry at 900 inside it shows at 300.
    Clickable b = button(content, "Entry", {0, 900}, {500, 150});  // at area y = 300
    // Pressed on the entry, the finger moves up by 300 units: the content follows it.
    dragFromTo(at(0, 300), at(0, 600), 6);
    // The finger's 300 units are 150 px on this screen; the content moves in canvas units and so
    // stays under the finger.
    EXPECT_NEAR(contentY(), -600 + 300, 1e-3);
    // Once the drag has become a scroll the entry loses its press, even though it moved along with
    // the finger.
    EXPECT_EQ(b.counter->clicks, 0);

    // A wobble below the threshold is still a tap on the entry.
    area->setContent(content);
    // Ten units are only 5 px here. The content must not move at all, or each slightly shaky tap
    // would shift the list.
    dragFromTo(at(0, 300), at(0, 310), 2);
    EXPECT_EQ(b.counter->clicks, 1);
    EXPECT_FLOAT_EQ(contentY(), -600);
}

TEST_F(ScrollTest, WheelOverTheAreaScrolls) {
    // The wheel goes to the area under the pointer, so the pointer has to be placed there first.
    in.pointerMove(at(0, 0));
    in.wheelStep(-1);  // down: the content moves up
    frame();
    EXPECT_GT(contentY(), -600);
    float after = contentY();
    // More steps up than were made down: the content stops at its start and does not run past it.
    in.wheelStep(3);
    frame();
    EXPECT_FLOAT_EQ(contentY(), -600);
    // The area reaches 300 units to the side and 400 up, so this point is outside it both ways.
    in.pointerMove(at(500, 900));  // outside: nothing moves
    in.wheelStep(-1);
    frame();
    EXPECT_FLOAT_EQ(contentY(), -600);
    EXPECT_GT(after, -600);
}

TEST_F(ScrollTest, ContentOutsideTheAreaIsClippedForHits) {
    Clickable b = button(content, "Entry", {0, -200}, {500, 150});  // centre at area y = -800
    // The entry is still on the canvas here, but the area ends at -400, so its hidden part must
    // not take presses.
    EXPECT_EQ(ui.hit(at(0, -800)), nullptr);
    // The content's centre is now at 0, which puts the entry at -200, inside the area.
    area->scrollBy({0, 600});
    EXPECT_EQ(ui.hit(at(0, -200)), b.obj);
}

TEST(SliderTest, ValueIsClampedAndShownByTheFill) {
    Scene scene("slider");
    GameObject* bar = scene.createObject("Bar");
    auto* slider = bar->addComponent<Slider>();
    GameObject* fillObj = scene.createObject("Fill", bar);
    auto* fill = fillObj->addComponent<Image>();
    slider->fill = Ref<GameObject>(fillObj);
    slider->minValue = 10;
    slider->maxValue = 20;

    struct Case {
        float set, value, normalized;
    };
    // The normalized value is (value - min) / (max - min), so 12.5 gives 2.5 / 10 = 0.25. Values
    // beyond either end are cut to the range before that.
    const Case cases[] = {{15, 15, 0.5f}, {25, 20, 1}, {0, 10, 0}, {12.5f, 12.5f, 0.25f}};
    for (const Case& c : cases) {
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized) << c.set;
        EXPECT_FLOAT_EQ(fill->fillAmount, c.normalized) << c.set;
        // The slider sets the fill method too, so a scene need not write it on the image.
        EXPECT_EQ(fill->fillMethod, FillMethod::Horizontal);
    }
    // With both ends at 10 the range is zero; the result must be 0 and not a division by zero.
    slider->maxValue = 10;  // empty range
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
}

// The widgets as the scene file writes them, driven through the engine's frame.
TEST(UiSceneTest, SceneButtonsClickThroughTheEngineFrame) {
    SilentAudio audio;
    Random rnd(1);
    EngineServices services;
    services.audio = &audio;
    services.random = &rnd;
    // Declared after the audio and random objects it points to, so it is destroyed before them.
    Engine engine(std::move(services));
    engine.screen() = Screen{540, 960};
    engine.loadSceneText("Ui", R"({
      "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
          {"name": "Counter", "components": [{"type": "ClickCounter"}]},
          {"name": "Buy", "pos": [0, -400], "size": [300, 120], "components": [
            {"type": "Image", "color": "#33aa55", "cornerRadius": 20},
            {"type": "Button", "onClick": [{"target": "/Canvas/Counter", "call": "ClickCounter.Hit"}]}]},
          {"name": "Bar", "pos": [0, 300], "size": [600, 40], "components": [
            {"type": "Slider", "minValue": 0, "maxValue": 4, "fill": "./Fill"}],
            "children": [{"name": "Fill", "size": [600, 40], "components": [
              {"type": "Image", "color": [1, 0.8, 0, 1], "raycastTarget": false}]}]}
        ]}
      ]})");
    Scene& scene = engine.scene();
    auto* counter = scene.find("/Canvas/Counter")->getComponent<ClickCounter>();
    auto* slider = scene.find("/Canvas/Bar")->getComponent<Slider>();
    auto* fill = scene.find("/Canvas/Bar/Fill")->getComponent<Image>();

    Rect r = engine.ui().screenRect(*scene.find("/Canvas/Buy"));
    // The button's y of -400 units lies 200 px below the middle of the screen.
    EXPECT_FLOAT_EQ(r.center().y, 480 + 200);
    // Input is only noted here; the engine's frame is what handles it, so press and release each
    // need a frame of their own.
    engine.input().pointerPress(r.center());
    engine.frame(1.0 / 60);
    EXPECT_TRUE(pointerOverUi());
    engine.input().pointerRelease(r.center());
    engine.frame(1.0 / 60);
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_TRUE(audio.played.empty()) << "a button's sound is its click listener's, not its own";

    slider->setValue(1);
    engine.frame(1.0 / 60);
    // The slider finds its fill through the path "./Fill" in the scene text: 1 out of 4 fills a
    // quarter.
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    // The point is the bar's centre, 300 units up. The bar itself has no image, so with the fill's
    // flag off nothing there takes the pointer.
    EXPECT_FALSE(engine.ui().pointerOverUi({270, 480 - 150}));  // the bar's fill takes no hits
}

}  // namespace
}  // namespace fh
