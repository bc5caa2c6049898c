#pragma once
// The real game scene, headless, on a fresh data folder: a fixed seed, the wall clock
// moved by hand, the scenario runner's commands for input.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "fern_hollow.h"
#include "platform/app.h"
#include "platform/prefs_sqlite.h"
#include "platform/scenario.h"
#include "platform/scene.h"

namespace fh::testing {

// A fresh folder under the system's temp folder, removed at the end.
class TempDir {
public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ = base / ("fernhollow-test-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }
    // Empties the folder, as for a new install.
    void clear() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
    }

private:
    std::filesystem::path path_;
};

// A time server address where nothing listens: the daily panel shows "Time Server Error"
// and counts no day, so a test that is not about the daily reward does not depend on
// the real clock of a server.
inline constexpr const char* kNoTimeServer = "http://127.0.0.1:9";

// Scenario lines that close the daily panel, which opens a second after every start and
// takes every press: on a first start only the day's claim closes it (3 diamonds), at
// a later start its close button.
inline constexpr const char* kClaimAndCloseDaily =
    "press DailyRewardCtrl.RewardBtn\npress /Canvas/DailyRewardPanel/Card/OK\npress DailyRewardCtrl.CloseBtn\n";
inline constexpr const char* kCloseDaily = "press DailyRewardCtrl.CloseBtn\n";

class SceneFixture : public ::testing::Test {
protected:
    // Starts the game; call again after changing `options`.
    void startGame() {
        options.headless = true;
        options.dataDir = dir.str();
        if (options.timeServer.empty() && !shippedTimeServer) options.timeServer = kNoTimeServer;
        if (!options.seed) options.seed = 7;
        app = std::make_unique<App>(fernHollow(), options);
        app->start();
        runner = std::make_unique<ScenarioRunner>(*app, out, err);
    }
    void SetUp() override {}
    // Leaves the store as a player past the tutorial and every main quest has it, so the
    // pot's taps count for nothing else and auto-grow stays off; call before startGame.
    void pastTutorialAndQuests() {
        SqlitePrefs prefs(dir.str() + "/prefs.sqlite");
        prefs.setInt("TutoCheck_Fernhollow", 1);
        prefs.setInt("MainQuestClear_Fernhollow", 1);
    }
    void TearDown() override {
        runner.reset();
        app.reset();
    }

    // Runs scenario lines; fails the test on a failed expect or script error.
    void run(const std::string& script) {
        std::istringstream in(script);
        auto status = runner->run(in, "test");
        ASSERT_EQ(status, ScenarioRunner::Ok) << err.str();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->step();
    }
    // Waits for the daily panel and closes it as a player would: claims the day when it
    // offers one, then presses its close button; a claim's diamonds have landed after it.
    void closeDailyPanel() {
        GameObject* panel = scene().find("/Canvas/DailyPanel");
        ASSERT_NE(panel, nullptr);
        for (int i = 0; i < 600 && !panel->activeInHierarchy(); ++i) frames(1);
        ASSERT_TRUE(panel->activeInHierarchy()) << "the daily panel did not open";
        GameObject* get = scene().find("/Canvas/DailyPanel/Card/RewardBtn");
        if (get && get->activeInHierarchy()) {
            run(kClaimAndCloseDaily);
            run("wait 2");
        } else {
            run(kCloseDaily);
        }
    }
    Scene& scene() { return app->engine().scene(); }
    GameObject* target(const std::string& t) {
        std::string error;
        GameObject* o = runner->resolveTarget(t, error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    std::string text(const std::string& t) {
        bool found = false;
        GameObject* o = target(t);
        return o ? objectText(*o, found) : std::string();
    }

    TempDir dir;
    AppOptions options;
    bool shippedTimeServer = false;  // the settings file's server instead of none
    std::unique_ptr<App> app;
    std::unique_ptr<ScenarioRunner> runner;
    std::ostringstream out, err;
};

}  // namespace fh::testing
