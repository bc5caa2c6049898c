// The small platform services: random ranges, the local wall clock, resources.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/services.h"
#include "support/temp_folder.h"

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

TEST(SystemWallClock, ReadsLocalTimeAsSecondsOnTheLocalCalendar) {
    SystemWallClock clock;
    const double before = clock.now();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // timegm reads the broken-down local time as if it were UTC: local seconds.
    const double expected = double(timegm(&local));
    const double after = clock.now();
    EXPECT_GE(after, before);
    EXPECT_NEAR(after, expected, 2.0);
    EXPECT_GT(after - std::floor(after), -1e-9);
}

class ResourcesTest : public ::testing::Test {
protected:
    void write(const std::string& rel, const std::string& text) {
        const auto file = folder.path() / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    testing::TempFolder folder;
};

TEST_F(ResourcesTest, SpriteSizeFromWidthAndHeightElseViewBox) {
    write("sprites/Flower/flower_0.svg",
          "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80px\" viewBox=\"0 0 12 8\"><rect/></svg>");
    write("sprites/Leaf/leaf_3.svg", "<svg viewBox=\"0,0,64.5,32\" xmlns=\"http://www.w3.org/2000/svg\"></svg>");
    write("sprites/Cactus/cactus_1.svg",
          "<svg width='100%' height='100%' viewBox='10 10 40 50'><g/></svg>");
    write("sprites/Rare/rare_0.svg", "<svg><g/></svg>");
    write("sprites/bad.svg", "no svg here");

    Resources res(folder.path().string());
    struct Case {
        const char* sprite;
        std::optional<Vec2> size;
    };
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
    EXPECT_EQ(res.text("tables/quest.csv"), std::optional<std::string>("a,b\n1,2\n"));
    EXPECT_EQ(res.text("tables/missing.csv"), std::nullopt);
    EXPECT_EQ(res.text("tables"), std::nullopt);  // a folder is no text
}

TEST_F(ResourcesTest, SettingsFromTheFileTheProgramNames) {
    write("settings.json", "{\"storeLinks\": {}}");
    write("other.json", "{}");
    EXPECT_EQ(Resources(folder.path().string(), "settings.json").settings(),
              std::optional<std::string>("{\"storeLinks\": {}}"));
    EXPECT_EQ(Resources(folder.path().string(), "other.json").settings(), std::optional<std::string>("{}"));
    EXPECT_EQ(Resources(folder.path().string(), "missing.json").settings(), std::nullopt);
    EXPECT_EQ(Resources(folder.path().string()).settings(), std::nullopt);  // the program names none
}

TEST_F(ResourcesTest, LocateDefaultPrefersTheEnvironmentThenTheBinaryFolder) {
    const char* env = "FH_TEST_RESOURCES";
    const std::string fallback = "/src/tree/resources";
    ::unsetenv(env);

    std::filesystem::create_directories(folder.path() / "bin");
    const std::string argv0 = (folder.path() / "bin" / "game").string();
    ::setenv(env, "/opt/fh/res", 1);
    EXPECT_EQ(Resources::locateDefault(argv0.c_str(), env, fallback), "/opt/fh/res");

    ::unsetenv(env);
    // Nothing beside the binary: the fallback (the source tree's folder).
    EXPECT_EQ(Resources::locateDefault(argv0.c_str(), env, fallback), fallback);
    EXPECT_EQ(Resources::locateDefault(nullptr, env, fallback), fallback);

    std::filesystem::create_directories(folder.path() / "resources");
    EXPECT_EQ(std::filesystem::path(Resources::locateDefault(argv0.c_str(), env, fallback)),
              (folder.path() / "resources").lexically_normal());
    std::filesystem::create_directories(folder.path() / "bin" / "resources");
    EXPECT_EQ(std::filesystem::path(Resources::locateDefault(argv0.c_str(), env, fallback)),
              (folder.path() / "bin" / "resources").lexically_normal());
}

}  // namespace
}  // namespace fh
