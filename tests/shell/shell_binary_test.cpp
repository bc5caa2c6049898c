// The real binary: the seed stock over a closed game and the return home after a long
// pause, as a scenario script shows them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scene_fixture.h"

extern char** environ;

namespace fh::testing {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game headless on `script`; returns its exit status (-1 when it did not end normally).
int runGame(const TempDir& dir, const std::string& script, const std::string& lang, std::string& output) {
    std::string scriptFile = dir.str() + "/script.txt", outFile = dir.str() + "/out.txt";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args{FH_BINARY, "--headless", "--data-dir", dir.str() + "/data", "--seed", "3",
                                  "--lang", lang, "--script", scriptFile};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, FH_BINARY, &actions, nullptr, argv.data(), environ) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
        status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    output = fileText(outFile);
    return status;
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
expect text SeedCountCtrl.KeyText "5/5"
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
    // The button is locked while a boost runs, so the second press costs nothing.
    std::string script = R"(wait 2.1
expect text SeedCountCtrl.KeyText "5/5"
press /Canvas/SpeedBoost
expect text UIManager.DiaDisplayer "3"
press /Canvas/SpeedBoost
expect text UIManager.DiaDisplayer "3"
wait 10.1
press /Canvas/SpeedBoost
expect text UIManager.DiaDisplayer "1"
wait 10.1
press /Canvas/SpeedBoost
expect text UIManager.DiaDisplayer "1"
expect active /Canvas/Warningbar/Msg3 1
expect text /Canvas/Warningbar/Msg3 "보석이 부족합니다."
)";
    std::string output;
    EXPECT_EQ(runGame(dir, script, "ko", output), 0) << output;
}

}  // namespace
}  // namespace fh::testing
