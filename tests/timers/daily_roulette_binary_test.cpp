// The real binary on a fresh data folder, as `make play` starts it: the daily panel
// opens a second after the start and the first claim pays 3 diamonds; with no time
// server the panel says so and the game plays on; a spin of the roulette turns the
// wheel and pays its prize, and with no key left an ad fills the keys.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <regex>
#include <thread>
#include <set>
#include <string>

#include "core/prefs_values.h"
#include "support/binary_run.h"
#include "support/fake_time_server.h"

namespace fh::testing {
namespace {

// The first start's daily panel: hidden for a second, then the first bar to claim, whose
// diamonds fly to their counter.
constexpr const char* kPanelAfterASecond = R"(wait 0.9
expect active /Canvas/DailyPanel 0
wait 0.2
expect active /Canvas/DailyPanel 1
expect active DailyRewardCtrl.RewardBtn 1
expect active DailyRewardCtrl.CloseBtn 0
wait 1   # the loading panel over it
expect active /Canvas/LoadingPanel 0
expect text UIManager.DiaDisplayer "5"
press DailyRewardCtrl.RewardBtn
expect active DailyRewardCtrl.RewardPanel 1
expect text DailyRewardCtrl.RewardText "x 3"
press /Canvas/DailyRewardPanel/Card/OK
expect active DailyRewardCtrl.RewardPanel 0
expect pref DiaCount_Fernhollow 8
# the diamonds fly to their counter, with their "+3" beside it
expect active /Canvas/RewardFlights/DiaRoot/DiaIcon 1
expect text /Canvas/RewardFlights/ValueRoot/ValueText/Text "+3"
expect pref 1TypeintQuillnook 1
expect active DailyRewardCtrl.CloseBtn 1
expect active DailyRewardCtrl.RewardBtn 0
wait 2
expect active /Canvas/RewardFlights/DiaRoot/DiaIcon 0
expect text UIManager.DiaDisplayer "8"
press DailyRewardCtrl.CloseBtn
expect active /Canvas/DailyPanel 0
)";

// Appends to the shared panel script, so the claim is already made when the text and the stored
// time are printed. After the restart the claimed day leaves only the close button, and
// GetDailyFernhollow is still missing because claiming does not write the day count.
TEST(DailyBinary, OnTheLocalTimeServerThePanelOpensAfterASecondAndTheFirstClaimPaysThree) {
    TempDir dir;
    // Long enough in frames for the local server to start and answer twice.
    BinaryRun r = runScript(dir, std::string(kPanelAfterASecond) + R"(wait 60
print text PHPTimeLoad.timerText
print pref WEBSever_Time
restart
wait 1.1
# the day is claimed: only the close button until a day has passed
expect active /Canvas/DailyPanel 1
expect active DailyRewardCtrl.CloseBtn 1
expect active DailyRewardCtrl.RewardBtn 0
expect pref GetDailyFernhollow (missing)
)",
                            {"--time-server", "local", "--lang", "en"});
    // The script's own expect lines reach this test only through the exit status, so a failed one
    // stops here before the output is searched.
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::smatch m;
    // The minutes are captured but not compared: 24 hours less anything up to an hour reads as
    // 23H, so the check does not depend on how long the run took.
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"re(timerText = "(\d\d)H (\d\d)M remain\.\.\.")re"))) << r.out;
    EXPECT_EQ(m[1], "23") << "a day window that began at the claim";
    // The pattern also accepts an empty value, so it is the parse below that proves a real
    // timestamp was stored. The match points into r.out, which must stay alive while m is read.
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"re(WEBSever_Time = "([^"]*)")re"))) << r.out;
    EXPECT_TRUE(parseTimestamp(m[1])) << "the server's answer is stored as it came: " << m[1];
}

