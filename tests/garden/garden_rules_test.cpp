/*
 * Checks the garden's placing rules as plain functions, with no scene: rounding a dragged plant to
 * whole units, the drawing order by height, and the place of a new plant with or without a free
 * tile.
 */
#include "garden/garden_rules.h"

#include <gtest/gtest.h>

namespace fh::garden {
namespace {

TEST(GardenRules, DraggedPlantFollowsInWholeUnits) {
    struct Case { Vec3 pointer; Vec3 placed; };
    const Case cases[] = {
        {{103.4f, -30.6f, 0}, {103, -31, 0}},
        {{103.5f, -30.5f, 2}, {104, -31, 2}},   // halves away from zero; z stays
        {{-0.5f, 0.49f, -1}, {-1, 0, -1}},
        {{110, -22, 0}, {110, -22, 0}},
    };
    for (const auto& c : cases) {
        Vec3 got = wholeUnitPlace(c.pointer);
        EXPECT_EQ(got, c.placed) << c.pointer.x << "," << c.pointer.y;
    }
}

// The order is the second argument minus the third, minus ten times y cut to an integer: for y =
// -27 that is 3000 - 1000 + 270 = 2270. High plants may go below zero.
TEST(GardenRules, LowerPlantsDrawOverHigherOnes) {
    EXPECT_EQ(plantSortingOrder(0, 3000, 1000), 2000);
    EXPECT_EQ(plantSortingOrder(-27, 3000, 1000), 2270);
    EXPECT_EQ(plantSortingOrder(-31, 3000, 1000) - plantSortingOrder(-27, 3000, 1000), 40);
    EXPECT_EQ(plantSortingOrder(-0.55f, 3000, 1000), 2005);  // integer part, toward zero
    EXPECT_EQ(plantSortingOrder(250.55f, 3000, 1000), -505);
}

TEST(GardenRules, NewPlantGoesToTheFirstFreeTileElseTheFallback) {
    EXPECT_EQ(newPlantPlace(Vec3{106, -24, 0}), (Vec3{106, -24, 0}));
    EXPECT_EQ(newPlantPlace(std::nullopt), (Vec3{112, -27, 0}));
}

}  // namespace
}  // namespace fh::garden
