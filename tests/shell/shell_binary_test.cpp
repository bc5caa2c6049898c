// The real binary: the seed stock over a closed game, the return home after a long
// pause, sharing from the option panel and the tables read at start, as a scenario
// script shows them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/binary_run.h"

namespace fh::testing {
namespace {

// Runs the game headless on `script`; returns its exit status (-1 when it did not end normally).
int runGame(const TempDir& dir, const std::string& script, const std::string& lang, std::string& output) {
    BinaryRun r = runScript(dir, script, {"--lang", lang}, 3);
    output = r.out;
    return r.status;
}

std::string presses(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "press PlantsGrowCtrl.MainPot\n";
    return s;
}

TEST(ShellBinary, SeedsRefillWhileClosedAndALongPauseGoesHome) {
    TempDir dir;
    std::string script = R"(# fresh install: a full stock
wait 2.1
)" + std::string(kClaimAndCloseDaily) + R"(expect text SeedCountCtrl.KeyText "5/5"
expect text SeedCountCtrl.TimerText "Complete"
expect active SeedCountCtrl.TimerRoot 0
# the first plant takes a seed, the second another
press PlantsGrowCtrl.MainPot
expect text SeedCountCtrl.KeyText "4/5"
expect active SeedCountCtrl.TimerRoot 1
)" + presses(49) + R"(wait 3
press PlantsGrowCtrl.OkButton
press PlantsGrowCtrl.MainPot
expect text SeedCountCtrl.KeyText "3/5"
# closed for two periods of 300 s: two seeds back
away 600
frames 1
expect text SeedCountCtrl.KeyText "5/5"
expect text SeedCountCtrl.TimerText "Complete"
print pref KEY_COUNTFernhollowseedtimer
# a pause shorter than the return-home timer keeps the scene
wait 2.1
pause
wait 599
resume
frames 1
expect active /Canvas/LoadingPanel 0
# a pause of the full 600 s loads the scene anew on resume
pause
wait 600
resume
frames 1
expect active /Canvas/LoadingPanel 1
expect text SeedCountCtrl.KeyText "5/5"
)";
    std::string output;
    ASSERT_EQ(runGame(dir, script, "en", output), 0) << output;
    EXPECT_NE(output.find("pref KEY_COUNTFernhollowseedtimer = 5"), std::string::npos) << output;
}

TEST(ShellBinary, BoostsSpendTwoDiamondsEachUntilTheKoreanGemWarning) {
    TempDir dir;
    // The button is locked while a boost runs, so the second press costs nothing. The
    // day's claim brings the first 5 diamonds to 8.
    std::string script = R"(wait 2.1
)" + std::string(kClaimAndCloseDaily) + R"(expect text SeedCountCtrl.KeyText "5/5"
expect text UIManager.DiaDisplayer "8"
press /Canvas/SpeedBoost
expect text UIManager.DiaDisplayer "6"
press /Canvas/SpeedBoost
expect text UIManager.DiaDisplayer "6"
wait 10.1
press /Canvas/SpeedBoost
expect text UIManager.DiaDisplayer "4"
wait 10.1
press /Canvas/SpeedBoost
expect text UIManager.DiaDisplayer "2"
wait 10.1
press /Canvas/SpeedBoost
expect text UIManager.DiaDisplayer "0"
wait 10.1
press /Canvas/SpeedBoost
expect text UIManager.DiaDisplayer "0"
expect active /Canvas/Warningbar/Msg3 1
expect text /Canvas/Warningbar/Msg3 "보석이 부족합니다."
)";
    std::string output;
    EXPECT_EQ(runGame(dir, script, "ko", output), 0) << output;
}

// A run without a window shares as the desktop does: the name and the store page on
// the clipboard, and a notice that says so.
TEST(ShellBinary, ShareFromTheOptionPanelCopiesTheNameAndLinkAndSaysSo) {
    struct Case {
        const char* lang;
        const char* label;
        const char* notice;
        const char* name;  // the game's title in the run's language
    };
    const Case cases[] = {
        {"en", "Share", "The game's name and link are copied to the clipboard.", "Fern Hollow"},
        {"ko", "공유하기", "게임 이름과 링크를 클립보드에 복사했습니다.", "펀 할로우"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        TempDir dir;
        std::string script = std::string(R"(wait 2.1
expect clipboard ""
)") + kClaimAndCloseDaily + R"(press /Canvas/TopBar/OptionButton
expect text /Canvas/OptionPanel/Card/ShareButton/Label ")" + c.label + R"("
press /Canvas/OptionPanel/Card/ShareButton
expect clipboard ")" + c.name + R"(\nhttps://play.google.com/store/apps/details?id=com.fernhollow.idlegarden"
expect text /Toast/Notice/Text ")" + c.notice + R"("
wait 3
expect active /Canvas/OptionPanel 1
)";
        std::string output;
        EXPECT_EQ(runGame(dir, script, c.lang, output), 0) << output;
    }
}

TEST(ShellBinary, TheThreeTablesLoadAtStartWithTheirRows) {
    TempDir dir;
    setenv("FERNHOLLOW_LOG", "1", 1);  // the game's working lines
    BinaryRun r = runScript(dir, "frames 1\n");
    unsetenv("FERNHOLLOW_LOG");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line : {"table CandyRevalueTable: 101 rows", "table StoreTable: 6 rows", "table TrainTable: 10 rows"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << " in\n" << r.err;
    EXPECT_EQ(r.err.find("is missing"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace fh::testing