// Stored day 2 at noon plus an answer 25 hours later makes day 3. The kill lands before the second
// answer, and the next run must neither count the day again nor lose its reward.
TEST(DailyBinary, AGameKilledBetweenTheDaysCountAndTheSecondAnswerPaysThatDayOnce) {
    TempDir dir;
    FakeTimeServer server;
    const std::vector<std::string> asking{"--time-server", server.address(), "--lang", "en"};
    server.answer("2026-12-23 12:00:00");
    // The prefs are set after two seconds of play, so they replace whatever the game stored from
    // the server's first answers.
    BinaryRun setUp = runScript(dir, R"(wait 2
set pref WEBSever_Time text "2026-12-23 12:00:00"
set pref GetDailyFernhollow int 2
)", asking);
    ASSERT_EQ(setUp.status, 0) << setUp.out << setUp.err;

    // A day later the first answer counts the day; the second is held until the kill.
    server.clearQueued();
    // The order matters: the queued answer serves the first request, and the standing one, delayed
    // by 60, serves the second.
    server.thenAnswer("2026-12-24 13:00:00");
    server.answer("2026-12-24 13:00:00", 200, 60);
    // The setup run has already made requests, so the launched game's two are counted from here.
    const int before = server.requests();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game reads it. The huge wait keeps the game from ending by itself.
    std::ofstream(dir.str() + "/long.txt") << "wait 100000\n";
    // The data folder has to be the one runScript uses for this directory, or the prefs set above
    // would not be found.
    LaunchedGame game = launchGame(dir, {FH_BINARY, "--headless", "--data-dir", dir.str() + "/data", "--script",
                                         dir.str() + "/long.txt", "--time-server", server.address()});
    // A pid of 0 or -1 would make the kill below signal a whole group of processes instead of one
    // game.
    ASSERT_GT(game.pid, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The second request is the sign that the first answer has been handled, so its arrival marks
    // the moment to kill.
    while (server.requests() < before + 2 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.requests(), before + 2) << "the second request never came";
    ::kill(game.pid, SIGKILL);
    // The killed process must be gone before the next run opens the same data folder.
    waitForGame(game);

    // Drops the delayed answer's role: the new time is 30 seconds after the stored 13:00:00, far
    // from a new day, so the count has to stay at 3.
    server.clearQueued();
    server.answer("2026-12-24 13:00:30");
    // The untouched 5 diamonds plus 12 for the day counted as 3 give 17. The second start repeats
    // the checks to show that the claim is stored and cannot be made twice.
    BinaryRun after = runScript(dir, R"(wait 3
expect pref GetDailyFernhollow 3
expect pref WEBSever_Time "2026-12-24 13:00:00"
expect active DailyRewardCtrl.RewardBtn 1
press DailyRewardCtrl.RewardBtn
press /Canvas/DailyRewardPanel/Card/OK
expect pref DiaCount_Fernhollow 17
restart
wait 3
expect pref GetDailyFernhollow 3
expect active DailyRewardCtrl.RewardBtn 0
expect pref DiaCount_Fernhollow 17
)", asking);
    EXPECT_EQ(after.status, 0) << after.out << after.err;
}

TEST(DailyBinary, WithNoTimeServerThePanelSaysTimeServerErrorInBothLanguagesAndTheGamePlaysOn) {
    for (const char* lang : {"en", "ko"}) {
        SCOPED_TRACE(lang);
        // A folder for each language makes both passes a first start; a shared one would begin the
        // second pass with the day already claimed.
        TempDir dir;
        // The first claim needs no server answer: 5 and 3 make 8, and no time is stored. Two
        // presses of the pot before the restart and one after it give 3, so growth is kept too.
        BinaryRun r = runScript(dir, std::string(R"(wait 2.1
expect text PHPTimeLoad.timerText "Time Server Error"
)") + kClaimAndCloseDaily + R"(expect pref DiaCount_Fernhollow 8
expect pref WEBSever_Time (missing)
press PlantsGrowCtrl.MainPot
press PlantsGrowCtrl.MainPot
expect pref GrowCurrent_Fernhollow 2
restart
wait 2.1
expect text PHPTimeLoad.timerText "Time Server Error"
expect pref GetDailyFernhollow (missing)
)" + kCloseDaily + R"(press PlantsGrowCtrl.MainPot
expect pref GrowCurrent_Fernhollow 3
)",
                                {"--time-server", "http://127.0.0.1:9", "--lang", lang});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
    }
}

TEST(RouletteBinary, ASpinTurnsTheWheelAndPaysItsPrize) {
    TempDir dir;
    BinaryRun r = runScript(dir, std::string("wait 2.1\n") + kClaimAndCloseDaily + R"(press /Canvas/Home/RouletteButton
expect active /Canvas/RouleWindow 1
expect text RouleTimer_Ctrl.bar_0countText "Spins today 0/10"
expect pref KEY_COUNTFernhollow 3
press DailyBonusController.SpineButton
expect text RouleTimer_Ctrl.bar_0countText "Spins today 1/10"
expect pref KEY_COUNTFernhollow 2
expect active DailyBonusController.Pointer 0
wait 1
# still turning
expect active DailyBonusController.RouleRewardButton 0
wait 5
expect active DailyBonusController.RouleRewardButton 1
expect active DailyBonusController.Pointer 1
print text DailyBonusController.RouleRewardText
press DailyBonusController.RouleRewardButton
expect active DailyBonusController.RouleRewardButton 0
expect text DailyBonusController.RouleRewardText "+0"
print pref DiaCount_Fernhollow
press DailyBonusController.BackButton
expect active /Canvas/RouleWindow 0
expect active RouleTimer_Ctrl.Timerbar 1
)",
                            {"--lang", "en"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::smatch m;
    // [\s\S]* crosses the line breaks between the two prints, which a plain dot would not.
    // Stopping on no match also keeps std::stoi from throwing on an empty group.
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"re(RouleRewardText = "\+(\d+)"[\s\S]*DiaCount_Fernhollow = (\d+))re")))
        << r.out;
    const int prize = std::stoi(m[1]);
    // The spin is random here, so any of the six prizes is right, and the stored diamonds are
    // compared with the one printed.
    EXPECT_TRUE((std::set<int>{2, 3, 5, 7, 10, 50}.count(prize))) << prize;
    EXPECT_EQ(std::stoi(m[2]), 8 + prize) << "the day's 3 and the prize on the first 5";
}

TEST(RouletteBinary, WithNoKeyLeftAWatchedAdFillsTheKeysAndSpinsAtOnce) {
    TempDir dir;
    // The restart makes the game start with 0 keys. The day was claimed before it, so the second
    // panel only needs closing.
    BinaryRun r = runScript(dir, std::string("wait 2.1\n") + kClaimAndCloseDaily + R"(set pref KEY_COUNTFernhollow int 0
restart
wait 2.1
)" + kCloseDaily + R"(press /Canvas/Home/RouletteButton
press DailyBonusController.SpineButton
expect active /Canvas/AdsRoulePanel/Offer 1
expect text RouleTimer_Ctrl.bar_0Text "No keys left.\nWatch an ad to fill the keys?"
expect active DailyBonusController.RouleRewardButton 0
press /Canvas/AdsRoulePanel/Offer/AdButton
expect active /Canvas/AdsRoulePanel/Watching 1
wait 6
# the ad's reward: three keys, one of them spent on the spin that starts at once
expect active /Canvas/AdsRoulePanel 0
expect pref KEY_COUNTFernhollow 2
expect text RouleTimer_Ctrl.bar_0countText "Spins today 1/10"
wait 6
expect active DailyBonusController.RouleRewardButton 1
)",
                            {"--lang", "en", "--ads", "earn"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
}  // namespace fh::testing
