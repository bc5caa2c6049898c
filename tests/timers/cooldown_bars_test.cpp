/*
 * Checks the easing curve and the three timers that move a bar, calling advance with chosen frame
 * times and no engine. Each timer test makes its display objects as shared pointers, hands them
 * over as Refs, sets canSlider and reads the same objects back. SeedSpeedTimer and BusCooltimer
 * get onFirstActive before their first advance; CoolTimer runs without it. The countdown loops
 * step by halves or whole seconds, which float holds exactly, so they land right on zero.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui.h"
#include "timers/bus_cooltimer.h"
#include "timers/cool_timer.h"
#include "timers/fill_curve.h"
#include "timers/seed_speed_timer.h"

namespace fh::testing {
namespace {

// The values fit 3t² - 2t³ with t held to 0..1: a quarter gives 0.1875 - 0.03125 = 0.15625, behind
// a straight line.
TEST(FillCurve, StartsAndEndsSlowly) {
    EXPECT_FLOAT_EQ(barFill(0), 0);
    EXPECT_FLOAT_EQ(barFill(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(barFill(1), 1);
    EXPECT_FLOAT_EQ(barFill(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(barFill(-2), 0);
    EXPECT_FLOAT_EQ(barFill(3), 1);
}

TEST(CoolTimer, LoopsBackToZeroWhenFull) {
    auto slider = std::make_shared<Slider>();
    CoolTimer bar;
    bar.itemSlider = Ref<Slider>(slider);
    bar.coolTime = 2;
    bar.canSlider = true;
    bar.advance(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    bar.advance(0.5f);
    EXPECT_FLOAT_EQ(bar.updateTime, 1.5f);
    bar.advance(0.5f);
    EXPECT_FLOAT_EQ(bar.updateTime, 0);  // reached: starts again
    // The slider keeps the full value in the frame that resets the time, so the bar is seen full
    // before it restarts.
    EXPECT_FLOAT_EQ(slider->value(), 1);
    bar.advance(0.5f);
    EXPECT_FLOAT_EQ(bar.updateTime, 0.5f);
}

TEST(SeedSpeedTimer, RunsTenSecondsAndEndsOnTheFirstFrameBelowZero) {
    auto button = std::make_shared<Button>();
    auto seconds = std::make_shared<Text>();
    auto radial = std::make_shared<Image>();
    auto caption = std::make_shared<GameObject>();
    auto radialBg = std::make_shared<GameObject>();
    auto x2 = std::make_shared<GameObject>();
    auto price = std::make_shared<Text>();
    SeedSpeedTimer boost;
    boost.Boutton = Ref<Button>(button);
    boost.TimerText = Ref<Text>(seconds);
    boost.itemSlider = Ref<Image>(radial);
    boost.BtnTextobj = Ref<GameObject>(caption);
    boost.RadialBG = Ref<GameObject>(radialBg);
    boost.Speedbarx2 = Ref<GameObject>(x2);
    boost.priceText = Ref<Text>(price);
    boost.price = 3;
    boost.onFirstActive();
    EXPECT_EQ(price->text, "3");
    boost.canSlider = true;
    std::vector<std::string> shown;
    // Twenty steps of 0.5 take 10 down to exactly 0, where the boost must still run. Ending needs
    // a value below zero, hence one more advance after the loop.
    for (int frame = 0; frame < 20; ++frame) {
        boost.advance(0.5f);
        shown.push_back(seconds->text);
        ASSERT_TRUE(boost.canSlider) << "frame " << frame;
        EXPECT_FALSE(button->interactable);
        EXPECT_FALSE(caption->activeSelf());
        EXPECT_TRUE(radialBg->activeSelf() && x2->activeSelf());
    }
    EXPECT_EQ(shown.front(), "10");  // 9.5 rounds half away from zero
    EXPECT_EQ(shown[9], "5");
    EXPECT_EQ(shown.back(), "0");
    EXPECT_FLOAT_EQ(radial->fillAmount, 0);
    boost.advance(0.5f);
    EXPECT_FALSE(boost.canSlider);
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(caption->activeSelf());
    EXPECT_FALSE(radialBg->activeSelf() || x2->activeSelf());
    EXPECT_FLOAT_EQ(boost.updateTime, 10);
}

TEST(BusCooltimer, LocksSixtySecondsAndUnlocksOnTheFirstFrameAfter) {
    auto button = std::make_shared<Button>();
    auto radial = std::make_shared<Image>();
    auto radialBg = std::make_shared<GameObject>();
    BusCooltimer cooldown;
    cooldown.BusBoutton = Ref<Button>(button);
    cooldown.itemSlider = Ref<Image>(radial);
    cooldown.RadialBG = Ref<GameObject>(radialBg);
    cooldown.onFirstActive();
    cooldown.canSlider = true;
    for (int s = 0; s < 60; ++s) {
        cooldown.advance(1);
        ASSERT_FALSE(button->interactable) << s;
        ASSERT_TRUE(radialBg->activeSelf()) << s;
    }
    EXPECT_FLOAT_EQ(radial->fillAmount, 0);
    // Sixty steps leave 0, which still locks the button; a further 0.01 s unlocks it and puts
    // updateTime back to 60.
    cooldown.advance(0.01f);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(radialBg->activeSelf());
    EXPECT_FALSE(cooldown.canSlider);
    EXPECT_FLOAT_EQ(cooldown.updateTime, 60);
}

}  // namespace
}  // namespace fh::testing
