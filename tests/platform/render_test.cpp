// The renderer, drawn offscreen and read back: texts, fills, clips, cameras, order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/render/context.h"
#include "fern_hollow.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/texture_lru.h"
#include "platform/render/ui_events.h"
#include "platform/renderer.h"
#include "render_support.h"

namespace fh {
namespace {

using testing::addImage;
using testing::Pixels;
using testing::uiObject;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xffffff;

// Writes a one-colour picture of w by h pixels, making its folders first because ofstream does
// not. The stream is a temporary, so the file is closed when the statement ends and can be read
// straight after.
void writeSvg(const std::filesystem::path& file, int w, int h, const char* fill) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                        << "\"><rect width=\"" << w << "\" height=\"" << h << "\" fill=\"" << fill
                        << "\"/></svg>";
}

class RenderTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    Resources res{folder.path().string()};
    Screen screen{540, 960};
    Scene scene{"render"};
    std::unique_ptr<Renderer> renderer;
    GameObject* canvasObj = nullptr;

    void SetUp() override {
        writeSvg(folder.path() / "sprites/test/red.svg", 100, 100, "#ff0000");
        writeSvg(folder.path() / "sprites/test/green.svg", 100, 100, "#00ff00");
        writeSvg(folder.path() / "sprites/test/wide.svg", 200, 100, "#ff0000");
        // Red on the left, green on the right.
        std::ofstream(folder.path() / "sprites/test/halves.svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
               "<rect width=\"50\" height=\"100\" fill=\"#ff0000\"/>"
               "<rect x=\"50\" width=\"50\" height=\"100\" fill=\"#00ff00\"/></svg>";
        renderer = makeOffscreenRenderer(screen.width, screen.height, res, fernHollow().fonts);
        ASSERT_NE(renderer, nullptr);
        canvasObj = scene.createObject("Canvas");
        canvasObj->addComponent<Canvas>();
    }

    // Reference units (centre origin, y up) to a screen pixel.
    static int px(float rx) { return int(270 + rx / 2); }
    // The sign flips because pixel rows count downwards: py(100) is 430 and py(-100) is 530. The
    // top of a rectangle therefore comes first when a range of rows is given to countOther.
    static int py(float ry) { return int(480 - ry / 2); }

    // Renders the fixture's scene and reads it back. The same PNG is overwritten by the next call,
    // but a returned frame holds its own surface, so earlier frames can still be compared. EXPECT
    // is used because gtest's ASSERT macros need a function that returns void.
    std::unique_ptr<Pixels> draw() {
        renderer->render(scene, screen);
        auto p = std::make_unique<Pixels>(*renderer, folder);
        EXPECT_TRUE(p->ok());
        return p;
    }

    Text* text(const std::string& s, Vec2 size, int fontSize = 60) {
        GameObject* o = uiObject(scene, canvasObj, "Text", {0, 0}, size);
        auto* t = o->addComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        t->color = {1, 1, 1, 1};
        return t;
    }
};

TEST_F(RenderTest, KoreanTextDrawsInsideItsRectangle) {
    Text* t = text("씨앗이 부족합니다.", {1000, 200});
    auto frame = draw();
    // The rectangle covers columns 20 to 519 and rows 430 to 529, 50,000 pixels in all. Asking for
    // more than 500 of them shows that glyphs were drawn without tying the test to the exact
    // shapes of a font.
    int inside = frame->countOther(px(-500), py(100), px(500), py(-100), kBlack);
    EXPECT_GT(inside, 500);
    EXPECT_EQ(frame->countOther(0, 0, 540, py(100), kBlack), 0);  // nothing above the rectangle

    // The same component is reused, so these two draws also show that nothing of the earlier
    // sentence stays behind when the text becomes blank or empty.
    t->text = "   ";
    EXPECT_EQ(draw()->countOther(0, 0, 540, 960, kBlack), 0);
    t->text = "";
    EXPECT_EQ(draw()->countOther(0, 0, 540, 960, kBlack), 0);
}

TEST_F(RenderTest, TextAlignsWithinItsRectangleAndTakesItsColour) {
    Text* t = text("Seeds", {1000, 200});
    t->color = {1, 0, 0, 1};
    // left and right say whether ink is expected in the outer fifths of the rectangle. A short
    // centred word reaches neither, which tells it apart from both other alignments.
    struct Case {
        TextAlign align;
        bool left, right;
    };
    const Case cases[] = {{TextAlign::Left, true, false}, {TextAlign::Right, false, true}, {TextAlign::Center, false, false}};
    for (const Case& c : cases) {
        t->align = c.align;
        auto frame = draw();
        // The strips are 100 pixels wide, columns 20 to 119 here and 420 to 519 below, out of the
        // 500 the rectangle spans.
        int leftPart = frame->countOther(px(-500), py(100), px(-300), py(-100), kBlack);
        int rightPart = frame->countOther(px(300), py(100), px(500), py(-100), kBlack);
        EXPECT_EQ(leftPart > 0, c.left) << int(c.align);
        EXPECT_EQ(rightPart > 0, c.right) << int(c.align);
        bool sawRed = false;
        // Row 480 is the middle of the rectangle and crosses the letters. The scan stops at the
        // first strongly red pixel; the thresholds pass over the dimmer, smoothed edges of the
        // glyphs.
        for (int x = px(-500); x < px(500) && !sawRed; ++x)
            sawRed = frame->red(x, 480) > 200 && frame->green(x, 480) < 60;
        EXPECT_TRUE(sawRed) << int(c.align);
    }
}

TEST_F(RenderTest, TextLinesBreakAtNewlines) {
    Text* t = text("Seed", {1000, 600});
    auto one = draw();
    // Height is measured as the number of pixel rows that hold ink, so the gap between two lines
    // is not counted.
    int oneTall = 0;
    for (int y = 0; y < 960; ++y)
        if (one->countOther(0, y, 540, y + 1, kBlack) > 0) ++oneTall;
    t->text = "Seed\nSeed";
    auto two = draw();
    int twoTall = 0;
    for (int y = 0; y < 960; ++y)
        if (two->countOther(0, y, 540, y + 1, kBlack) > 0) ++twoTall;
    // Two separate lines of the same word ink about twice the rows of one. The limit of half as
    // many again leaves room for rounding: 40 rows for one line ask for more than 60.
    EXPECT_GT(twoTall, oneTall * 3 / 2);
}

TEST_F(RenderTest, LongTextWrapsWithinItsWidthUnlessTold) {
    // 400 units are 200 pixels, columns 170 to 369, too narrow for eight words at this font size.
    // The height of 800 leaves room for the wrapped lines.
    Text* t = text("seed seed seed seed seed seed seed seed", {400, 800}, 50);
    auto rows = [](const Pixels& p) {
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            if (p.countOther(0, y, p.width(), y + 1, kBlack) > 0) ++n;
        return n;
    };
    auto wrapped = draw();
    // The checks leave a pixel of slack at the sides: this one covers columns 0 to 168, the next
    // one 371 to 539.
    EXPECT_EQ(wrapped->countOther(0, 0, px(-200) - 1, 960, kBlack), 0);  // nothing left of the rectangle
    EXPECT_EQ(wrapped->countOther(px(200) + 1, 0, 540, 960, kBlack), 0);
    int wrappedRows = rows(*wrapped);
    t->wrap = false;
    auto oneLine = draw();
    EXPECT_GT(oneLine->countOther(px(200) + 1, 0, 540, 960, kBlack), 0);  // runs past the rectangle
    // Counting rows as well as width shows that the words moved to further lines and were not just
    // cut off at the edge.
    EXPECT_GT(wrappedRows, rows(*oneLine) * 2);
}

TEST_F(RenderTest, OutlineDrawsARimAroundTheText) {
    Text* t = text("Gold", {1000, 300}, 120);
    auto plain = draw();
    int body = plain->countOther(0, 0, 540, 960, kBlack);
    t->outlineColor = {0, 0, 1, 1};
    auto outlined = draw();
    // The rim has to add at least a quarter to the lit area, so an outline hidden wholly beneath
    // the letters would not pass.
    EXPECT_GT(outlined->countOther(0, 0, 540, 960, kBlack), body * 5 / 4);
    int blue = 0;
    // White letters are strong in blue too, so a pixel counts as rim only when its red is weak as
    // well.
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x)
            if (outlined->blue(x, y) > 200 && outlined->red(x, y) < 60) ++blue;
    EXPECT_GT(blue, 50);
}

