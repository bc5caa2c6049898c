// The screen comparison the browser suite relies on: what counts as a differing pixel,
// a wholly differing 8x8 region (edges clipped), and a picture kept through PNG.
#include "tools/screens/screen_compare.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/scene_fixture.h"

namespace fh::testing {
namespace {

using screens::Picture;

Picture plain(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Picture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.rgb.insert(p.rgb.end(), {r, g, b});
    return p;
}

// The block must lie inside the picture, since nothing is clipped here and the index would run
// into other rows or past the buffer. Channels lie side by side, row after row: in a picture 20
// wide, pixel (5, 5) starts at byte (5 * 20 + 5) * 3 = 315. A width or height of 0 paints nothing.
void paint(Picture& p, int left, int top, int w, int h, std::uint8_t v) {
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x)
            for (int c = 0; c < 3; ++c) p.rgb[static_cast<std::size_t>((y * p.width + x) * 3 + c)] = v;
}

TEST(ScreenCompare, CountsDifferingPixelsAndWholeRegions) {
    struct Case {
        const char* what;
        int left, top, w, h;  // painted white on a black 20x12 picture
        long long differing, regions;
        int firstX, firstY;
    };
    // Regions of a 20x12 picture start at x 0, 8, 16 and y 0, 8, so there are six, the right
    // column 4 wide and the bottom row 4 high. The 9x9 block fills only the region at (8, 0), as
    // it covers a single column or row of its neighbours. The block at (3, 2) touches four regions
    // and fills none; -1 stands for no whole region.
    const Case cases[] = {
        {"the same picture", 0, 0, 0, 0, 0, 0, -1, -1},
        {"one pixel", 5, 5, 1, 1, 1, 0, -1, -1},
        {"8x8 not on the grid", 3, 2, 8, 8, 64, 0, -1, -1},
        {"7x8 on the grid", 8, 0, 7, 8, 56, 0, -1, -1},
        {"one whole region", 8, 0, 8, 8, 64, 1, 8, 0},
        {"the clipped corner region (4x4)", 16, 8, 4, 4, 16, 1, 16, 8},
        {"a 9x9 block over two columns", 8, 0, 9, 9, 81, 1, 8, 0},
        {"everything", 0, 0, 20, 12, 240, 6, 0, 0},
    };
    const Picture black = plain(20, 12, 0, 0, 0);
    for (const Case& c : cases) {
        Picture other = black;
        paint(other, c.left, c.top, c.w, c.h, 255);
        const auto d = screens::compare(black, other, 24);
        EXPECT_EQ(d.pixels, 240) << c.what;
        EXPECT_EQ(d.differing, c.differing) << c.what;
        EXPECT_EQ(d.wholeRegions, c.regions) << c.what;
        EXPECT_EQ(d.firstRegionX, c.firstX) << c.what;
        EXPECT_EQ(d.firstRegionY, c.firstY) << c.what;
        EXPECT_DOUBLE_EQ(d.share(), double(c.differing) / 240) << c.what;
    }
}

TEST(ScreenCompare, ToleranceHoldsForEachChannel) {
    const Picture grey = plain(8, 8, 100, 100, 100);
    struct Case {
        std::uint8_t r, g, b;
        long long differing;
    };
    // Within 24 on every channel is the same pixel; 25 on any one channel is not.
    const Case cases[] = {{124, 76, 100, 0}, {125, 100, 100, 64}, {100, 75, 100, 64}, {100, 100, 125, 64}};
    for (const Case& c : cases) {
        const auto d = screens::compare(grey, plain(8, 8, c.r, c.g, c.b), 24);
        EXPECT_EQ(d.differing, c.differing) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        // An 8x8 picture is exactly one region, so it is whole when all 64 pixels differ.
        EXPECT_EQ(d.wholeRegions, c.differing ? 1 : 0);
    }
    // Pictures of unequal size are refused with an exception, not compared over the part they
    // share.
    EXPECT_THROW(screens::compare(grey, plain(8, 9, 100, 100, 100), 24), std::invalid_argument);
}

TEST(ScreenCompare, PicturesKeepTheirPixelsThroughPng) {
    TempDir dir;
    Picture p = plain(13, 9, 10, 200, 30);
    // Unequal sides, three distinct channel values and an off-centre block make swapped axes or
    // channels show up in the byte comparison below.
    paint(p, 2, 3, 4, 5, 250);
    const std::string file = dir.str() + "/p.png";
    ASSERT_TRUE(screens::savePicture(p, file));
    std::string error;
    const auto back = screens::loadPicture(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 13);
    EXPECT_EQ(back->height, 9);
    EXPECT_EQ(back->rgb, p.rgb);
    EXPECT_FALSE(screens::loadPicture(dir.str() + "/none.png", error));
    EXPECT_NE(error.find("none.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace fh::testing
