// `set pref` in scenario scripts: a state written through the game's store.
#include <gtest/gtest.h>

#include "support/scene_fixture.h"

namespace fh::testing {
namespace {

// Writes preferences with `set pref` lines and reads them back from the game's store. Accepted
// lines run as whole scripts, checked by `expect` lines and by asking the store for the kind of
// value it holds. Refused lines run one to a test through runLine, which must return ScriptError,
// give the expected message and leave the key K absent.
class SetPref : public SceneFixture {};

TEST_F(SetPref, WritesEachKindThroughTheStoreAndTheGameShowsIt) {
    startGame();
    // The expectations stand after `restart`, so the values and the label on screen are checked as
    // they are once the game has restarted.
    run("set pref PearlCount_Fernhollow int 90\n"
        "set pref KEYTimerFernhollowseedtimer text \"2024-03-01 08:00:00\"\n"
        "set pref AutoSpeedFernhollow float 1.25\n"
        "set pref Note text \"two words\\n\"\n"
        "set pref Low int -2147483648\n"
        "restart\n"
        "expect text /Canvas/TopBar/PearlChip/Count \"90\"\n"
        "expect pref PearlCount_Fernhollow 90\n"
        "expect pref KEYTimerFernhollowseedtimer \"2024-03-01 08:00:00\"\n"
        "expect pref AutoSpeedFernhollow 1.25\n"
        "expect pref Low -2147483648\n");
    auto note = app->store().stored("Note");
    // The lines below dereference the value, so a missing one must end the test here.
    ASSERT_TRUE(note);
    EXPECT_EQ(note->kind, StoredValue::Kind::Text);
    // The script held a backslash and an n inside quotes; the store must hold one real newline.
    EXPECT_EQ(note->s, "two words\n");
    // The `expect pref` lines name no kind, so the kind of the number is checked on the stored
    // value itself.
    EXPECT_EQ(app->store().stored("AutoSpeedFernhollow")->kind, StoredValue::Kind::Float);
    EXPECT_EQ(app->store().stored("PearlCount_Fernhollow")->kind, StoredValue::Kind::Int);
}

TEST_F(SetPref, ASecondSetReplacesTheValueAndItsKind) {
    startGame();
    // The key goes from the int 4 to text, and the quotes in the expectation ask for text,
    // although the value was written without them.
    run("set pref K int 4\nset pref K text four\nexpect pref K \"four\"\n");
}

struct BadSet {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* line;
    const char* mustSay;
};

class BadSetPref : public SceneFixture, public ::testing::WithParamInterface<BadSet> {};

TEST_P(BadSetPref, IsAScriptErrorAndStoresNothing) {
    startGame();
    // The 4 is the script line number that the UnknownKind row expects to see in its message.
    EXPECT_EQ(runner->runLine(GetParam().line, 4), ScenarioRunner::ScriptError);
    EXPECT_NE(err.str().find(GetParam().mustSay), std::string::npos) << err.str();
    // Looks for K alone, so a new row has to use that key or this check would pass without proving
    // anything.
    EXPECT_FALSE(app->store().hasKey("K"));
}

// The numeric rows sit just outside what a kind can hold: 2147483648 is one above the largest int,
// and 1e39 fits a double but not a float, which ends near 3.4e38. The last three rows are wrong in
// the shape of the line instead, and get the usage text.
INSTANTIATE_TEST_SUITE_P(
    Scenario, BadSetPref,
    ::testing::Values(BadSet{"UnknownKind", "set pref K bool 1", "line 4: set pref K: kind 'bool' is not int, float or text"},
                      BadSet{"FractionForInt", "set pref K int 1.5", "'1.5' is not a whole number"},
                      BadSet{"WordForInt", "set pref K int many", "'many' is not a whole number"},
                      BadSet{"IntTooLarge", "set pref K int 2147483648", "is not a whole number within int"},
                      BadSet{"IntFarTooLarge", "set pref K int 99999999999999999999999", "is not a whole number within int"},
                      BadSet{"QuotedInt", "set pref K int \"5\"", "is not a whole number"},
                      BadSet{"SignOnly", "set pref K int -", "is not a whole number"},
                      BadSet{"NotANumber", "set pref K float nan", "'nan' is not a finite number"},
                      BadSet{"Infinity", "set pref K float inf", "'inf' is not a finite number"},
                      BadSet{"BeyondFloat", "set pref K float 1e39", "'1e39' is not a finite number"},
                      BadSet{"WordForFloat", "set pref K float half", "'half' is not a finite number"},
                      BadSet{"NoValue", "set pref K int", "set pref KEY int|float|text VALUE"},
                      BadSet{"ExtraWord", "set pref K int 1 2", "set pref KEY int|float|text VALUE"},
                      BadSet{"NotPref", "set prefs K int 1", "set pref KEY int|float|text VALUE"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace fh::testing