TEST_F(RenderTest, RadialFillSweepsClockwiseFromTheTop) {
    GameObject* o = uiObject(scene, canvasObj, "Clock", {0, 0}, {800, 800});
    Image* img = addImage(o);
    img->fillMethod = FillMethod::Radial360;
    // Quadrants: top right, bottom right, bottom left, top left.
    const Vec2 probes[4] = {{200, 200}, {200, -200}, {-200, -200}, {-200, 200}};
    struct Case {
        float amount;
        bool lit[4];
    };
    // Seen from the centre, the probes lie at 45, 135, 225 and 315 degrees clockwise from the top.
    // An amount of 0.25 sweeps 90 degrees and passes the first alone, 0.5 sweeps 180 and passes
    // two. The probes stay 45 degrees away from the sweep's edge, so smoothing there cannot change
    // the result.
    const Case cases[] = {
        {0.25f, {true, false, false, false}},
        {0.5f, {true, true, false, false}},
        {0.75f, {true, true, true, false}},
        {1.0f, {true, true, true, true}},
        {0.0f, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        img->fillAmount = c.amount;
        auto frame = draw();
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(frame->at(px(probes[q].x), py(probes[q].y)) == kWhite, c.lit[q])
                << "amount " << c.amount << " quadrant " << q;
    }
    // Just past the start the sweep covers the right of the top edge only.
    img->fillAmount = 0.1f;
    // 0.1 of a turn is 36 degrees. The probe at (30, 380) is about 4.5 degrees past the top and
    // lit; its mirror image is just before the start, and (380, 30) is at about 85 degrees, both
    // dark.
    auto frame = draw();
    EXPECT_EQ(frame->at(px(30), py(380)), kWhite);
    EXPECT_EQ(frame->at(px(-30), py(380)), kBlack);
    EXPECT_EQ(frame->at(px(380), py(30)), kBlack);  // 0.1 of a turn is not yet at 3 o'clock
}

TEST_F(RenderTest, RadialFillOfASpriteKeepsItsPicture) {
    GameObject* o = uiObject(scene, canvasObj, "Clock", {0, 0}, {400, 400});
    Image* img = addImage(o);
    img->sprite.name = "test/red";
    img->fillMethod = FillMethod::Radial360;
    // Half a turn covers the right side, so (100, 100) shows the picture's red and (-100, 100)
    // stays black.
    img->fillAmount = 0.5f;
    auto frame = draw();
    EXPECT_GT(frame->red(px(100), py(100)), 200);
    EXPECT_LT(frame->green(px(100), py(100)), 60);
    EXPECT_EQ(frame->at(px(-100), py(100)), kBlack);
}

TEST_F(RenderTest, LinearFillsShowTheirPart) {
    GameObject* o = uiObject(scene, canvasObj, "Bar", {0, 0}, {1000, 400});
    Image* img = addImage(o);
    // Horizontally, 0.3 of 1000 fills x from -500 to -200, so -450 is lit and 0 is not.
    // Vertically, 0.3 of 400 fills y from -200 up to -80, so -180 is lit and 100 is not.
    img->fillAmount = 0.3f;
    img->fillMethod = FillMethod::Horizontal;
    auto h = draw();
    EXPECT_EQ(h->at(px(-450), py(0)), kWhite);  // 5 % from the left
    EXPECT_EQ(h->at(px(0), py(0)), kBlack);     // half way
    img->fillMethod = FillMethod::Vertical;
    auto v = draw();
    EXPECT_EQ(v->at(px(0), py(-180)), kWhite);  // near the bottom
    EXPECT_EQ(v->at(px(0), py(100)), kBlack);
}

TEST_F(RenderTest, ScrollAreaClipsItsContentAndNestedClipsIntersect) {
    GameObject* areaObj = uiObject(scene, canvasObj, "Area", {0, 0}, {400, 400});
    auto* area = areaObj->addComponent<ScrollArea>();
    GameObject* content = uiObject(scene, areaObj, "Content", {0, 0}, {400, 1600});
    addImage(content);
    // The content is four times as tall as the area, so it would reach well past y = -250 if it
    // were not clipped at the area's lower edge, -200.
    area->setContent(content);
    auto frame = draw();
    EXPECT_EQ(frame->at(px(0), py(150)), kWhite);
    EXPECT_EQ(frame->at(px(0), py(-250)), kBlack);  // content below the area is cut off
    EXPECT_EQ(frame->countOther(0, py(-200) + 1, 540, 960, kBlack), 0);

    // An inner area that reaches out of the outer one shows only the overlap.
    GameObject* innerObj = uiObject(scene, content, "Inner", {300, 700}, {400, 200});
    innerObj->addComponent<ScrollArea>();
    GameObject* innerContent = uiObject(scene, innerObj, "InnerContent", {0, 0}, {400, 200});
    addImage(innerContent, {1, 0, 0, 1});
    // The probes rest on the content's top edge lining up with the area's. Its centre is then at
    // 200 - 800 = -600, which puts the inner area at y = 100, covering x from 100 to 500 and y
    // from 0 to 200. The outer area ends at x = 200, so 150 is in the overlap and 250 is not.
    auto nested = draw();
    EXPECT_GT(nested->red(px(150), py(100)), 200);       // inside both
    EXPECT_LT(nested->green(px(150), py(100)), 60);
    EXPECT_EQ(nested->at(px(250), py(100)), kBlack);     // inside the inner only
}

TEST_F(RenderTest, ColourAlphaAndButtonStatesTint) {
    GameObject* o = uiObject(scene, canvasObj, "Panel", {0, 0}, {400, 400});
    Image* img = addImage(o, {1, 1, 1, 0.5f});
    auto half = draw();
    // White at half alpha over black gives 255 x 0.5, about 128; the tolerance takes in rounding
    // in the blend and in the PNG.
    EXPECT_NEAR(half->red(270, 480), 128, 3);

    img->color = {1, 1, 1, 1};
    auto* button = o->addComponent<Button>();
    // An idle button that can be pressed must leave the image's colour as it is, so the dimming
    // below comes from the interactable flag alone.
    EXPECT_EQ(draw()->at(270, 480), kWhite);
    button->interactable = false;
    auto locked = draw();
    EXPECT_LT(locked->red(270, 480), 200);
    EXPECT_GT(locked->red(270, 480), 60);
}

TEST_F(RenderTest, ScaleAndRotationShow) {
    GameObject* o = uiObject(scene, canvasObj, "Pot", {0, 0}, {200, 200});
    addImage(o, {0, 1, 0, 1});
    // The pot ends at x = 100, so 105 is just outside it. At a scale of 1.1 the edge moves to 110
    // and the same probe is covered.
    EXPECT_EQ(draw()->at(px(105), py(0)), kBlack);
    o->transform.localScale = {1.1f, 1.1f, 1};  // the bounce of a tapped pot
    EXPECT_NE(draw()->at(px(105), py(0)), kBlack);

    o->transform.localScale = {1, 1, 1};
    o->transform.size = {600, 40};
    // A quarter turn swaps the long and short sides: the bar now reaches y = 300 but only x = 20.
    // It looks the same turned either way, so these probes do not settle the direction of
    // rotation.
    o->transform.localRotation = 90;
    auto turned = draw();
    EXPECT_NE(turned->at(px(0), py(250)), kBlack);
    EXPECT_EQ(turned->at(px(250), py(0)), kBlack);

    // A rotated sprite too.
    Image* img = o->getComponent<Image>();
    // The same turned bar, now with a picture. Its colour goes back to white so that the sprite
    // shows its own red and not the green used above.
    img->sprite.name = "test/red";
    img->color = {1, 1, 1, 1};
    auto sprite = draw();
    EXPECT_GT(sprite->red(px(0), py(250)), 200);
    EXPECT_EQ(sprite->at(px(250), py(0)), kBlack);
}

TEST_F(RenderTest, PreserveAspectFitsTheSpriteInItsRectangle) {
    GameObject* o = uiObject(scene, canvasObj, "Wide", {0, 0}, {400, 400});
    Image* img = addImage(o);
    img->sprite.name = "test/wide";
    EXPECT_GT(draw()->red(px(0), py(150)), 200);  // stretched to the square
    // The fit takes the smaller of 400 / 200 and 400 / 100, a scale of 2. The picture then covers
    // y from -100 to 100 over the full width, so y = 150 is empty while x = 190 is still covered.
    img->preserveAspect = true;
    auto fitted = draw();
    EXPECT_EQ(fitted->at(px(0), py(150)), kBlack);  // 400 x 200 in the middle
    EXPECT_GT(fitted->red(px(0), py(50)), 200);
    EXPECT_GT(fitted->red(px(190), py(0)), 200);
}

TEST_F(RenderTest, RoundedCornersCutTheRectangle) {
    GameObject* o = uiObject(scene, canvasObj, "Card", {0, 0}, {400, 400});
    Image* img = addImage(o);
    img->cornerRadius = 100;
    auto frame = draw();
    // The corner's circle has its centre at (-100, 100). The probe is 98 units away from it on
    // both axes, about 139 in a straight line, beyond the radius of 100. The last probe, (0, 196),
    // lies under the straight part of the top edge, which the rounding must leave alone.
    EXPECT_EQ(frame->at(px(-198), py(198)), kBlack);
    EXPECT_EQ(frame->at(px(0), py(0)), kWhite);
    EXPECT_EQ(frame->at(px(0), py(196)), kWhite);
}

TEST_F(RenderTest, MissingSpriteDrawsNothing) {
    GameObject* o = uiObject(scene, canvasObj, "Ghost", {0, 0}, {400, 400});
    addImage(o)->sprite.name = "test/none";
    auto frame = draw();
    EXPECT_EQ(frame->countOther(0, 0, 540, 960, kBlack), 0);
    // A second frame asks for the same missing picture again, so a failed lookup has to give the
    // same empty result when it is repeated.
    EXPECT_EQ(draw()->countOther(0, 0, 540, 960, kBlack), 0);
}

TEST_F(RenderTest, CanvasWithoutCameraIsLetterboxed) {
    Screen wide{720, 960};  // 3:4: the frame is 540 wide from x = 90
    renderer = makeOffscreenRenderer(wide.width, wide.height, res, fernHollow().fonts);
    GameObject* o = uiObject(scene, canvasObj, "Full", {0, 0}, {1080, 1920});
    addImage(o);
    renderer->render(scene, wide);
    Pixels frame(*renderer, folder);
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.width(), 720);
    EXPECT_EQ(frame.at(45, 480), kBlack);
    EXPECT_EQ(frame.at(95, 480), kWhite);
    EXPECT_EQ(frame.at(625, 480), kWhite);
    EXPECT_EQ(frame.at(675, 480), kBlack);
}

