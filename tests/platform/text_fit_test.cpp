// Large text: how far a text grows in its box.
#include <gtest/gtest.h>

#include <optional>

#include "platform/render/text_fit.h"

namespace fh::render {
namespace {

// A text whose rendered width is `perPixel` times its size, one line of 1.2 times it.
auto lineOf(float perPixel) {
    return [perPixel](int px) -> std::optional<Vec2> { return Vec2{perPixel * float(px), 1.2f * float(px)}; };
}

TEST(LargeText, GrowsAsFarAsItsBoxLets) {
    struct Case {
        const char* name;
        int base;
        Vec2 box;
        float perPixel;
        int want;
    };
    const Case cases[] = {
        {"RoomToSpare", 40, {600, 100}, 5, 50},      // 1.25 x
        {"RoomForAnEighth", 40, {227, 100}, 5, 45},  // 250 wide at 1.25 does not fit, 225 at 1.125 does
        {"JustFitsAsItIs", 40, {200, 100}, 5, 40},   // no step fits: its own size
        {"TooTallToGrow", 40, {600, 50}, 5, 40},     // 1.2 x 44 = 52.8 > 51
        {"NoRoomEvenNow", 40, {150, 100}, 5, 40},    // does not fit at its own size: left as it is
    };
    for (const Case& c : cases) EXPECT_EQ(largeTextPixels(c.base, c.box, lineOf(c.perPixel)), c.want) << c.name;
}

TEST(LargeText, NothingToDrawStaysAsItIs) {
    EXPECT_EQ(largeTextPixels(40, {600, 100}, [](int) -> std::optional<Vec2> { return std::nullopt; }), 40);
}

}  // namespace
}  // namespace fh::render
