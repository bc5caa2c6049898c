// The numbers of scenario scripts: a number a command cannot use (infinity, NaN, out
// of range, a fraction for a count) is a script error that runs nothing.
#include <gtest/gtest.h>

#include "support/scene_fixture.h"

namespace fh::testing {
namespace {

// Feeds number-carrying script lines to the scenario runner and the parser, from both sides of
// what they accept. Lines that must be refused run in one started game, with the clock and the
// frame count compared before and after. Accepted edge values go through parseScenarioLine alone,
// so nothing is carried out, and a few ordinary values are run for their effect. The last two
// tests turn commands into text and back, which ties the parser to scenarioLineText and quoteText.
struct BadLine {
    const char* line;
    const char* mustSay;
};

constexpr BadLine kBadLines[] = {
    {"clock +inf", "clock +S | clock -S"},
    {"clock +nan", "clock +S | clock -S"},
    {"clock -infinity", "clock +S | clock -S"},
    {"clock +1e13", "clock +S | clock -S"},
    {"frames 1e22", "frames N"},
    {"frames 2147483648", "frames N"},
    {"frames nan", "frames N"},
    {"frames 1.5", "frames N"},
    {"frames -1", "frames N"},
    {"wait inf", "wait SECONDS"},
    {"wait nan", "wait SECONDS"},
    {"wait 1e300", "wait SECONDS"},
    {"away inf", "away SECONDS"},
    {"away nan", "away SECONDS"},
    {"away -5", "away SECONDS"},
    {"down nan 5", "down X Y"},
    {"move 5 inf", "move X Y"},
    {"move 1e300 5", "move X Y"},
    {"wheel -inf", "wheel DY"},
    {"wheel 1e300", "wheel DY"},
    {"press PlantsGrowCtrl.MainPot[99999999999]",
     "target 'PlantsGrowCtrl.MainPot[99999999999]': the index is not a whole number"},
    {"press PlantsGrowCtrl.MainPot[x]", "target 'PlantsGrowCtrl.MainPot[x]': the index is not a whole number"},
};

class ScenarioNumbersInGame : public SceneFixture {};

// One game for the whole table: a refused line changes nothing, so the rows cannot
// disturb each other.
TEST_F(ScenarioNumbersInGame, ANumberACommandCannotUseIsAScriptErrorAndMovesNothing) {
    startGame();
    for (const auto& bad : kBadLines) {
        SCOPED_TRACE(bad.line);
        // The stream is shared by all the rows: left full, it could let an earlier row's message
        // satisfy this one.
        err.str("");
        const double wall = app->manualClock()->now();
        const auto frame = app->engine().frameCount();
        EXPECT_EQ(runner->runLine(bad.line, 3), ScenarioRunner::ScriptError);
        EXPECT_NE(err.str().find(std::string("line 3: ") + bad.mustSay), std::string::npos) << err.str();
        // Exact comparison is right even for a double here: a refused line must not touch the
        // clock at all.
        EXPECT_EQ(app->manualClock()->now(), wall);
        EXPECT_EQ(app->engine().frameCount(), frame);
    }
}

TEST(ScenarioNumbers, TheEdgesOfEachRangeAreTaken) {
    // These edges pair with refused rows above: 2147483647 is the largest 32-bit int and
    // 2147483648 is one past it. They are only parsed, since running that many frames would never
    // finish in a test.
    for (const char* line : {"clock +1e12", "clock -1e12", "clock -0", "frames 0", "frames 2147483647", "wait 0",
                             "wait 1e7", "away 0", "away 1e12", "down -1e6 1e6", "move 0.5 -20", "wheel -1000"}) {
        std::string error;
        EXPECT_TRUE(parseScenarioLine(line, error)) << line << ": " << error;
    }
}

TEST_F(ScenarioNumbersInGame, ANumberWithinItsRangeStillRuns) {
    startGame();
    frames(1);  // open, so the script runs no first frame of its own
    const double wall = app->manualClock()->now();
    // Both steps are relative to the clock as it stands, so together they move it by -86400 +
    // 3600.5 = -82799.5 seconds.
    run("clock -86400\nclock +3600.5\n");
    EXPECT_DOUBLE_EQ(app->manualClock()->now(), wall - 86400 + 3600.5);
    const auto frame = app->engine().frameCount();
    run("frames 12\n");
    EXPECT_EQ(app->engine().frameCount(), frame + 12);
}

TEST(ScenarioLines, EveryCommandWrittenOutReadsBackTheSame) {
    for (const char* line :
         {"press /Canvas/Home/Pot", "press \"/Canvas/Two words\"", "down 540 960.25", "move -3 1e+06", "up", "wheel -2",
          "key escape", "frames 30", "wait 2.1", "clock +3600", "clock -0.5", "pause", "resume", "restart",
          "away 90000", "print text /Canvas/A", "expect active /Canvas/A 1", "expect pref K 1.5",
          "expect text /Canvas/A \"a \\\"b\\\" \\x01\\n\"", "print clipboard", "expect clipboard \"\"",
          "set pref K int -2147483648", "set pref K float 0.1", "set pref K text \"x#y z\"", "set pref K text a#b",
          "screenshot out.png"}) {
        std::string error;
        const auto command = parseScenarioLine(line, error);
        // Stops here on a refused line, because the next check dereferences the command.
        ASSERT_TRUE(command) << line << ": " << error;
        // The commands are compared, not the texts, so a line may come back spelt another way as
        // long as it means the same.
        EXPECT_EQ(parseScenarioLine(scenarioLineText(*command), error), command)
            << line << " came back as " << scenarioLineText(*command);
    }
}

TEST(ScenarioLines, AControlCharacterReadsBackAsPrintWritesIt) {
    // print writes a control character as \xNN, so an expect copied from it must match.
    std::string error;
    const auto command = parseScenarioLine("expect clipboard \"a\\x01b\\x00\"", error);
    ASSERT_TRUE(command) << error;
    // The explicit length 4 keeps the trailing zero byte, and the literal is split because "\x01b"
    // would be read as one hex escape that swallows the b.
    EXPECT_EQ(command->value, std::string("a\x01" "b\0", 4));
    EXPECT_EQ(quoteText(command->value), "\"a\\x01b\\x00\"");
}

}  // namespace
}  // namespace fh::testing