TEST_F(RenderTest, SmallerScreenThanTheOutputIsScaledToFillIt) {
    GameObject* o = uiObject(scene, canvasObj, "Corner", {-440, 860}, {200, 200});  // the top left corner
    addImage(o);
    // On this screen the square would take 50 x 50 pixels. The output is still 540 x 960, so it is
    // doubled to 100 x 100: (95, 95) is white only if that scaling happens, and (105, 105) is just
    // outside.
    Screen half{270, 480};
    renderer->render(scene, half);
    Pixels frame(*renderer, folder);
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.at(5, 5), kWhite);
    EXPECT_EQ(frame.at(95, 95), kWhite);
    EXPECT_EQ(frame.at(105, 105), kBlack);
}

// Adds a main camera with a blue background to the fixture's canvas, so a test can tell bare
// world, blue, from pixels no camera covered, black. The camera starts at the origin: world point
// (x, y) lands on pixel (270 + 100x, 480 - 100y).
class WorldRenderTest : public RenderTest {
protected:
    Camera* cam = nullptr;

    void SetUp() override {
        RenderTest::SetUp();
        setSortingLayers({"Back", "Default", "Front"});
        GameObject* camObj = scene.createObject("Cam");
        camObj->tag = "MainCamera";
        cam = camObj->addComponent<Camera>();
        // The orthographic size is half the height of the view, so 960 / (2 x 4.8) gives the 100
        // pixels.
        cam->orthographicSize = 4.8f;  // 100 px a world unit on 960 px
        cam->backgroundColor = {0, 0, 1, 1};
    }
    // The list of sorting layers is global and outlives the fixture; without this, later tests in
    // the same process would start with these three layers.
    void TearDown() override { setSortingLayers({"Default"}); }

