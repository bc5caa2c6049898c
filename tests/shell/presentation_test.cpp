// Dark mode and the colour flash of pressed buttons.
#include <gtest/gtest.h>

#include <string>

#include "platform/camera.h"
#include "shell/button_press_color.h"
#include "shell/dark_mode_ctrl.h"
#include "shell/shell_fixture.h"

namespace fh::testing {
namespace {

// These repeat the lists in kDarkScene and must change with them. Background and sky use entry 0
// for light and 1 for dark, but the button is the other way round: light mode shows
// BtnColorList[1], the pale yellow.
const Color kLightBack{0.6f, 0.8f, 1, 1}, kDarkBack{0.05f, 0.07f, 0.2f, 1};
const Color kBtnDark{0.2f, 0.2f, 0.4f, 1}, kBtnLight{1, 0.9f, 0.5f, 1};
const Color kSkyDay{1, 1, 1, 1}, kSkyNight{0.35f, 0.4f, 0.65f, 1};
// This grey is in none of the three lists, so a part that still has it was not coloured by
// DarkModeCtrl.
const Color kAuthored{0.5f, 0.5f, 0.5f, 1};

// Both icons start inactive and all colours start as the authored grey, so whatever look() finds
// changed was set by DarkModeCtrl.
constexpr const char* kDarkScene = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [0.5, 0.5, 0.5, 1]}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "camera": "/Cam"}], "children": [
    {"name": "Sky", "size": [1080, 1920], "components": [{"type": "Image", "color": [0.5, 0.5, 0.5, 1]}]},
    {"name": "Cloud", "size": [300, 200], "components": [{"type": "Image", "color": [0.5, 0.5, 0.5, 1]}]},
    {"name": "DarkBtn", "size": [150, 150], "components": [{"type": "Image", "color": [0.5, 0.5, 0.5, 1]},
       {"type": "Button", "onClick": [{"target": "/Dark", "call": "DarkModeCtrl.DarkModeBtn"}]}],
     "children": [{"name": "Sun", "active": false}, {"name": "Moon", "active": false}]}]},
  {"name": "Dark", "components": [{"type": "DarkModeCtrl",
     "BackColorList": [[0.6, 0.8, 1, 1], [0.05, 0.07, 0.2, 1]],
     "BtnColorList": [[0.2, 0.2, 0.4, 1], [1, 0.9, 0.5, 1]],
     "SkyColorList": [[1, 1, 1, 1], [0.35, 0.4, 0.65, 1]],
     "BGCam": "/Cam", "BtnImage": "/Canvas/DarkBtn", "SunIcon": "/Canvas/DarkBtn/Sun",
     "DarkIcon": "/Canvas/DarkBtn/Moon", "SkyImageList": ["/Canvas/Sky", "/Canvas/Cloud"]}]}
]})";

class PresentationTest : public ShellScene {
protected:
    // Replaces the game's scene, then steps one frame so the new components can set themselves up
    // before a test reads them. The store is kept, so values saved before the call are there when
    // the scene starts.
    void load(const char* json) {
        app->engine().loadSceneText("Bare", json);
        frames(1);
    }
    // Camera background, button colour, sky and cloud tint and which icon shows, as one look.
    struct Look {
        Color back, button, sky, cloud;
        bool sun, moon;
        bool operator==(const Look&) const = default;
    };
    // Finds every object by path on each call, because a restart or a load replaces the objects
    // and would leave kept pointers dangling.
    Look look() {
        return {scene().find("/Cam")->getComponent<Camera>()->backgroundColor,
                scene().find("/Canvas/DarkBtn")->getComponent<Image>()->color,
                scene().find("/Canvas/Sky")->getComponent<Image>()->color,
                scene().find("/Canvas/Cloud")->getComponent<Image>()->color,
                scene().find("/Canvas/DarkBtn/Sun")->activeSelf(), scene().find("/Canvas/DarkBtn/Moon")->activeSelf()};
    }
    const Look light{kLightBack, kBtnLight, kSkyDay, kSkyDay, false, true};
    const Look dark{kDarkBack, kBtnDark, kSkyNight, kSkyNight, true, false};
};

