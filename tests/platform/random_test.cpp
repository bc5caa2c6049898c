// The seeded random source: its ranges, and the draws a seed makes on every build.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace fh {
namespace {

TEST(Random, IntegerRangeExcludesItsMaximum) {
    Random r(11);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(5, 9);
        ASSERT_GE(v, 5);
        ASSERT_LT(v, 9);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8}));
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(4, 1), 4);
    EXPECT_EQ(r.range(-3, -2), -3);
}

TEST(Random, BetweenIncludesBothEnds) {
    Random r(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.between(5, 9));
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(r.between(2, 2), 2);
}

TEST(Random, FloatRangeStaysInsideItsBounds) {
    Random r(5);
    float lo = 10, hi = -10;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.range(-2.f, 3.f);
        ASSERT_GE(v, -2.f);
        ASSERT_LE(v, 3.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float u = r.value();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
    }
    // Spread over the whole range, not stuck at one end.
    EXPECT_LT(lo, -1.9f);
    EXPECT_GT(hi, 2.9f);
    EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(r.range(2.f, 1.f), 2.f);
}

TEST(Random, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    std::vector<int> da, db, dc;
    for (int i = 0; i < 50; ++i) {
        da.push_back(a.range(0, 1000));
        db.push_back(b.range(0, 1000));
        dc.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    a.seed(7);
    b.seed(7);
    EXPECT_EQ(a.value(), b.value());
}

// The first draws of seed 7 (the test scenes' seed), worked out by hand from the
// standard's generator and the mapping: a seeded scenario replays these on any
// standard library.
TEST(Random, FirstDrawsOfASeedArePinned) {
    Random ints(7);
    std::vector<int> drawn;
    for (int i = 0; i < 6; ++i) drawn.push_back(ints.range(0, 1000));
    EXPECT_EQ(drawn, (std::vector<int>{15, 250, 878, 46, 421, 428}));

    Random both(7);
    drawn.clear();
    for (int i = 0; i < 6; ++i) drawn.push_back(both.between(5, 9));
    EXPECT_EQ(drawn, (std::vector<int>{5, 5, 8, 6, 6, 8}));

    Random floats(7);
    EXPECT_EQ(floats.range(-125.f, 125.f), 63.59633255004883f);
    EXPECT_EQ(floats.range(-125.f, 125.f), 112.32530975341797f);
    EXPECT_EQ(floats.range(-125.f, 125.f), -95.64643859863281f);

    Random unit(7);
    EXPECT_EQ(unit.value(), 0.7543853521347046f);
    EXPECT_EQ(unit.value(), 0.9493012428283691f);
    EXPECT_EQ(unit.value(), 0.11741424351930618f);
}

TEST(Random, EachRangeTakesOneDrawInTurn) {
    // The game's own mix: a loading picture, a rain drop's place, a reward, a wait.
    Random r(42);
    EXPECT_EQ(r.range(0, 12), 6);
    EXPECT_EQ(r.range(-125.f, 125.f), 34.75784683227539f);
    EXPECT_EQ(r.between(5, 9), 5);
    EXPECT_EQ(r.value(), 0.13627268373966217f);
    EXPECT_EQ(r.range(0, 4), 1);
    EXPECT_EQ(r.range(0.1f, 3.0f), 0.37279805541038513f);
}

}  // namespace
}  // namespace fh