    SpriteRenderer* sprite(const std::string& name, const char* picture, Vec2 at) {
        GameObject* o = scene.createObject(name);
        o->transform.localPosition = {at.x, at.y, 0};
        auto* sr = o->addComponent<SpriteRenderer>();
        sr->sprite.name = picture;
        return sr;
    }
};

TEST_F(WorldRenderTest, CameraClearsOnlyItsViewport) {
    // The viewport is given in fractions with y counted from the bottom, so this half is pixel
    // rows 480 to 959: 700 is inside it and 200 is outside.
    cam->viewport = {0, 0, 1, 0.5f};  // the lower half
    auto frame = draw();
    EXPECT_EQ(frame->at(270, 700), 0x0000ffu);
    EXPECT_EQ(frame->at(270, 200), kBlack);
    // With clearing off the region is black again, so the blue of the previous frame must not be
    // left over.
    cam->clearBackground = false;
    EXPECT_EQ(draw()->at(270, 700), kBlack);
}

TEST_F(WorldRenderTest, SpritesTakeTheirNaturalSizeAndPlace) {
    render::FrameScope scope(&scene, &screen, &res);  // what the engine gives outside drawing
    SpriteRenderer* sr = sprite("Red", "test/red", {1, 1});  // 100 px: one unit
    EXPECT_EQ(sr->drawSize(), (Vec2{1, 1}));
    Rect b = sr->bounds();
    // bounds() reports the lower corner: a centre at 1 less half of the one-unit size gives 0.5.
    EXPECT_FLOAT_EQ(b.x, 0.5f);
    EXPECT_FLOAT_EQ(b.y, 0.5f);
    auto frame = draw();
    EXPECT_EQ(frame->at(370, 380), 0xff0000u);  // the centre: 100 px right and up
    // The sprite covers rows 330 to 429, so row 320 is ten pixels above it and shows the
    // background.
    EXPECT_EQ(frame->at(370, 480 - 160), 0x0000ffu);
    // An explicit size replaces the natural one. Three units span columns 220 to 519, so column
    // 510 is covered, where the natural size ended at 420.
    sr->size = {3, 1};
    EXPECT_EQ(draw()->at(370 + 140, 380), 0xff0000u);
}

TEST_F(WorldRenderTest, SortingLayerThenOrderThenHierarchy) {
    SpriteRenderer* green = sprite("Green", "test/green", {0, 0});
    // Green spans columns 220 to 319 and red 240 to 339, so the probe at 280 is under both and
    // shows whichever is in front.
    SpriteRenderer* red = sprite("Red", "test/red", {0.2f, 0});
    EXPECT_EQ(draw()->at(280, 480), 0xff0000u);  // same layer and order: later in the scene in front
    green->orderInLayer = 1;
    EXPECT_EQ(draw()->at(280, 480), 0x00ff00u);
    red->sortingLayer = "Front";
    EXPECT_EQ(draw()->at(280, 480), 0xff0000u);
    red->sortingLayer = "Back";
    // A high order does not help a sprite in a lower layer: layers are compared first, and the
    // order counts only within one layer.
    red->orderInLayer = 99;
    EXPECT_EQ(draw()->at(280, 480), 0x00ff00u);
}

TEST_F(WorldRenderTest, CullingMaskLeavesOutOtherLayers) {
    SpriteRenderer* sr = sprite("Red", "test/red", {0, 0});
    sr->gameObject().layer = 8;
    EXPECT_EQ(draw()->at(270, 480), 0xff0000u);
    // The mask holds one bit for a layer; this clears bit 8 and leaves the rest set, so the camera
    // still draws its background.
    cam->cullingMask = ~(1u << 8);
    EXPECT_EQ(draw()->at(270, 480), 0x0000ffu);
}

