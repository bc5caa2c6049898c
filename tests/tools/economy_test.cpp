// The economy run's player on short plans: it plays the real scene as a player would,
// and a session with nothing to do counts as stuck.
#include <gtest/gtest.h>

#include <sstream>

#include "economy.h"
#include "platform/prefs_sqlite.h"
#include "support/temp_folder.h"

namespace fh::testing {
namespace {

economy::Plan shortPlan(const TempFolder& dir, double seconds) {
    economy::Plan plan;
    plan.days = 1;
    plan.sessionsPerDay = 1;
    plan.sessionSeconds = seconds;
    plan.dataDir = dir.path().string();
    plan.program = FH_BINARY;  // the resources lie beside the game
    return plan;
}

TEST(EconomyRun, AFirstSessionGrowsPlantsBuysAndClaimsTheDay) {
    TempFolder dir;
    std::ostringstream log;
    const economy::Figures f = economy::play(shortPlan(dir, 90), log);
    ASSERT_EQ(f.days.size(), 1u) << log.str();
    const economy::DayFigures& day = f.days[0];
    // The session's time, plus its opening and the ads it waited through at the end.
    EXPECT_GE(f.playedSeconds, 90);
    EXPECT_LT(f.playedSeconds, 120);
    EXPECT_EQ(f.upgradeButtons, 3);
    EXPECT_EQ(f.itemButtons, 3);
    // The first plant takes 50 taps, later ones 30 to 79: several in a minute and a half.
    EXPECT_GE(day.plants, 3) << log.str();
    EXPECT_EQ(f.dailyClaims, 1);
    EXPECT_GE(day.diamonds, 8) << "5 to begin with and the first day's 3";
    ASSERT_TRUE(f.firstUpgrade.has_value()) << log.str();
    EXPECT_LT(*f.firstUpgrade, 90);
    EXPECT_GE(day.purchases, 1);
    EXPECT_NE(day.levels.find("AutoSpeed"), std::string::npos) << day.levels;
    EXPECT_FALSE(f.anyStuck()) << day.stuckWhy;
}

TEST(EconomyRun, ASessionWithNoSeedNoAdAndNoGoldIsStuck) {
    TempFolder dir;
    {
        // Past the tutorial, out of seeds with the next one minutes away, the free
        // charges and the roulette's keys used up.
        SqlitePrefs store(dir.file("prefs.sqlite"));
        store.setInt("TutoCheck_Fernhollow", 1);
        store.setInt("KEY_COUNTFernhollowseedtimer", 0);
        store.setString("KEYTimerFernhollowseedtimer", "2026-03-02 08:00:00");
        store.setInt("FreeDiaCheck_Fernhollowseedtimer", 1);
        store.setInt("FreeDiaCheck_Fernhollow", 1);
        store.setInt("currentenergyFernhollow", 0);
        store.setInt("KEY_COUNTFernhollow", 0);
        store.setString("KEYTimerFernhollow", "2026-03-02 08:00:00");
    }
    economy::Plan plan = shortPlan(dir, 60);
    plan.ads = "none";  // no network has a video to show
    std::ostringstream log;
    const economy::Figures f = economy::play(plan, log);
    ASSERT_EQ(f.days.size(), 1u);
    EXPECT_TRUE(f.days[0].stuck) << log.str();
    EXPECT_TRUE(f.anyStuck());
    EXPECT_EQ(f.days[0].plants, 0);
}

}  // namespace
}  // namespace fh::testing
