// The daily reward and the roulette as the game's scene wires them: the eight bars on a
// time server on loopback, and a spin of the wheel with its ticks, the needle's flicks
// and the prize that stops under the needle.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "core/data_controller.h"
#include "core/prefs_values.h"
#include "platform/animation.h"
#include "platform/http.h"
#include "platform/services.h"
#include "support/fake_time_server.h"
#include "support/scene_fixture.h"
#include "timers/daily_bonus_controller.h"
#include "timers/dailybar_info.h"

namespace fh::testing {
namespace {

class TimersScene : public SceneFixture {
protected:
    int dia() { return DataController::Instance().Dia(); }
    bool active(const std::string& t) {
        GameObject* o = target(t);
        return o && o->activeInHierarchy();
    }
};

class DailyScene : public TimersScene {
protected:
    // Frames, with a moment of real time between them, until no request is open.
    void settle() {
        Http* http = app->engine().services().http;
        ASSERT_NE(http, nullptr);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int quiet = 0; quiet < 30 && std::chrono::steady_clock::now() < giveUp;) {
            frames(1);
            quiet = http->openRequests() ? 0 : quiet + 1;
            if (http->openRequests()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(http->openRequests(), 0u) << "a request still open after 10 s";
    }
    // Restarts and lets the time server answer; the panel opens a second after the start.
    void restartAndSettle() {
        app->restart();
        settle();
        run("wait 2.1");
    }
    bool reached(int day) {
        GameObject* bar = scene().find("/Canvas/DailyPanel/Card/Bars/Day" + std::to_string(day));
        return bar->getComponent<Image>()->color == bar->getComponent<DailybarInfo>()->RewardColor;
    }

    FakeTimeServer server;
};

TEST_F(DailyScene, TheFirstClaimPaysThreeAndTheDayAfterTheSecondBarPaysSix) {
    const double now = std::floor(SystemWallClock().now());
    server.answer(formatTimestamp(now));
    options.timeServer = server.address();
    startGame();
    settle();
    run("wait 2.1");
    EXPECT_EQ(text("PHPTimeLoad.timerText"), "23H 59M remain...");
    ASSERT_TRUE(active("/Canvas/DailyPanel"));
    EXPECT_TRUE(reached(0));
    EXPECT_FALSE(reached(1));
    EXPECT_EQ(text("/Canvas/DailyPanel/Card/Bars/Day7/DayText"), "8");
    EXPECT_EQ(text("/Canvas/DailyPanel/Card/Bars/Day7/Count"), "x 100");
    run(kClaimAndCloseDaily);
    EXPECT_EQ(dia(), 5 + 3);
    EXPECT_EQ(app->store().getInt("1TypeintQuillnook"), 1);
    settle();
    EXPECT_EQ(app->store().getString("WEBSever_Time"), formatTimestamp(now)) << "the claim's window starts at the server's time";

    // A day and an hour later by the server: the next start counts day 2.
    server.answer(formatTimestamp(now + 25 * 3600));
    restartAndSettle();
    EXPECT_EQ(app->store().getInt("GetDailyFernhollow"), 1);
    EXPECT_EQ(text("PHPTimeLoad.timerText"), "Get Reward Button");
    EXPECT_EQ(app->store().getString("WEBSever_Time"), formatTimestamp(now + 25 * 3600)) << "the new day's window";

    // The start after that shows day 2 to claim, whenever the answer came.
    restartAndSettle();
    ASSERT_TRUE(active("/Canvas/DailyPanel"));
    EXPECT_TRUE(reached(0));
    EXPECT_TRUE(reached(1));
    EXPECT_FALSE(reached(2));
    EXPECT_TRUE(active("DailyRewardCtrl.RewardBtn"));
    run("press DailyRewardCtrl.RewardBtn");
    EXPECT_EQ(text("DailyRewardCtrl.RewardText"), "x 6");
    run("press /Canvas/DailyRewardPanel/Card/OK\npress DailyRewardCtrl.CloseBtn");
    EXPECT_EQ(dia(), 5 + 3 + 6);
    EXPECT_EQ(app->store().getInt("2TypeintQuillnook"), 1);
    EXPECT_FALSE(active("/Canvas/DailyPanel"));
}

// A sound the scene names is a file with something to hear in it.
bool audibleSound(const std::string& name) {
    std::ifstream in(std::filesystem::path(FH_SOURCE_RESOURCES) / "sounds" / (name + ".wav"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() <= 44) return false;
    int loud = 0;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const auto sample = std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
        if (std::abs(int(sample)) > 1000) ++loud;
    }
    return loud > 50;
}

class RouletteScene : public TimersScene {};

TEST_F(RouletteScene, ASpinTicksFlicksTheNeedleAndStopsWithItsPrizeUnderTheNeedle) {
    startGame();
    run("wait 2.1");
    closeDailyPanel();
    auto& wheel = *scene().find("/ShellManagers/RouletteWheel")->getComponent<DailyBonusController>();
    EXPECT_TRUE(audibleSound(wheel.SpineSound)) << wheel.SpineSound;
    EXPECT_TRUE(audibleSound(wheel.ChoiceEndedSound)) << wheel.ChoiceEndedSound;
    auto& audio = dynamic_cast<SilentAudio&>(*app->engine().services().audio);
    auto& needle = *scene().find("/Canvas/RouleWindow/Card/Needle")->getComponent<Animator>();
    const int before = dia();

    run("press /Canvas/Home/RouletteButton\npress DailyBonusController.SpineButton");
    ASSERT_TRUE(wheel.spinning());
    audio.played.clear();
    int flicks = 0, frameCount = 0;
    for (bool playing = false; wheel.spinning() && frameCount < 60 * 20; ++frameCount) {
        frames(1);
        if (needle.isPlaying() && !playing) ++flicks;
        playing = needle.isPlaying();
    }
    ASSERT_FALSE(wheel.spinning()) << "the wheel still turns after 20 s";

    // Two turns less the slice's angle, a tick for every slice passed, the stop last.
    const float angle = wheel.TestFloat;
    const float turned = 720 - angle;
    const float rotation = wheel.Arrow->transform.localRotation;
    EXPECT_NEAR(rotation, turned, 0.01f);
    const int ticks = int(std::count(audio.played.begin(), audio.played.end(), wheel.SpineSound));
    EXPECT_LE(ticks, int(turned / 60));
    EXPECT_GE(ticks, int(turned / 72)) << "a tick at most a step past each 60 degrees";
    ASSERT_FALSE(audio.played.empty());
    EXPECT_EQ(audio.played.back(), wheel.ChoiceEndedSound);
    EXPECT_GE(flicks, 3) << "the slice markers pass the needle's tip";

    // The slice under the needle is the prize the button pays.
    const std::map<float, int> prizeAt{{0.f, 50}, {60.f, 2}, {120.f, 3}, {180.f, 5}, {240.f, 7}, {300.f, 10}};
    ASSERT_TRUE(prizeAt.count(angle)) << angle;
    const int prize = prizeAt.at(angle);
    EXPECT_EQ(text("DailyBonusController.RouleRewardText"), "+" + std::to_string(prize));
    EXPECT_TRUE(active("DailyBonusController.RouleRewardButton"));
    run("press DailyBonusController.RouleRewardButton");
    EXPECT_EQ(dia(), before + prize);
    EXPECT_FALSE(active("DailyBonusController.RouleRewardButton"));
}

}  // namespace
}  // namespace fh::testing