TEST_F(WorldRenderTest, OnlyAChangedPictureIsDrawn) {
    SpriteRenderer* seen = sprite("Seen", "test/red", {0, 0});
    SpriteRenderer* unseen = sprite("Unseen", "test/green", {40, 0});  // far right of the view
    Text* label = text("12:00", {400, 100});
    Image* panel = addImage(uiObject(scene, canvasObj, "Panel", {0, -300}, {200, 200}), {1, 1, 1, 1});
    // A sprite asked at one size frame after frame gets its own raster a few frames on.
    auto settles = [&] {
        for (int i = 0; i < 8; ++i)
            if (!renderer->render(scene, screen)) return true;
        return false;
    };
    EXPECT_TRUE(renderer->render(scene, screen));
    EXPECT_TRUE(settles());

    struct Case {
        const char* what;
        std::function<void()> change;
        bool shows;
    };
    // The changes pile up and are not undone, so their order matters: the pixel checked at the end
    // depends on the sprite, camera and screen steps. The unseen sprite is 40 units, 4000 pixels,
    // to the right, and a scale of 1.2 does not bring it into view.
    const Case cases[] = {
        {"a text", [&] { label->text = "12:01"; }, true},
        {"a colour", [&] { panel->color = {1, 0, 0, 1}; }, true},
        {"an active flag", [&] { panel->gameObject().setActive(false); }, true},
        {"a sprite's place", [&] { seen->gameObject().transform.localPosition.x = 0.5f; }, true},
        {"the camera", [&] { cam->gameObject().transform.localPosition.y = 1; }, true},
        {"the screen's size", [&] { screen = {480, 960}; }, true},
        {"a sprite no camera sees", [&] { unseen->gameObject().transform.localScale = {1.2f, 1.2f, 1}; }, false},
        {"nothing", [] {}, false},
    };
    for (const Case& c : cases) {
        c.change();
        // The return value must match right after the change, before settles() uses up further
        // frames. The last check then shows that the scene stays quiet.
        EXPECT_EQ(renderer->render(scene, screen), c.shows) << c.what;
        EXPECT_TRUE(settles()) << "after " << c.what;
        EXPECT_FALSE(renderer->render(scene, screen)) << "again after " << c.what;
    }
    renderer->invalidate();
    EXPECT_TRUE(renderer->render(scene, screen)) << "a window that lost its pixels";
    // An unchanged frame leaves the last picture in place: the sprite, half a unit right
    // of the centre, one below the camera, on a 480 px screen stretched to 540.
    EXPECT_FALSE(renderer->render(scene, screen));
    // (240 + 50) x 540 / 480 is column 326, and the row is 580.
    Pixels frame(*renderer, folder);
    EXPECT_EQ(frame.at(int((240 + 50) * 540 / 480), 480 + 100), 0xff0000u);
}

TEST_F(WorldRenderTest, FlipXMirrorsTheSprite) {
    SpriteRenderer* sr = sprite("Halves", "test/halves", {0, 0});
    // Two units span columns 170 to 369 with the seam at 270, so 200 and 340 fall on opposite
    // halves of the picture.
    sr->size = {2, 2};
    auto plain = draw();
    EXPECT_EQ(plain->at(200, 480), 0xff0000u);
    EXPECT_EQ(plain->at(340, 480), 0x00ff00u);
    sr->flipX = true;
    auto flipped = draw();
    EXPECT_EQ(flipped->at(200, 480), 0x00ff00u);
    EXPECT_EQ(flipped->at(340, 480), 0xff0000u);
}

TEST_F(WorldRenderTest, CanvasOfACameraDrawsOverItsWorld) {
    SpriteRenderer* sr = sprite("Red", "test/red", {0, 0});
    sr->size = {2, 1};
    GameObject* uiCanvasObj = scene.createObject("WorldCanvas");
    auto* c = uiCanvasObj->addComponent<Canvas>();
    c->camera = Ref<Camera>(cam);
    // The panel covers x from -200 to 0 in canvas units, pixel columns 170 to 269, and the sprite
    // covers 170 to 369. Column 245 is under both and must show the panel; column 300 has the
    // sprite alone.
    GameObject* panel = uiObject(scene, uiCanvasObj, "Panel", {-100, 0}, {200, 200});
    addImage(panel, {0, 1, 0, 1});
    auto frame = draw();
    EXPECT_EQ(frame->at(245, 480), 0x00ff00u);
    EXPECT_EQ(frame->at(300, 480), 0xff0000u);

    cam->setEnabled(false);  // the canvas goes with its camera
    // Black, not blue, is expected: a disabled camera does not clear its background either, and
    // the fixture's own canvas is empty.
    EXPECT_EQ(draw()->countOther(0, 0, 540, 960, kBlack), 0);
}

TEST_F(RenderTest, HeldButtonLooksPressed) {
    GameObject* o = uiObject(scene, canvasObj, "Btn", {0, 0}, {400, 400});
    addImage(o);
    o->addComponent<Button>();
    // The scope makes the scene and screen current for the event code, whose processInput is given
    // nothing but the input. It must stay alive through both calls.
    render::FrameScope scope(&scene, &screen);
    render::UiEventsImpl ui;
    Input in;
    in.pointerPress({270, 480});
    ui.processInput(in);
    auto held = draw();
    EXPECT_LT(held->red(270, 480), 240);
    EXPECT_GT(held->red(270, 480), 150);
    // The release goes into a new input frame, so it is handled by a separate processInput call
    // and the held state can be drawn in between.
    in.beginFrame();
    in.pointerRelease({270, 480});
    ui.processInput(in);
    EXPECT_EQ(draw()->at(270, 480), kWhite);
}

