// The small shell components in scenes of their own.
#include <gtest/gtest.h>

#include "shell/exit_special_slider.h"
#include "shell/fx_false_ctrl.h"
#include "shell/popup_fish.h"
#include "shell/shell_fixture.h"
#include "shell/tap_button_ctrl.h"

namespace fh::testing {
namespace {

// Loads each small scene in place of the game's own but keeps the store, so a flag set before
// load() is seen by the components as they start.
class ShellComponents : public ShellScene {
protected:
    void load(const std::string& json) {
        app->engine().loadSceneText("Bare", json);
        frames(1);
    }
};

// ColorList holds the selected tab's colour first (red) and the other tab's second (green).
// "Other" is authored as the last child, so a view found in last place was moved there by the
// switcher.
constexpr const char* kTwoTabs = R"({"objects": [
  {"name": "Fake"},
  {"name": "Views", "children": [{"name": "A"}, {"name": "B"}, {"name": "Other"}]},
  {"name": "TabA", "components": [{"type": "Image"}]},
  {"name": "TabB", "components": [{"type": "Image"}]},
  {"name": "Switch", "components": [{"type": "TapButtonCtrl", "scrollview_A": "/Views/A", "scrollview_B": "/Views/B",
     "Tap_A": "/TabA", "Tap_B": "/TabB", "fakeRoot": "/Fake", "parentRoot": "/Views",
     "ColorList": ["#ff0000", "#00ff00"]}]}
]})";

TEST_F(ShellComponents, TwoTabSwitcherBringsTheSelectedViewToTheFront) {
    startGame();
    load(kTwoTabs);
    // The last child, index 2 of three, is the one in front. After Tap_B_Btn that is B, and after
    // Tap_A_Btn it is A. The count must stay 3, since moving a view may neither lose nor duplicate
    // it.
    auto& views = *scene().find("/Views");
    EXPECT_EQ(views.child(2)->name, "Other") << "the tutorial is not done: nothing selected at start";
    TapButtonCtrl::instance->Tap_B_Btn();
    EXPECT_EQ(views.child(2)->name, "B");
    EXPECT_EQ(scene().find("/TabB")->getComponent<Image>()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(scene().find("/TabA")->getComponent<Image>()->color, (Color{0, 1, 0, 1}));
    TapButtonCtrl::instance->Tap_A_Btn();
    EXPECT_EQ(views.child(2)->name, "A");
    EXPECT_EQ(views.childCount(), 3);
    EXPECT_EQ(scene().find("/TabA")->getComponent<Image>()->color, (Color{1, 0, 0, 1}));
}

TEST_F(ShellComponents, AfterTheTutorialTabASelectsItselfAtStart) {
    startGame();
    // Has to come before load(), because the first selection is made when the switcher starts. No
    // tap follows, so A can reach the last place only by that start.
    store().setInt("TutoCheck_Fernhollow", 1);
    load(kTwoTabs);
    EXPECT_EQ(scene().find("/Views")->child(2)->name, "A");
}

TEST_F(ShellComponents, ExitSliderShowsCurrentOfMax) {
    startGame();
    // The slider path "." is the Bar object itself. With current 3 and max 4 the text reads "3/4"
    // and the slider stands at 3 / 4 = 0.75.
    load(R"({"objects": [
      {"name": "Bar", "components": [{"type": "Slider"}, {"type": "ExitSpecialSlider", "slider": ".",
        "countText": "/Bar/Count", "current": 3, "max": 4}],
       "children": [{"name": "Count", "components": [{"type": "Text"}]}]}]})");
    EXPECT_EQ(scene().find("/Bar/Count")->getComponent<Text>()->text, "3/4");
    EXPECT_FLOAT_EQ(scene().find("/Bar")->getComponent<Slider>()->value(), 0.75f);
}

TEST_F(ShellComponents, SelfHidingEffectsHideTheirObject) {
    startGame();
    load(R"({"objects": [{"name": "Popup", "components": [{"type": "PopupFish"}]},
                         {"name": "Fx", "components": [{"type": "FXfalseCtrl"}]}]})");
    // The hide methods are called directly, with no animation to trigger them. activeSelf is
    // checked because each effect must switch off its own object, not a parent.
    scene().find("/Popup")->getComponent<PopupFish>()->PopupFishAni_False();
    scene().find("/Fx")->getComponent<FXfalseCtrl>()->FXfalse();
    EXPECT_FALSE(scene().find("/Popup")->activeSelf());
    EXPECT_FALSE(scene().find("/Fx")->activeSelf());
}

TEST_F(ShellComponents, GameManagerIsMadeOnceWhenTheSceneHasNone) {
    startGame();
    load(R"({"objects": []})");
    // The scene is empty, so this first call has to create the object. The second call must return
    // the same address, or callers would end up working on different managers.
    GM& made = GM::Instance();
    EXPECT_EQ(made.gameObject().name, "GM");
    EXPECT_EQ(&GM::Instance(), &made);
    made.ShopPanel_Open();  // no panels attached: nothing to show, nothing breaks
    EXPECT_EQ(made.TutoCheck(), 0);
}

}  // namespace
}  // namespace fh::testing
