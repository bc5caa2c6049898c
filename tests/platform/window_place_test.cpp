// The window's kept size and place: read back as written, a damaged file ignored.
#include "platform/window_place.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace fh {
namespace {

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores, as gtest requires. An empty place means the text has to be refused.
struct PlaceCase {
    const char* name;
    const char* text;
    std::optional<WindowPlace> place;
};

class WindowPlaceReadTest : public ::testing::TestWithParam<PlaceCase> {
protected:
    testing::TempFolder folder;
};

TEST_P(WindowPlaceReadTest, ReadsAPlaceOrNone) {
    const std::string file = folder.file("window.json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Binary mode keeps the line endings in the last case as written.
    std::ofstream(file, std::ios::binary) << GetParam().text;
    EXPECT_EQ(readWindowPlace(file), GetParam().place);
}

// The first two cases are accepted: a negative position is allowed and the unknown key "later" is
// passed over. The refused ones pin the limits from outside, with a width of 15 and a height of
// 16385, and an x of 9000000000 that does not fit a 32-bit int. One bad or absent field voids the
// whole place.
INSTANTIATE_TEST_SUITE_P(
    Files, WindowPlaceReadTest,
    ::testing::Values(
        PlaceCase{"Whole", R"({"x": 120, "y": 40, "width": 540, "height": 960})", WindowPlace{120, 40, 540, 960}},
        PlaceCase{"LeftOfTheFirstScreen", R"({"x": -1800, "y": -20, "width": 300, "height": 500, "later": true})",
                  WindowPlace{-1800, -20, 300, 500}},
        PlaceCase{"Empty", "", std::nullopt},
        PlaceCase{"CutShort", R"({"x": 120, "y": 40, "width": 5)", std::nullopt},
        PlaceCase{"NotAnObject", "[120, 40, 540, 960]", std::nullopt},
        PlaceCase{"FieldMissing", R"({"x": 120, "y": 40, "width": 540})", std::nullopt},
        PlaceCase{"SizeAsText", R"({"x": 120, "y": 40, "width": "540", "height": 960})", std::nullopt},
        PlaceCase{"SizeWithAFraction", R"({"x": 120, "y": 40, "width": 540.5, "height": 960})", std::nullopt},
        PlaceCase{"TooSmall", R"({"x": 0, "y": 0, "width": 15, "height": 960})", std::nullopt},
        PlaceCase{"NoSize", R"({"x": 0, "y": 0, "width": 0, "height": 0})", std::nullopt},
        PlaceCase{"TooLarge", R"({"x": 0, "y": 0, "width": 540, "height": 16385})", std::nullopt},
        PlaceCase{"FarOff", R"({"x": 9000000000, "y": 0, "width": 540, "height": 960})", std::nullopt},
        PlaceCase{"Binary", "\x89PNG\r\n\x1a\n", std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WindowPlace, AMissingFileIsNone) {
    testing::TempFolder folder;
    EXPECT_EQ(readWindowPlace(folder.file("window.json")), std::nullopt);
}

TEST(WindowPlace, WrittenPlaceReadsBackAndReplacesTheOldWhole) {
    testing::TempFolder folder;
    const std::string file = folder.file("window.json");
    // The old text is the longer one, so a write that did not cut the file would leave a tail
    // after the new JSON.
    std::ofstream(file) << "damaged, and longer than what replaces it ....................................";
    ASSERT_TRUE(writeWindowPlace(file, {-200, 30, 480, 854}));
    EXPECT_EQ(readWindowPlace(file), (WindowPlace{-200, 30, 480, 854}));
    // A write that went through a second file and left it there would show up here under another
    // name.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename(), "window.json") << "nothing is left beside it";
}

TEST(WindowPlace, AFolderThatIsNotThereIsReportedNotCreated) {
    testing::TempFolder folder;
    // The parent folder is missing, so the write has to return false without making "gone" on the
    // way.
    EXPECT_FALSE(writeWindowPlace(folder.file("gone/window.json"), {0, 0, 540, 960}));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "gone"));
}

}  // namespace
}  // namespace fh