TEST_F(RenderTest, SpritesScaleANearRasterShareStepsAndGetSteadySizesExactly) {
    // The target is tiny because nothing is drawn on it; the cache needs an SDL renderer just to
    // create its textures.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(sdl, nullptr);
    {
        // The inner block ends the cache's life before SDL_DestroyRenderer, which destroys the
        // textures that belong to the renderer.
        render::SpriteCache cache(sdl, res);
        // The first size asked for is drawn exactly.
        const render::CachedTexture* first = cache.get("test/red", {97, 97});
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->h, 97);
        // Equal pointers mean that the same texture was reused. Together with rasterised(), which
        // counts the rasters made so far, this tells scaling apart from drawing the picture again.
        EXPECT_EQ(cache.get("test/red", {97, 97}), first);
        // Sizes that keep changing near it (a breath) scale that raster.
        for (float px : {100.f, 102.f, 95.f, 104.f}) {
            EXPECT_EQ(cache.get("test/red", {px, px}), first) << px;
            cache.endFrame();
        }
        EXPECT_EQ(cache.rasterised(), 1u);
        // Far from it, they share the raster of their step.
        const render::CachedTexture* a = cache.get("test/red", {300, 300});
        ASSERT_NE(a, nullptr);
        EXPECT_GE(a->h, 300);
        EXPECT_EQ(cache.get("test/red", {298, 298}), a);
        EXPECT_EQ(cache.rasterised(), 2u);

        // A size drawn frame after frame gets a raster of exactly that size, once.
        const render::CachedTexture* steady = nullptr;
        // endFrame() marks the passing of frames, which is how the cache can see that a size is
        // steady. Forty are enough for the exact raster to replace the one from the step.
        for (int frame = 0; frame < 40; ++frame) {
            steady = cache.get("test/red", {300, 300});
            cache.endFrame();
        }
        ASSERT_NE(steady, nullptr);
        EXPECT_EQ(steady->h, 300);
        EXPECT_EQ(steady->w, 300);
        EXPECT_EQ(cache.rasterised(), 3u);  // its step first, then its own
        for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(cache.get("test/red", {300, 300}), steady);
        EXPECT_EQ(cache.rasterised(), 3u);
        // A stretched rectangle takes a raster that covers its longer side.
        const render::CachedTexture* wide = cache.get("test/red", {500, 50});
        ASSERT_NE(wide, nullptr);
        EXPECT_GE(wide->w, 500);
        EXPECT_EQ(cache.get("test/none", {100, 100}), nullptr);
        EXPECT_EQ(cache.get("test/none", {100, 100}), nullptr);
        ASSERT_TRUE(cache.naturalSize("test/wide").has_value());
        EXPECT_EQ(*cache.naturalSize("test/wide"), (Vec2{200, 100}));
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

// A picture growing in under an animated scale (a popup opening) is not rasterised at
// every size it passes: small steps first, then its own size serves the rest scaled
// down, and the size it comes to rest at gets a raster of its own.
TEST_F(RenderTest, AGrowingPictureTakesFewRastersAndItsRestingSizeExactly) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(sdl, nullptr);
    {
        render::SpriteCache cache(sdl, res);  // test/red is 100 px high
        const render::CachedTexture* drawn = nullptr;
        for (int frame = 0; frame <= 20; ++frame) {
            float px = 20 + float(frame) * 4;  // 20 to 100 px in 20 frames
            drawn = cache.get("test/red", {px, px}, true);
            ASSERT_NE(drawn, nullptr) << px;
            EXPECT_GE(float(drawn->h) * 1.1f, px) << "never scaled up much";
            cache.endFrame();
        }
        EXPECT_LE(cache.rasterised(), 4u) << "the steps of 20 to 40 px, then its own 100";
        // Then it rests at 88 px: after half a second, a raster of exactly that size.
        for (int frame = 0; frame < 40; ++frame) {
            drawn = cache.get("test/red", {88, 88}, true);
            cache.endFrame();
        }
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->h, 88);
        const std::size_t made = cache.rasterised();
        // Opening again, it is drawn from what it has.
        for (int frame = 0; frame <= 20; ++frame) {
            cache.get("test/red", {40 + float(frame) * 2.4f, 40 + float(frame) * 2.4f}, true);
            cache.endFrame();
        }
        EXPECT_EQ(cache.rasterised(), made);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

// A frame may hold a picture while it makes others (what covers the screen is found
// first): over budget from its very first frame, none it made goes before it is drawn.
TEST_F(RenderTest, TheFirstFrameKeepsEveryPictureItMadeOverBudget) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(sdl, nullptr);
    {
        // A budget of one pixel is exceeded by the first picture, so keeping both of them can only
        // come from the protection of recent frames.
        render::SpriteCache cache(sdl, res, 1);
        const render::CachedTexture* first = cache.get("test/red", {200, 200});
        ASSERT_NE(first, nullptr);
        ASSERT_NE(cache.get("test/wide", {200, 100}), nullptr);
        EXPECT_EQ(cache.textures(), 2u);
        EXPECT_EQ(cache.get("test/red", {200, 200}), first);
        EXPECT_EQ(cache.rasterised(), 2u);
        // Two frames on, the budget holds again.
        cache.endFrame();
        cache.endFrame();
        // 120 is too far from 200 to be scaled from it, so a new raster is made. Adding it is what
        // drops the two old ones, and it stays although it is over budget by itself.
        ASSERT_NE(cache.get("test/red", {120, 120}), nullptr);
        EXPECT_EQ(cache.textures(), 1u);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

// A map much larger than the screen: red on the left half, green on the right.
void writeMap(const std::filesystem::path& file, const char* viewBox = "0 0 2000 1000") {
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"1000\" viewBox=\""
                        << viewBox << "\"><rect width=\"1000\" height=\"1000\" fill=\"#ff0000\"/>"
                        << "<rect x=\"1000\" width=\"1000\" height=\"1000\" fill=\"#00ff00\"/></svg>";
}

TEST_F(RenderTest, ALargePictureIsRasterisedOnlyAroundWhatIsSeen) {
    writeMap(folder.path() / "sprites/test/map.svg");
    writeMap(folder.path() / "sprites/test/boxed.svg", "0 0 200 100");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(sdl, nullptr);
    {
        render::SpriteCache cache(sdl, res);
        EXPECT_TRUE(cache.partable("test/map"));
        EXPECT_FALSE(cache.partable("test/boxed"));  // its units are not its pixels
        Rect got;
        // The view is in fractions of the picture: at a height of 1000 it is 0.1 x 2000 by 0.2 x
        // 1000, or 200 x 200 pixels. part() reports in got the region its raster covers, which
        // must contain the view.
        const Rect view{0.45f, 0.4f, 0.1f, 0.2f};
        const render::CachedTexture* part = cache.part("test/map", 1000, view, got);
        ASSERT_NE(part, nullptr);
        EXPECT_LE(got.x, view.x);
        EXPECT_LE(got.y, view.y);
        EXPECT_GE(got.x + got.w, view.x + view.w);
        EXPECT_GE(got.y + got.h, view.y + view.h);
        EXPECT_LE(part->w, 200 + 4 * 64);  // the view and its margins, not the 2000 px
        EXPECT_LE(part->h, 200 + 4 * 64);
        EXPECT_NEAR(float(part->w), got.w * 2000, 1);
        EXPECT_NEAR(float(part->h), got.h * 1000, 1);
        // A small pan keeps it; a long one replaces it.
        EXPECT_EQ(cache.part("test/map", 1000, {0.46f, 0.41f, 0.1f, 0.2f}, got), part);
        EXPECT_EQ(cache.rasterised(), 1u);
        ASSERT_NE(cache.part("test/map", 1000, {0.f, 0.f, 0.1f, 0.2f}, got), nullptr);
        EXPECT_EQ(cache.rasterised(), 2u);
        EXPECT_EQ(cache.textures(), 1u);
        // A zoom near its size scales it; a size held for a while gets its own.
        const render::CachedTexture* zoomed = nullptr;
        for (int frame = 0; frame < 40; ++frame) {
            // 1050 is 5 % above the raster's 1000, so the first frame scales what is there.
            // Holding that height makes the third raster, whose height is then measured against
            // 1050.
            zoomed = cache.part("test/map", 1050, {0.f, 0.f, 0.1f, 0.2f}, got);
            if (frame == 0) {
                EXPECT_EQ(cache.rasterised(), 2u);
            }
            cache.endFrame();
        }
        ASSERT_NE(zoomed, nullptr);
        EXPECT_EQ(cache.rasterised(), 3u);
        EXPECT_NEAR(float(zoomed->h), got.h * 1050, 1);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

TEST_F(WorldRenderTest, ALargeWorldPictureShowsWhereTheCameraLooks) {
    writeMap(folder.path() / "sprites/test/map.svg");
    SpriteRenderer* map = sprite("Map", "test/map", {0, 0});
    // The map's seam falls on pixel column 270, so the probes at 269 and 271 would reveal a shift
    // of a few pixels between the part rasterised and its place on the screen.
    map->size = {40, 20};  // 4000 x 2000 px on the screen
    auto frame = draw();
    EXPECT_EQ(frame->at(200, 480), 0xff0000u);  // the camera on the halves' seam
    EXPECT_EQ(frame->at(340, 480), 0x00ff00u);
    EXPECT_EQ(frame->at(269, 100), 0xff0000u);
    EXPECT_EQ(frame->at(271, 900), 0x00ff00u);
    EXPECT_EQ(renderer->rastersMade(), 1u);
    // The map's left edge is at -20, one unit left of the camera, which puts it at column 170: 20
    // is beyond the map, 200 and 530 are on its red half.
    cam->gameObject().transform.localPosition.x = -19;  // to the map's left edge
    frame = draw();
    EXPECT_EQ(frame->at(20, 480), 0x0000ffu);  // the background beyond it
    EXPECT_EQ(frame->at(200, 480), 0xff0000u);
    EXPECT_EQ(frame->at(530, 480), 0xff0000u);
}

TEST(SpriteCacheSteps, HeightsRoundUpToSteps) {
    // The steps widen with the height: 100 goes up by eights to 104, 129 by sixteens to 144 and
    // 513 by thirty-twos to 544. A height already on a step stays there, and results are held
    // between 8 and 4096.
    const std::pair<float, int> cases[] = {{0.2f, 8}, {8, 8}, {9, 16}, {100, 104}, {128, 128},
                                           {129, 144}, {500, 512}, {513, 544}, {100000, 4096}};
    for (auto [pixels, step] : cases) EXPECT_EQ(render::SpriteCache::heightStep(pixels), step) << pixels;
}

TEST(TextureLruTest, DropsTheLeastRecentlyUsedOverBudget) {
    render::TextureLru<int> lru(250);  // pixels
    // The entries carry no texture, just a width and height, so the bookkeeping is tested without
    // SDL: 10 x 10 costs 100 pixels.
    lru.put(1, {nullptr, 10, 10});
    lru.put(2, {nullptr, 10, 10});
    lru.endFrame();
    lru.endFrame();                    // neither drawn in the last two frames
    // find() counts as a use, so it protects what it looks up. The order of the lookups in this
    // test is therefore part of what is being tested.
    ASSERT_NE(lru.find(1), nullptr);   // 1 is now the most recent
    lru.put(3, {nullptr, 10, 10});     // 300 > 250: 2 goes
    EXPECT_NE(lru.find(1), nullptr);
    EXPECT_EQ(lru.find(2), nullptr);
    EXPECT_NE(lru.find(3), nullptr);
    EXPECT_EQ(lru.pixelsUsed(), 200u);
    lru.endFrame();
    lru.endFrame();
    // 30 x 30 is 900 pixels against a budget of 250. The entry just put in is kept even so,
    // because its caller is about to draw it.
    lru.put(4, {nullptr, 30, 30});     // alone over budget: kept, the rest go
    EXPECT_EQ(lru.size(), 1u);
    EXPECT_NE(lru.find(4), nullptr);
    lru.put(4, {nullptr, 5, 5});       // replacing a key frees its old size
    EXPECT_EQ(lru.pixelsUsed(), 25u);
}

TEST(TextureLruTest, WhatTheLastTwoFramesDrewStaysOverBudget) {
    render::TextureLru<int> lru(150);
    lru.put(1, {nullptr, 10, 10});
    lru.put(2, {nullptr, 10, 10});  // a screen of 200 over a budget of 150: both kept
    EXPECT_EQ(lru.size(), 2u);
    lru.endFrame();
    ASSERT_NE(lru.find(2), nullptr);  // the next frame draws 2 and a new 3
    lru.put(3, {nullptr, 10, 10});    // 1 was drawn a frame ago: still kept
    EXPECT_EQ(lru.size(), 3u);
    lru.endFrame();
    ASSERT_NE(lru.find(3), nullptr);
    lru.put(4, {nullptr, 10, 10});  // 1 was last drawn two frames ago: it goes
    // The missing key is checked before the lookup of 2. What remains is 2, 3 and 4, 300 pixels,
    // still twice the budget because the last two frames used them.
    EXPECT_EQ(lru.find(1), nullptr);
    EXPECT_NE(lru.find(2), nullptr);
    EXPECT_EQ(lru.pixelsUsed(), 300u);
    lru.endFrame();
    lru.endFrame();
    // After two more frames nothing is protected, and setBudget evicts at once without waiting for
    // the next put: 300 goes down to 100.
    lru.setBudget(100);  // a smaller screen: only the budget's worth is left
    EXPECT_EQ(lru.pixelsUsed(), 100u);
}

// What the screen needs now (the last two frames) apart from what is only kept, and
// what went back, replaced or dropped.
TEST(TextureLruTest, CountsWhatTheLastTwoFramesDrewAndWhatWentBack) {
    render::TextureLru<int> lru(250);
    lru.put(1, {nullptr, 10, 10});
    lru.put(2, {nullptr, 10, 5});
    EXPECT_EQ(lru.pixelsDrawn(), 150u);
    lru.endFrame();
    lru.endFrame();
    EXPECT_EQ(lru.pixelsDrawn(), 0u);  // neither drawn in the last two frames
    ASSERT_NE(lru.find(1), nullptr);
    EXPECT_EQ(lru.pixelsDrawn(), 100u);
    lru.endFrame();
    EXPECT_EQ(lru.pixelsDrawn(), 100u);  // a frame ago still counts
    lru.put(3, {nullptr, 10, 15});       // 300 over 250: 2, drawn longest ago, goes
    EXPECT_EQ(lru.pixelsDropped(), 50u);
    EXPECT_EQ(lru.pixelsUsed(), 250u);
    EXPECT_EQ(lru.pixelsDrawn(), 250u);
    lru.put(3, {nullptr, 5, 5});  // made again at another size: the old one went back
    lru.erase(1);
    EXPECT_EQ(lru.pixelsDropped(), 300u);
    EXPECT_EQ(lru.pixelsUsed(), 25u);
}

TEST_F(RenderTest, SavePngReportsFailure) {
    renderer->render(scene, screen);
    // The parent folder does not exist and savePng does not create it, so it has to report false.
    // The save after it shows that the renderer still works after a failure.
    EXPECT_FALSE(renderer->savePng((folder.path() / "no/such/folder/shot.png").string()));
    EXPECT_TRUE(renderer->savePng(folder.file("shot.png")));
    EXPECT_GT(std::filesystem::file_size(folder.file("shot.png")), 0u);
}

}  // namespace
}  // namespace fh

namespace fh {
namespace {

TEST_F(WorldRenderTest, WhatAnOpaquePictureOnTopHidesIsNeitherDrawnNorRasterised) {
    writeSvg(folder.path() / "sprites/test/yellow.svg", 54, 96, "#ffff00");
    sprite("Under", "test/red", {0, 0});
    addImage(uiObject(scene, canvasObj, "Small", {0, 0}, {200, 200}))->sprite.name = "test/green";
    text("under the cover", {600, 100});
    Image* cover = addImage(uiObject(scene, canvasObj, "Cover", {0, 0}, {1080, 1920}));
    cover->sprite.name = "test/yellow";
    auto hidden = draw();
    // The text is covered as well as the two pictures, so a single pixel other than yellow means
    // that something came through.
    EXPECT_EQ(hidden->countOther(0, 0, 540, 960, 0xffff00u), 0);
    EXPECT_EQ(renderer->rastersMade(), 1u) << "only the cover's";

    struct Case {
        const char* what;
        std::function<void()> uncover;
    };
    const Case cases[] = {
        {"seen through", [&] { cover->color = {1, 1, 1, 0.5f}; }},
        {"smaller than the screen", [&] { cover->gameObject().transform.size = {1000, 1920}; }},
        {"gone", [&] { cover->gameObject().setActive(false); }},
    };
    for (const Case& c : cases) {
        // The cover is put back in full before the next change, so the cases do not build on one
        // another. The count of rasters does carry over: it stays at 3 because the pictures made
        // in the first case are used again.
        cover->color = {1, 1, 1, 1};
        cover->gameObject().transform.size = {1080, 1920};
        cover->gameObject().setActive(true);
        c.uncover();
        auto frame = draw();
        EXPECT_EQ(renderer->rastersMade(), 3u) << c.what << ": the sprite and the image under it are made";
        // At 1000 units the cover is 500 pixels wide and leaves 20 free on both sides, so column 5
        // shows blue. With the half-transparent cover the same pixel is a blend of yellow and
        // blue.
        EXPECT_NE(frame->at(5, 480), 0xffff00u) << c.what << ": the camera shows at the edge";
    }
}

TEST_F(WorldRenderTest, AStretchedWorldSpriteBlendsInPlace) {
    // Half-transparent red over the camera's blue.
    std::ofstream(folder.path() / "sprites/test/glass.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
           "<rect width=\"100\" height=\"100\" fill=\"#ff0000\" fill-opacity=\"0.5\"/></svg>";
    SpriteRenderer* sr = sprite("Glass", "test/glass", {0, 0});
    draw();  // its first raster, at 100 px
    // Near that size the raster is stretched rather than made again.
    sr->gameObject().transform.localScale = {1.08f, 1.08f, 1};
    auto frame = draw();
    EXPECT_EQ(renderer->rastersMade(), 1u);
    int inside = 0;
    for (int y = 380; y < 580; ++y)
        for (int x = 170; x < 370; ++x) {
            // What is not background must have the full blend of half red over blue, edges
            // included; a border faded by the stretching would fail here.
            if (frame->at(x, y) == 0x0000ffu) continue;
            ++inside;
            EXPECT_NEAR(frame->red(x, y), 128, 2) << x << "," << y;
            EXPECT_EQ(frame->green(x, y), 0) << x << "," << y;
            EXPECT_NEAR(frame->blue(x, y), 127, 2) << x << "," << y;
        }
    // 108 x 108 is 11,664 pixels; the tolerance of 216 allows for two rows or columns of rounding
    // at the edges.
    EXPECT_NEAR(inside, 108 * 108, 2 * 108) << "108 px square";
    // The square spans 216 to 323 across and 426 to 533 down, so (217, 427) is one pixel inside
    // its top left corner.
    EXPECT_EQ(frame->at(270, 480), frame->at(270 - 53, 480 - 53)) << "centred on the camera";
}

}  // namespace
}  // namespace fh
