// The welcome-back summary in the real scene: what the start credited for an absence,
// line by line against the store before and after, and when it shows at all.
#include <gtest/gtest.h>

#include "core/prefs_values.h"
#include "shell/shell_fixture.h"
#include "shell/welcome_back_ctrl.h"

namespace fh::testing {
namespace {

constexpr const char* kPanel = "/Canvas/WelcomeBack/WelcomeBackPanel";
const char* const kLineNames[kAwayStockCount] = {"Seeds", "Energy", "RouletteKeys", "AdViews", "GiftBox", "ShopDiamonds"};
const char* const kCountKeys[kAwayStockCount] = {"KEY_COUNTFernhollowseedtimer", "currentenergyFernhollow",
                                                 "KEY_COUNTFernhollow",          "KEY_COUNTFernhollowadslimit",
                                                 "KEY_COUNTQuillnook",           "KEY_COUNTShopDiaAds"};

class WelcomeBackScene : public ShellScene {
protected:
    WelcomeBackCtrl& welcome() { return *scene().findComponent<WelcomeBackCtrl>(); }
    std::string lineText(int i) { return text(std::string(kPanel) + "/Card/Lines/" + kLineNames[i] + "/Text"); }
    bool lineShown(int i) { return active(std::string(kPanel) + "/Card/Lines/" + kLineNames[i]); }
    std::array<int, kAwayStockCount> counts() {
        std::array<int, kAwayStockCount> c{};
        for (int i = 0; i < kAwayStockCount; ++i) c[std::size_t(i)] = store().getInt(kCountKeys[i], -1);
        return c;
    }
    // Every stock well below its maximum, energy recovering a point a second.
    void spendEverything() {
        run("set pref KEY_COUNTFernhollowseedtimer int 1\n"
            "set pref currentenergyFernhollow int 10\n"
            "set pref Recovery_Fernhollow int 1\n"
            "set pref KEY_COUNTFernhollow int 0\n"
            "set pref KEY_COUNTFernhollowadslimit int 4\n"
            "set pref KEY_COUNTQuillnook int 0\n"
            "set pref KEY_COUNTShopDiaAds int 2\n");
    }
    // Back after `seconds`, through the loading and daily panels.
    void awayAndBack(double seconds) {
        run("away " + std::to_string(seconds) + "\nwait 2.1");
        closeDailyPanel();
        frames(2);
    }
};

TEST_F(WelcomeBackScene, ADayAwayListsExactlyWhatTheStartCredited) {
    startHome();
    spendEverything();
    const auto before = counts();
    awayAndBack(90000);
    const auto after = counts();
    ASSERT_TRUE(active(kPanel));
    for (int i = 0; i < kAwayStockCount; ++i) {
        SCOPED_TRACE(kLineNames[i]);
        const int credited = after[std::size_t(i)] - before[std::size_t(i)];
        EXPECT_GT(credited, 0);
        EXPECT_EQ(welcome().gains()[std::size_t(i)], credited);
        EXPECT_TRUE(lineShown(i));
        EXPECT_EQ(lineText(i), awayLineText(AwayStock(i), credited, false));
    }
    // the seed stock of five is full again from one; energy from 10 to its 200
    EXPECT_EQ(lineText(0), "Seeds +4");
    EXPECT_EQ(lineText(1), "Energy +190");
    // one tap closes it, and play goes on
    run("press /Canvas/WelcomeBack/WelcomeBackPanel/Tap");
    EXPECT_FALSE(active(kPanel));
    run("press PlantsGrowCtrl.MainPot");
    EXPECT_EQ(store().getInt("GrowCurrent_Fernhollow"), 1);
}

TEST_F(WelcomeBackScene, OnlyTheLinesThatChangedShowInKorean) {
    startHome("ko");
    run("set pref KEY_COUNTFernhollowseedtimer int 3\n");
    awayAndBack(3600);
    ASSERT_TRUE(active(kPanel));
    EXPECT_TRUE(lineShown(0));
    EXPECT_EQ(lineText(0), "씨앗 +2");
    for (int i = 1; i < kAwayStockCount; ++i) EXPECT_FALSE(lineShown(i)) << kLineNames[i];
    EXPECT_EQ(text(std::string(kPanel) + "/Card/Header/Title"), "다시 오셨네요!");
}

struct QuietCase {
    const char* name;
    double away;
    bool spend;  // the stocks below their maximum before leaving
};

class WelcomeBackQuiet : public WelcomeBackScene, public ::testing::WithParamInterface<QuietCase> {};

// Under ten minutes away the credits come without a summary; with nothing credited
// there is nothing to sum up.
TEST_P(WelcomeBackQuiet, NoPanel) {
    startHome();
    if (GetParam().spend) run("set pref KEY_COUNTFernhollowseedtimer int 1\n");
    awayAndBack(GetParam().away);
    run("wait 3");
    EXPECT_FALSE(active(kPanel));
    run("press PlantsGrowCtrl.MainPot");
    EXPECT_EQ(store().getInt("GrowCurrent_Fernhollow"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WelcomeBackQuiet,
                         ::testing::Values(QuietCase{"NineMinutesWithSeedsBack", 599, true},
                                           QuietCase{"AnHourWithEverythingFull", 3600, false}),
                         [](const ::testing::TestParamInfo<QuietCase>& c) { return std::string(c.param.name); });

TEST_F(WelcomeBackScene, TheReloadAfterALongPauseSumsUpTooAfterItsPanels) {
    startHome();
    run("set pref KEY_COUNTFernhollowseedtimer int 2\n");
    run("pause\nwait 700\nresume\nframes 1");
    // the scene loads anew: the summary waits for the loading and daily panels
    EXPECT_TRUE(active("/Canvas/LoadingPanel"));
    EXPECT_FALSE(active(kPanel));
    run("wait 2.1");
    EXPECT_FALSE(active(kPanel));
    closeDailyPanel();
    frames(2);
    ASSERT_TRUE(active(kPanel));
    EXPECT_EQ(lineText(0), "Seeds +2");
}

TEST_F(WelcomeBackScene, TheLastPlayedStampFollowsPlayAndTheBackground) {
    startHome();
    const auto first = getTimestamp(store(), kLastPlayedKey);
    ASSERT_TRUE(first);
    run("wait 61");
    const auto minuteLater = getTimestamp(store(), kLastPlayedKey);
    ASSERT_TRUE(minuteLater);
    EXPECT_GE(*minuteLater - *first, 60);
    run("wait 20\npause");
    const auto left = getTimestamp(store(), kLastPlayedKey);
    ASSERT_TRUE(left);
    EXPECT_GE(*left - *minuteLater, 20);
}

}  // namespace
}  // namespace fh::testing
