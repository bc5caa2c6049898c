// The pot's pure rules: growth target bands, meter texts, sprout stages.
#include <gtest/gtest.h>

#include "grow/balance_controller.h"
#include "grow/plants_grow_slider.h"

namespace fh {
namespace {

// The upper end is not part of the band: 30 and 80 allow targets from 30 to 79.
struct BandCase {
    int total;
    int lower;
    int upperExclusive;
};

TEST(GrowthBand, FollowsTheCollectionSizeAtEveryEdge) {
    // Both edges of each band are listed. 0 and -1 fall outside the steps and get the same band as
    // 91 and above, 100 to 300.
    const BandCase cases[] = {
        {0, 100, 300},  {1, 30, 80},    {10, 30, 80},   {11, 50, 100},  {20, 50, 100},
        {21, 50, 125},  {30, 50, 125},  {31, 75, 150},  {40, 75, 150},  {41, 75, 175},
        {50, 75, 175},  {51, 75, 200},  {60, 75, 200},  {61, 100, 225}, {70, 100, 225},
        {71, 100, 250}, {80, 100, 250}, {81, 100, 275}, {90, 100, 275}, {91, 100, 300},
        {500, 100, 300}, {-1, 100, 300},
    };
    for (const auto& c : cases) {
        GrowthBand band = BalanceController::bandFor(c.total);
        EXPECT_EQ(band.lower, c.lower) << "total " << c.total;
        EXPECT_EQ(band.upperExclusive, c.upperExclusive) << "total " << c.total;
    }
}

TEST(MeterText, OneDecimalAndPercentSign) {
    struct Case {
        int current, max;
        const char* text;
    };
    const Case cases[] = {
        {0, 50, "0.0%"},     {49, 50, "98.0%"},  {1, 3, "33.3%"},   {2, 3, "66.7%"},
        {50, 50, "100.0%"},  {1, 2000, "0.1%"},  {1, 80, "1.3%"},   {79, 80, "98.8%"},
        {298, 299, "99.7%"}, {1, 299, "0.3%"},   {3000, 2, "150,000.0%"},
    };
    for (const auto& c : cases) {
        // The casts come before the division; as integers 49 / 50 would be 0.
        float percent = float(c.current) / float(c.max) * 100.f;
        EXPECT_EQ(PlantsGrowSlider::percentText(percent), c.text) << c.current << "/" << c.max;
    }
}

TEST(MeterText, HalvesRoundAwayFromZero) {
    // 12.25 and 0.25 are exact in binary: a true tie.
    EXPECT_EQ(PlantsGrowSlider::percentText(12.25f), "12.3%");
    // Rounding ties to the even digit would give 0.2 here and 12.2 above, while 0.75 gives 0.8
    // either way.
    EXPECT_EQ(PlantsGrowSlider::percentText(0.25f), "0.3%");
    EXPECT_EQ(PlantsGrowSlider::percentText(0.75f), "0.8%");
}

TEST(SproutStage, ChangesAtEachThreshold) {
    // A stage lasts 15 percent and the threshold itself belongs to the higher stage: 14.99 is 0,
    // 15 is 1. 100 stays at 6, the last stage.
    const std::pair<float, int> cases[] = {
        {0.f, 0},  {14.99f, 0}, {15.f, 1}, {29.99f, 1}, {30.f, 2},  {44.99f, 2}, {45.f, 3},
        {59.99f, 3}, {60.f, 4}, {74.99f, 4}, {75.f, 5}, {89.99f, 5}, {90.f, 6},  {100.f, 6},
    };
    for (auto [percent, stage] : cases) EXPECT_EQ(PlantsGrowSlider::sproutStage(percent), stage) << percent;
}

}  // namespace
}  // namespace fh
