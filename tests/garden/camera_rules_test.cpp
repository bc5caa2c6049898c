#include "garden/camera_rules.h"

#include <cmath>

#include <gtest/gtest.h>

namespace fh::garden {
namespace {

const MapEdges kMap = mapEdgesOf({110, -22}, {40, 30});  // x 90..130, y -37..-7

TEST(GardenCameraRules, MapEdgesFromCentreAndSize) {
    EXPECT_FLOAT_EQ(kMap.minX, 90);
    EXPECT_FLOAT_EQ(kMap.maxX, 130);
    EXPECT_FLOAT_EQ(kMap.minY, -37);
    EXPECT_FLOAT_EQ(kMap.maxY, -7);
}

TEST(GardenCameraRules, ClampKeepsTheViewOnTheMap) {
    // size 5 at 9:16: half width 2.8125, half height 5
    const float aspect = 0.5625f;
    struct Case { Vec3 wanted; Vec3 kept; };
    const Case cases[] = {
        {{110, -22, -100}, {110, -22, -100}},         // inside: unchanged
        {{80, -22, -100}, {92.8125f, -22, -100}},     // past the left edge
        {{200, -22, -100}, {127.1875f, -22, -100}},   // past the right edge
        {{110, 0, -100}, {110, -12, -100}},           // past the top
        {{110, -50, 7}, {110, -32, 7}},               // past the bottom; z stays
        {{0, 0, -100}, {92.8125f, -12, -100}},        // a corner
    };
    for (const auto& c : cases) {
        Vec3 got = clampToMap(c.wanted, 5, aspect, kMap);
        EXPECT_FLOAT_EQ(got.x, c.kept.x) << c.wanted.x << "," << c.wanted.y;
        EXPECT_FLOAT_EQ(got.y, c.kept.y) << c.wanted.x << "," << c.wanted.y;
        EXPECT_FLOAT_EQ(got.z, c.kept.z);
    }
}

TEST(GardenCameraRules, MapNarrowerThanTheViewEndsOnOneBound) {
    // size 20 at aspect 1.5: half width 30, wider than the map's half width 20
    const float size = 20, aspect = 1.5f;
    float lo = kMap.minX + size * aspect;  // 120
    float hi = kMap.maxX - size * aspect;  // 100
    ASSERT_GT(lo, hi);
    struct Case { float x; float kept; };
    const Case cases[] = {{50, lo}, {110, lo}, {119.9f, lo}, {120, hi}, {300, hi}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(clampToMap({c.x, -22, 0}, size, aspect, kMap).x, c.kept) << c.x;
}

TEST(GardenCameraRules, ZoomStopsAtTheLimits) {
    struct Case { float size, amount, result; };
    const Case cases[] = {
        {5, 1, 4},       // fingers apart: smaller size
        {5, -1, 6},
        {1.5f, 3, 1},    // stops at the smallest size
        {7.5f, -3, 8},   // stops at the largest size
        {1, 0, 1},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(zoomedSize(c.size, c.amount, 1, 8), c.result) << c.size << " " << c.amount;
}

TEST(GardenCameraRules, PinchAmountIsTheGrowthOfTheFingerDistance) {
    // 100 px apart last frame, 300 px now: zoom in by 2
    EXPECT_FLOAT_EQ(pinchAmount({300, 0}, {100, 0}, {0, 0}, {-100, 0}), 2.f);
    EXPECT_FLOAT_EQ(pinchAmount({100, 0}, {-100, 0}, {0, 0}, {0, 0}), -1.f);
    EXPECT_FLOAT_EQ(pinchAmount({10, 10}, {0, 0}, {20, 20}, {0, 0}), 0.f);
}

TEST(GardenCameraRules, SavedValuesHaveTwoDecimals) {
    struct Case { float value, saved; };
    const Case cases[] = {
        {3.14159265f, 3.14f}, {10, 10}, {-22.456f, -22.46f}, {-2.7f, -2.7f},
        {0.125f, 0.13f}, {-0.125f, -0.13f},  // exact halves go away from zero
        {109.994f, 109.99f}, {-0.004f, 0.f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(roundToHundredths(c.value), c.saved) << c.value;
}

TEST(GardenCameraRules, LetterboxKeepsANineBySixteenFrame) {
    struct Case { const char* name; float w, h; Rect viewport; };
    const Case cases[] = {
        {"9:16", 1080, 1920, {0, 0, 1, 1}},
        {"9:20", 900, 2000, {0, 0.1f, 1, 0.8f}},
        {"3:4", 1200, 1600, {0.125f, 0, 0.75f, 1}},
        {"16:9", 1920, 1080, {0.341796875f, 0, 0.31640625f, 1}},
    };
    for (const auto& c : cases) {
        Rect v = letterboxViewport({0, 0, 1, 1}, c.w, c.h);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-6) << c.name;
        EXPECT_NEAR(v.y, c.viewport.y, 1e-6) << c.name;
        EXPECT_NEAR(v.w, c.viewport.w, 1e-6) << c.name;
        EXPECT_NEAR(v.h, c.viewport.h, 1e-6) << c.name;
    }
}

TEST(GardenCameraRules, LetterboxStartsFromTheCurrentViewport) {
    // only the side with bars changes
    Rect v = letterboxViewport({0.2f, 0.3f, 0.5f, 0.6f}, 900, 2000);
    EXPECT_FLOAT_EQ(v.x, 0.2f);
    EXPECT_FLOAT_EQ(v.w, 0.5f);
    EXPECT_NEAR(v.y, 0.1f, 1e-6);
    EXPECT_NEAR(v.h, 0.8f, 1e-6);
}

}  // namespace
}  // namespace fh::garden
