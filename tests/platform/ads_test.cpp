// The ad networks: the desktop's simulated video and the settings it reads.
#include <gtest/gtest.h>

#include "platform/ads.h"
#include "support/small_scene.h"

namespace fh::testing {
namespace {

// Keeps the callbacks as short strings in the order they arrive, so a test can compare a whole run
// at once. The two detail strings of a failure are dropped, and any completion state other than
// Completed is noted as skipped.
struct Heard : AdListener {
    std::vector<std::string> events;
    void onAdLoaded(const std::string& p) override { events.push_back("loaded " + p); }
    void onAdShowFailed(const std::string& p, const std::string&, const std::string&) override { events.push_back("failed " + p); }
    void onAdEarned(const std::string& p) override { events.push_back("earned " + p); }
    void onAdShowComplete(const std::string& p, AdCompletion s) override {
        events.push_back(std::string(s == AdCompletion::Completed ? "completed " : "skipped ") + p);
    }
};

class SimulatedVideo : public SmallScene {
protected:
    // The language is set before the scene loads and the video opens. The poll() between load()
    // and show() lets the network report the loaded video first. The length of 2.0 seconds is what
    // the countdown and the waits in the tests build on.
    void open(AdScript script, const std::string& language = "en") {
        engine->services().language = language;
        load(R"({"objects": [{"name": "Game"}]})");
        network = std::make_unique<SimulatedAdNetwork>("test", script, 2.0);
        network->load("P", heard);
        network->poll();
        network->show("P", heard);
    }
    std::string video(const std::string& part) { return text("/SimulatedAdVideo/" + part); }
    // Declared before the network, so it is destroyed after it.
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
    std::unique_ptr<SimulatedAdNetwork> network;
};

// Closing before the two seconds are up gives a skip with no earned event. The video's object
// leaves the scene by the next frame, and "P" has to be loaded again before another show.
TEST_F(SimulatedVideo, ClosedBeforeItsEndIsSkippedAndEarnsNothing) {
    open(AdScript::Play);
    frame();
    EXPECT_EQ(video("Title"), "Ad video");
    EXPECT_EQ(video("Countdown"), "Reward in 2 s");
    EXPECT_EQ(video("Close/Label"), "Skip");
    component<Button>("/SimulatedAdVideo/Close").click();
    network->poll();
    frame();
    EXPECT_EQ(engine->scene().find("/SimulatedAdVideo"), nullptr);
    EXPECT_EQ(heard->events, (std::vector<std::string>{"loaded P", "skipped P"}));
    EXPECT_FALSE(network->isLoaded("P")) << "a video is shown once";
}

// The reward comes when the time is up, at 2.1 s here, while the video is still open. Completion
// follows only after the close button, so earned precedes completed.
TEST_F(SimulatedVideo, WatchedToItsEndEarnsThenCompletesWhenClosed) {
    open(AdScript::Play, "ko");
    frame();
    EXPECT_EQ(video("Title"), "광고 영상");
    wait(2.1);
    network->poll();
    EXPECT_EQ(video("Countdown"), "보상을 받았습니다");
    EXPECT_EQ(video("Close/Label"), "닫기");
    EXPECT_EQ(heard->events.back(), "earned P");
    component<Button>("/SimulatedAdVideo/Close").click();
    network->poll();
    EXPECT_EQ(heard->events.back(), "completed P");
}

// Nobody clicks here: the three seconds outlast the two-second video and the script ends the run.
// With NotLoaded there is no loaded event, and the failure comes from show().
TEST_F(SimulatedVideo, ScriptedRunsCloseThemselves) {
    struct Case { AdScript script; std::vector<std::string> heard; };
    const Case cases[] = {
        {AdScript::Earn, {"loaded P", "earned P", "completed P"}},
        {AdScript::Skip, {"loaded P", "skipped P"}},
        {AdScript::Fail, {"loaded P", "failed P"}},
        {AdScript::NotLoaded, {"failed P"}},
    };
    for (const auto& c : cases) {
        // A new listener for each case, or the events of earlier cases would pile up in front.
        heard = std::make_shared<Heard>();
        open(c.script);
        wait(3);
        network->poll();
        EXPECT_EQ(heard->events, c.heard);
        EXPECT_EQ(engine->scene().find("/SimulatedAdVideo"), nullptr);
    }
}

// Fields are read one by one: a wrong kind, such as the number 7 for a script word, costs only
// that field, and the others are still taken. Text that isn't JSON gives the defaults instead of
// an error.
TEST(AdSettings, ReadFromTheSettingsWithDefaultsForWhatIsMissing) {
    AdSettings s = adSettingsFrom(R"({"ads": {"androidVideoId": "v1", "androidPlacement": "Place",
        "secondSimulation": "skip", "videoSeconds": 3, "testMode": false, "primarySimulation": 7}})");
    EXPECT_EQ(s.androidVideoId, "v1");
    EXPECT_EQ(s.androidPlacement, "Place");
    EXPECT_EQ(s.iosPlacement, "Rewarded_iOS");
    EXPECT_EQ(s.secondScript, AdScript::Skip);
    EXPECT_EQ(s.primaryScript, AdScript::Play) << "a value of the wrong kind keeps its default";
    EXPECT_EQ(s.videoSeconds, 3);
    EXPECT_FALSE(s.testMode);
    EXPECT_EQ(adSettingsFrom("not json").androidPlacement, "Rewarded_Android");
    AdScript out;
    EXPECT_FALSE(parseAdScript("earned", out));
}

}  // namespace
}  // namespace fh::testing
