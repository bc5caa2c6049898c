// Monkey play: a few thousand random actions on the real binary end normally, the same
// seed makes the same actions, and what a run wrote replays as a script.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scenario_monkey.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/binary_run.h"

namespace fh::testing {
namespace {

int lineCount(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

BinaryRun monkey(const TempDir& dir, int actions, int seed, const std::string& data = "data") {
    return spawnGame(dir, {FH_BINARY, "--headless", "--data-dir", dir.str() + "/" + data, "--seed", std::to_string(seed),
                           "--monkey", std::to_string(actions), "--monkey-log", dir.str() + "/" + data + ".txt",
                           "--time-server", kNoTimeServer});
}

class Monkey : public ::testing::TestWithParam<int> {};

// 600 actions a seed, about five seconds each in the sanitized build.
TEST_P(Monkey, SixHundredActionsEndNormally) {
    TempDir dir;
    const BinaryRun run = monkey(dir, 600, GetParam());
    ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    const std::string log = fileText(dir.str() + "/data.txt");
    EXPECT_GE(lineCount(log), 600);
    for (const char* kind : {"press ", "down ", "wheel ", "key escape", "pause", "resume", "restart", "away "})
        EXPECT_NE(log.find(kind), std::string::npos) << kind;
}

INSTANTIATE_TEST_SUITE_P(E2E, Monkey, ::testing::Values(1, 2, 3));

TEST(MonkeyRuns, TheSameSeedMakesTheSameActionsAndTheirScriptReplaysThem) {
    TempDir dir;
    ASSERT_EQ(monkey(dir, 200, 9, "a").status, 0);
    ASSERT_EQ(monkey(dir, 40, 9, "b").status, 0);
    ASSERT_EQ(monkey(dir, 40, 10, "c").status, 0);
    const std::string a = fileText(dir.str() + "/a.txt");
    EXPECT_EQ(a.rfind(fileText(dir.str() + "/b.txt"), 0), 0u) << "40 actions of seed 9 are not the start of 200";
    EXPECT_NE(a.rfind(fileText(dir.str() + "/c.txt"), 0), 0u) << "seed 10 made the actions of seed 9";

    // The same seed on a fresh folder replays it line by line: a press that found its
    // control inactive or gone would end the script with status 2.
    const BinaryRun replay = runScript(dir, a, {}, 9);
    EXPECT_EQ(replay.status, 0) << replay.err.substr(replay.err.size() > 4000 ? replay.err.size() - 4000 : 0);
}

TEST(MonkeyRuns, AFailedLineEndsTheRunWithItsScriptOnStandardError) {
    // A script error before the monkey ends the run as a script would, the monkey unmade.
    TempDir dir;
    const BinaryRun run = runScript(dir, "frames 1e22\n", {"--monkey", "10"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("frames N"), std::string::npos) << run.err;
}

class MonkeyScene : public SceneFixture {};

TEST_F(MonkeyScene, EveryPressableControlHasAPathThatNamesItAlone) {
    startGame();
    frames(150);
    const auto controls = pressableControls(*app);
    ASSERT_FALSE(controls.empty());
    for (const auto& path : controls) {
        GameObject* o = scene().find(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(o->activeInHierarchy()) << path;
        EXPECT_NE(o->getComponent<Button>(), nullptr) << path;
    }
    // The daily panel is open: its controls are in front, the home's behind it.
    const auto front = pressableControls(*app, true);
    auto has = [](const std::vector<std::string>& list, const std::string& path) {
        return std::find(list.begin(), list.end(), path) != list.end();
    };
    ASSERT_TRUE(scene().find("/Canvas/DailyPanel")->activeInHierarchy());
    EXPECT_TRUE(has(front, "/Canvas/DailyPanel/Card/RewardBtn"));
    EXPECT_TRUE(has(controls, "/Canvas/Home/Pot"));
    EXPECT_FALSE(has(front, "/Canvas/Home/Pot"));
    // Objects of one name under one parent are told apart by their index.
    int indexed = 0;
    scene().forEachObject([&](GameObject& o) {
        const std::string path = uniquePath(scene(), o);
        EXPECT_EQ(scene().find(path), &o) << path;
        indexed += path.find('[') != std::string::npos;
    });
    EXPECT_GT(indexed, 0);
}

}  // namespace
}  // namespace fh::testing
