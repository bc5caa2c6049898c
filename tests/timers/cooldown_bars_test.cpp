#include <gtest/gtest.h>

#include <memory>

#include "platform/ui.h"
#include "timers/bus_cooltimer.h"
#include "timers/cool_timer.h"
#include "timers/fill_curve.h"
#include "timers/seed_speed_timer.h"

namespace fh::testing {
namespace {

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
    EXPECT_FLOAT_EQ(slider->value(), 1);
    bar.advance(0.5f);
    EXPECT_FLOAT_EQ(bar.updateTime, 0.5f);
}

TEST(SeedSpeedTimer, RunsTenSecondsAndEndsOnTheFirstFrameBelowZero) {
    auto button = std::make_shared<Button>();
    auto seconds = std::make_shared<Text>();
    auto radial = std::make_shared<Image>();
    SeedSpeedTimer boost;
    boost.Boutton = Ref<Button>(button);
    boost.TimerText = Ref<Text>(seconds);
    boost.itemSlider = Ref<Image>(radial);
    boost.onFirstActive();
    boost.canSlider = true;
    std::vector<std::string> shown;
    for (int frame = 0; frame < 20; ++frame) {
        boost.advance(0.5f);
        shown.push_back(seconds->text);
        ASSERT_TRUE(boost.canSlider) << "frame " << frame;
        EXPECT_FALSE(button->interactable);
    }
    EXPECT_EQ(shown.front(), "10");  // 9.5 rounds half away from zero
    EXPECT_EQ(shown[9], "5");
    EXPECT_EQ(shown.back(), "0");
    EXPECT_FLOAT_EQ(radial->fillAmount, 0);
    boost.advance(0.5f);
    EXPECT_FALSE(boost.canSlider);
    EXPECT_TRUE(button->interactable);
    EXPECT_FLOAT_EQ(boost.updateTime, 10);
}

TEST(BusCooltimer, LocksSixtySecondsAndUnlocksOnTheFirstFrameAfter) {
    auto button = std::make_shared<Button>();
    BusCooltimer cooldown;
    cooldown.BusBoutton = Ref<Button>(button);
    cooldown.onFirstActive();
    cooldown.canSlider = true;
    for (int s = 0; s < 60; ++s) {
        cooldown.advance(1);
        ASSERT_FALSE(button->interactable) << s;
    }
    cooldown.advance(0.01f);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(cooldown.canSlider);
    EXPECT_FLOAT_EQ(cooldown.updateTime, 60);
}

}  // namespace
}  // namespace fh::testing