TEST_F(PresentationTest, DarkModeButtonTogglesTheColoursAndIsSaved) {
    startGame();
    load(kDarkScene);
    EXPECT_TRUE(look() == light) << "a fresh install is in light mode";
    run("press /Canvas/DarkBtn");
    EXPECT_TRUE(look() == dark);
    EXPECT_EQ(store().getInt("DarkModeCheckQuillnook"), 1);

    // The restart has to keep the store but not the test scene, which is why the scene is loaded
    // again before the look is compared.
    app->restart();
    load(kDarkScene);
    EXPECT_TRUE(look() == dark) << "the saved mode comes back";
    run("press /Canvas/DarkBtn");
    EXPECT_TRUE(look() == light);
    EXPECT_EQ(store().getInt("DarkModeCheckQuillnook"), 0);
}

TEST_F(PresentationTest, AStrangeSavedModeIsLeftAloneAndShowsTheSceneAsAuthored) {
    startGame();
    // Written before the load so that DarkModeCtrl meets it at its start. With 2, neither the
    // start nor a press may recolour anything, show an icon or overwrite the saved number.
    store().setInt("DarkModeCheckQuillnook", 2);
    load(kDarkScene);
    const Look authored{kAuthored, kAuthored, kAuthored, kAuthored, false, false};
    EXPECT_TRUE(look() == authored);
    run("press /Canvas/DarkBtn");
    EXPECT_TRUE(look() == authored);
    EXPECT_EQ(store().getInt("DarkModeCheckQuillnook"), 2);
}

// The tile sits under a Panel so that a test can hide it through its parent. The second entry of
// TileColorList, #808080, is the pressed colour.
constexpr const char* kFlashScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "children": [
      {"name": "Tile", "size": [200, 200], "components": [{"type": "Image"},
        {"type": "ButtonPressColor", "TileColorList": ["#ffffff", "#808080"]},
        {"type": "Button", "onClick": [{"call": "ButtonPressColor.PressBtn"}]}]}]}]}
]})";

TEST_F(PresentationTest, PressedButtonFlashesForAShortMomentEachTime) {
    startGame();
    load(kFlashScene);
    GameObject* tile = scene().find("/Canvas/Panel/Tile");
    auto* press = tile->getComponent<ButtonPressColor>();
    // A reference to the live colour, so each later check reads the current value. It holds as
    // long as the scene is not reloaded.
    Color& color = tile->getComponent<Image>()->color;
    const Color normal{1, 1, 1, 1}, pressed = press->TileColorList[1];

    press->PressBtn();
    EXPECT_EQ(color, pressed);
    // A frame is 1/60 s. The first flash still shows at frame 8 (0.133 s) and is over by frame 10
    // (0.167 s), so the second press at frame 6 did not prolong it.
    frames(6);          // 0.1 s
    press->PressBtn();  // a second press while the first still shows
    frames(2);
    EXPECT_EQ(color, pressed);
    frames(2);  // 0.167 s: the first flash is over and restores the normal colour
    EXPECT_EQ(color, normal);
    // Now at frame 16, ten frames after the second press, so its own end has passed too. It must
    // leave the normal colour, not bring back the pressed one.
    frames(6);  // past the second one's end
    EXPECT_EQ(color, normal);

    // The same flash through the scene's onClick instead of a direct call. The wait of 0.2 s is
    // longer than one flash.
    run("press /Canvas/Panel/Tile");
    EXPECT_EQ(color, pressed);
    run("wait 0.2");
    EXPECT_EQ(color, normal);
}

TEST_F(PresentationTest, AButtonHiddenMidFlashComesBackInItsNormalColour) {
    startGame();
    load(kFlashScene);
    GameObject* tile = scene().find("/Canvas/Panel/Tile");
    // No frame runs between the press and the hiding, so the flash is certainly unfinished when
    // the panel goes. The colour is read right after the panel returns, without a frame in
    // between, so it must already be normal by then.
    tile->getComponent<ButtonPressColor>()->PressBtn();
    scene().find("/Canvas/Panel")->setActive(false);
    run("wait 0.3");
    scene().find("/Canvas/Panel")->setActive(true);
    EXPECT_EQ(tile->getComponent<Image>()->color, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace fh::testing
