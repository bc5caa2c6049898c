// The small platform services: the local wall clock, resources.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/resources.h"
#include "platform/services.h"
#include "support/temp_folder.h"

namespace fh {
namespace {

TEST(SystemWallClock, ReadsLocalTimeAsSecondsOnTheLocalCalendar) {
    SystemWallClock clock;
    // Read before and after the reference time, so the test also sees that the clock doesn't run
    // backwards between two readings.
    const double before = clock.now();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // timegm reads the broken-down local time as if it were UTC: local seconds.
    const double expected = double(timegm(&local));
    const double after = clock.now();
    EXPECT_GE(after, before);
    // std::time drops the fraction of a second, which alone can make a difference of almost 1. The
    // rest of the margin covers the time between the calls.
    EXPECT_NEAR(after, expected, 2.0);
    EXPECT_GT(after - std::floor(after), -1e-9);
}

class ResourcesTest : public ::testing::Test {
protected:
    void write(const std::string& rel, const std::string& text) {
        const auto file = folder.path() / rel;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a test reads it.
        std::ofstream(file) << text;
    }
    testing::TempFolder folder;
};

TEST_F(ResourcesTest, SpriteSizeFromWidthAndHeightElseViewBox) {
    // The reader has to pass over the svg tag inside the comment, which would give 1 by 1, and
    // accept the "px" unit. Width and height win over the viewBox, which would give 12 by 8.
    write("sprites/Flower/flower_0.svg",
          "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80px\" viewBox=\"0 0 12 8\"><rect/></svg>");
    // Without width and height the last two viewBox numbers count; they may be fractions and be
    // separated by commas.
    write("sprites/Leaf/leaf_3.svg", "<svg viewBox=\"0,0,64.5,32\" xmlns=\"http://www.w3.org/2000/svg\"></svg>");
    // A percentage is no size of its own, so the viewBox decides. The result is its extent, 40 by
    // 50, and the origin 10 10 plays no part.
    write("sprites/Cactus/cactus_1.svg",
          "<svg width='100%' height='100%' viewBox='10 10 40 50'><g/></svg>");
    write("sprites/Rare/rare_0.svg", "<svg><g/></svg>");
    write("sprites/bad.svg", "no svg here");

    Resources res(folder.path().string());
    struct Case {
        const char* sprite;
        std::optional<Vec2> size;
    };
    // Sprites are named without the folder and the ".svg" ending. A missing file and a file
    // without a usable size both give no size; hasSprite tells whether the file is there.
    const Case cases[] = {
        {"Flower/flower_0", Vec2{120, 80}},
        {"Leaf/leaf_3", Vec2{64.5f, 32}},
        {"Cactus/cactus_1", Vec2{40, 50}},
        {"Rare/rare_0", std::nullopt},
        {"bad", std::nullopt},
        {"Flower/flower_99", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(res.spriteSize(c.sprite), c.size) << c.sprite;
    EXPECT_TRUE(res.hasSprite("Flower/flower_0"));
    EXPECT_FALSE(res.hasSprite("Flower/flower_99"));
    EXPECT_EQ(res.spriteFile("Leaf/leaf_3"), (folder.path() / "sprites/Leaf/leaf_3.svg").string());
    EXPECT_EQ(res.soundFile("tap"), (folder.path() / "sounds/tap.wav").string());
}

TEST_F(ResourcesTest, TextByPathOrNone) {
    write("tables/quest.csv", "a,b\n1,2\n");
    Resources res(folder.path().string());
    // The text comes back unchanged, with its final line break.
    EXPECT_EQ(res.text("tables/quest.csv"), std::optional<std::string>("a,b\n1,2\n"));
    EXPECT_EQ(res.text("tables/missing.csv"), std::nullopt);
    EXPECT_EQ(res.text("tables"), std::nullopt);  // a folder is no text
}

TEST_F(ResourcesTest, SettingsFromTheFileTheProgramNames) {
    write("settings.json", "{\"storeLinks\": {}}");
    write("other.json", "{}");
    EXPECT_EQ(Resources(folder.path().string(), "settings.json").settings(),
              std::optional<std::string>("{\"storeLinks\": {}}"));
    // Only the named file is read: settings.json lies in the same folder and isn't used in place
    // of another name.
    EXPECT_EQ(Resources(folder.path().string(), "other.json").settings(), std::optional<std::string>("{}"));
    EXPECT_EQ(Resources(folder.path().string(), "missing.json").settings(), std::nullopt);
    EXPECT_EQ(Resources(folder.path().string()).settings(), std::nullopt);  // the program names none
}

TEST_F(ResourcesTest, LocateDefaultTriesTheEnvironmentThenTheInstalledThenTheBuildLayout) {
    const char* env = "FH_TEST_RESOURCES";
    ::unsetenv(env);
    const auto bin = folder.path() / "bin";
    std::filesystem::create_directories(bin);
    // Looks again on each call, so every check sees the folders made up to that point.
    auto located = [&] { return std::filesystem::path(Resources::locateDefault(bin.string(), env, "game")); };

    // Nothing beside the binary, and no guess anywhere else.
    EXPECT_EQ(located(), std::filesystem::path());
    // With no folder for the binary and no variable set, the answer is empty and not a path
    // relative to the working folder.
    EXPECT_EQ(Resources::locateDefault("", env, "game"), "");
    std::filesystem::create_directories(folder.path() / "resources");  // the old guess, one up
    EXPECT_EQ(located(), std::filesystem::path());

    std::filesystem::create_directories(bin / "resources");  // a build folder's link
    EXPECT_EQ(located(), bin / "resources");
    std::filesystem::create_directories(folder.path() / "share" / "game");  // installed
    // bin/resources still exists here, so this shows that the installed layout goes first.
    EXPECT_EQ(located(), folder.path() / "share" / "game");

    ::setenv(env, "/opt/fh/res", 1);
    // The variable beats both layouts, and its value is returned as it stands, though the test
    // creates no such folder.
    EXPECT_EQ(located(), "/opt/fh/res");
    ::unsetenv(env);
}

}  // namespace
}  // namespace fh
