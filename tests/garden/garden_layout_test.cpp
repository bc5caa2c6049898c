/*
 * Checks the saved garden text in both directions without a scene. Entries of the form
 * x.y.number.kind are written one at a time and joined with commas; reading splits them again, up
 * to a given count, and drops what does not parse. A round trip ties the two halves together, so a
 * change to the format must be made on both sides.
 */
#include "garden/garden_layout.h"

#include <gtest/gtest.h>

namespace fh::garden {
namespace {

TEST(GardenLayoutText, EntriesJoinWithCommasAndNoTrailingSeparator) {
    std::vector<std::string> entries{layoutEntryText(112, -27, 3, "F"), layoutEntryText(104, -31, 1, "R")};
    EXPECT_EQ(joinLayout(entries), "112.-27.3.F,104.-31.1.R");
    EXPECT_EQ(joinLayout({layoutEntryText(0, 0, 0, "C")}), "0.0.0.C");
    EXPECT_EQ(joinLayout({}), "");
}

// Coordinates are rounded, not cut: 109.9999 is stored as 110, and -2.5 becomes -3. Negative zero
// must lose its sign, so that equal places give equal text.
TEST(GardenLayoutText, CoordinatesAreWrittenAsWholeNumbers) {
    struct Case { float x, y; const char* text; };
    const Case cases[] = {
        {110.f, -22.f, "110.-22.7.L"},
        {-0.f, 0.f, "0.0.7.L"},          // no "-0"
        {-3.f, 5.f, "-3.5.7.L"},
        {109.9999f, -22.0001f, "110.-22.7.L"},  // float noise from a moved transform
        {2.5f, -2.5f, "3.-3.7.L"},       // halves away from zero
    };
    for (const auto& c : cases) EXPECT_EQ(layoutEntryText(c.x, c.y, 7, "L"), c.text) << c.x << "," << c.y;
}

TEST(GardenLayoutText, RoundTripKeepsOrderPositionsNumbersAndKinds) {
    std::vector<LayoutEntry> plants{{112, -27, 3, "F"}, {104, -31, 1, "R"}, {-5, 0, 19, "C"}, {110, -22, 12, "L"}};
    std::vector<std::string> texts;
    for (const auto& p : plants) texts.push_back(layoutEntryText(float(p.x), float(p.y), p.number, p.kind));
    EXPECT_EQ(readLayout(joinLayout(texts), int(plants.size())), plants);
}

// The count is an upper limit: with 2, the third entry is not read although it is well formed.
TEST(GardenLayoutText, EntriesBeyondTheCountAreIgnored) {
    auto read = readLayout("1.2.3.F,4.5.6.L,7.8.9.C", 2);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1], (LayoutEntry{4, 5, 6, "L"}));
}

TEST(GardenLayoutText, EmptyTextOrNoCountReadsNothing) {
    EXPECT_TRUE(readLayout("", 3).empty());
    EXPECT_TRUE(readLayout("1.2.3.F", 0).empty());
    EXPECT_TRUE(readLayout("1.2.3.F", -4).empty());
}

TEST(GardenLayoutText, DamagedEntriesAreSkippedAndTheRestKept) {
    struct Case { const char* name; const char* text; int count; std::vector<LayoutEntry> kept; };
    // The dot separates fields, so a fraction such as 2.5 gives an entry five fields and it is
    // rejected. Numbers are strict as well: a leading space, a plus sign or a value too large for
    // an int spoils the entry, but not its neighbours.
    const Case cases[] = {
        {"count larger than entries", "1.2.3.F,4.5.6.L", 5, {{1, 2, 3, "F"}, {4, 5, 6, "L"}}},
        {"fewer than four fields", "1.2.3,4.5.6.L", 2, {{4, 5, 6, "L"}}},
        {"x not a number", "a.2.3.F,4.5.6.L", 2, {{4, 5, 6, "L"}}},
        {"y with a fraction", "1.2.5.3.F,4.5.6.L", 2, {{4, 5, 6, "L"}}},
        {"number not whole", "1.2.x3.F,4.5.6.L,7.8.9.C", 3, {{4, 5, 6, "L"}, {7, 8, 9, "C"}}},
        {"empty field", "1..3.F,4.5.6.L", 2, {{4, 5, 6, "L"}}},
        {"empty kind", "1.2.3.,4.5.6.L", 2, {{4, 5, 6, "L"}}},
        {"empty entry in the middle", "1.2.3.F,,7.8.9.C", 3, {{1, 2, 3, "F"}, {7, 8, 9, "C"}}},
        {"trailing separator", "1.2.3.F,", 2, {{1, 2, 3, "F"}}},
        {"spaces", " 1.2.3.F,4.5.6.L", 2, {{4, 5, 6, "L"}}},
        {"out of range", "99999999999.2.3.F,4.5.6.L", 2, {{4, 5, 6, "L"}}},
        {"plus sign", "+1.2.3.F,4.5.6.L", 2, {{4, 5, 6, "L"}}},
        {"nothing good", "x,y,z", 3, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(readLayout(c.text, c.count), c.kept) << c.name;
}

TEST(GardenLayoutText, NegativeFieldsParse) {
    auto e = parseLayoutEntry("-104.-31.0.R");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(*e, (LayoutEntry{-104, -31, 0, "R"}));
}

}  // namespace
}  // namespace fh::garden
