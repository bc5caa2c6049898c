// The economy run's player on short plans: it plays the real scene as a player would,
// and a session with nothing to do counts as stuck.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "economy.h"
#include "platform/prefs_sqlite.h"
#include "support/temp_folder.h"

namespace fh::testing {
namespace {

// One day with a single session of the given length. The run keeps its data in the caller's
// folder, so that folder must outlive the call to play, and a store prepared in it beforehand
// becomes the player's starting state.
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
    // Asserted rather than expected, because the next line takes the first element.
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
    // The value is read on the next line, so an empty optional has to end the test here. The log
    // is attached because it shows what the player did instead.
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
        // The store lives in its own block so that it is destroyed, and the database released,
        // before play works on the same folder. Each value closes one way to go on: seeds, free
        // charges and roulette keys.
        store.setInt("TutoCheck_Fernhollow", 1);
        store.setInt("KEY_COUNTFernhollowseedtimer", 0);
        store.setString("KEYTimerFernhollowseedtimer", "2026-03-02 08:00:00");
        store.setInt("FreeDiaCheck_Fernhollowseedtimer", 1);
        store.setInt("FreeDiaCheck_Fernhollow", 1);
        store.setInt("currentenergyFernhollow", 0);
        store.setInt("KEY_COUNTFernhollow", 0);
        store.setString("KEYTimerFernhollow", "2026-03-02 08:00:00");
    }
    // The same folder as above, so the run starts from the prepared store. Sixty seconds are
    // shorter than a seed period of 300, which keeps the next seed out of reach.
    economy::Plan plan = shortPlan(dir, 60);
    plan.ads = "none";  // no network has a video to show
    std::ostringstream log;
    const economy::Figures f = economy::play(plan, log);
    ASSERT_EQ(f.days.size(), 1u);
    EXPECT_TRUE(f.days[0].stuck) << log.str();
    EXPECT_TRUE(f.anyStuck());
    EXPECT_EQ(f.days[0].plants, 0);
}

// ---- the judge ------------------------------------------------------------------------

// Five seeds of 14 days that meet every threshold with a little to spare.
std::vector<economy::Figures> passingRuns() {
    // Index 0 holds seed 1 and day 1, so the spoilers below write r[2].days[6] for seed 3, day 7.
    // The baseline must pass completely, or a failure in a case could not be put down to the value
    // that case changes.
    std::vector<economy::Figures> runs;
    for (int seed = 1; seed <= 5; ++seed) {
        economy::Figures f;
        f.seed = std::uint64_t(seed);
        f.firstRare = 3 * 3600.0;
        for (int day = 1; day <= 14; ++day) {
            economy::DayFigures d;
            d.day = day;
            d.purchases = 5;
            d.longestGap = 20 * 60;
            // Amounts are decimal text because gold can outgrow the built-in integers. Here taps
            // bring 700 of 1000, or 70 %.
            d.goldBySource = {{"tap", "700"}, {"ad", "300"}, {"other", "0"}};
            d.diamondsEarned = 100;
            // Stays below three days' income, 3 x 100 = 300, the limit that the piling-up case
            // exceeds by one.
            d.diamonds = 250;
            // A running total, not a daily count: setting day 14 alone to 2 in three runs is
            // enough to bring the median by day 14 down to 2.
            d.rares = day >= 10 ? 3 : 1;
            f.days.push_back(d);
        }
        runs.push_back(f);
    }
    return runs;
}

// Each case changes one thing in fresh runs. An empty text means that the runs must still pass,
// which pins the near side of a threshold.
TEST(EconomyJudge, EachThresholdFailsOnItsOwn) {
    struct Case {
        const char* what;
        std::function<void(std::vector<economy::Figures>&)> spoil;
        const char* says;
    };
    // Worked values: 30 * 60 + 1 seconds read as 30m 01s. Taps of 4100 beside ads of 300 are 4100
    // / 4400 = 93.18 %, and the message cuts this to 93.1 instead of rounding. Three runs of five
    // with 2 rares sort to 2, 2, 2, 3, 3, so the median is 2; changing two runs would leave it at
    // 3. The pairs on days 3 and 4 and on days 6 and 7 mark where the tap share and the diamond
    // stock begin to count.
    const Case cases[] = {
        {"passes", [](auto&) {}, ""},
        {"three purchases", [](auto& r) { r[2].days[6].purchases = 3; }, "seed 3 day 7: 3 purchases"},
        {"a long gap", [](auto& r) { r[0].days[13].longestGap = 30 * 60 + 1; }, "seed 1 day 14: 30m 01s of play"},
        {"taps pay too much on day 4", [](auto& r) { r[1].days[3].goldBySource["tap"] = "4100"; }, "seed 2 day 4: tap paid 93.1 %"},
        {"taps may on day 3", [](auto& r) { r[1].days[2].goldBySource["tap"] = "4100"; }, ""},
        {"the ad pays too much", [](auto& r) { r[4].days[9].goldBySource = {{"tap", "1"}, {"ad", "999"}}; }, "seed 5 day 10: ad paid 99.9 %"},
        {"diamonds pile up", [](auto& r) { r[3].days[6].diamonds = 301; }, "seed 4 day 7: 301 diamonds kept, above three days' income of 300"},
        {"diamonds before day 7", [](auto& r) { r[3].days[5].diamonds = 5000; }, ""},
        {"a stuck day", [](auto& r) { r[0].days[1].stuck = true; r[0].days[1].stuckWhy = "no seed"; }, "seed 1 day 2: stuck: no seed"},
        {"two late rares", [](auto& r) { r[0].firstRare.reset(); r[1].firstRare = 7 * 3600.0 + 1; }, "3 of 5 seeds found a rare plant within 7 hours"},
        {"one late rare", [](auto& r) { r[0].firstRare.reset(); }, ""},
        {"few rares by day 14", [](auto& r) { for (int i = 0; i < 3; ++i) r[std::size_t(i)].days[13].rares = 2; }, "a median of 2 rare plants by day 14"},
        {"a short run", [](auto& r) { r[2].days.resize(13); }, "seed 3: played 13 of the 14 judged days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto runs = passingRuns();
        c.spoil(runs);
        const economy::Verdict v = economy::judge(runs, 14);
        const std::string says = c.says;
        EXPECT_EQ(v.passed, says.empty());
        if (says.empty()) continue;
        std::string all;
        for (const auto& why : v.failures) all += why + "\n";
        // Looks for the text anywhere among the failures, so the wording and the seed and day in
        // it are checked, but not that it is the only failure.
        EXPECT_NE(all.find(says), std::string::npos) << all;
    }
}

// Days past the judged ones are reported, not judged.
TEST(EconomyJudge, OnlyTheJudgedDaysCount) {
    auto runs = passingRuns();
    for (auto& f : runs) {
        // A copy, not a reference: push_back may move the vector's elements, and day 14 itself
        // must stay as it was.
        economy::DayFigures late = f.days.back();
        late.day = 15;
        late.purchases = 0;
        f.days.push_back(late);
    }
    EXPECT_TRUE(economy::judge(runs, 14).passed);
    // The same runs fail once day 15 is judged, which proves that the added day is bad and was
    // really left out above.
    EXPECT_FALSE(economy::judge(runs, 15).passed);
}

TEST(EconomyFigures, ARunComesBackWholeFromItsText) {
    economy::Figures f = passingRuns()[0];
    f.firstUpgrade = 12.5;
    f.draws = 7;
    // Thirty digits do not fit in 64 bits, so this comes back unchanged only if the amount stays
    // text all the way.
    f.days[0].gold = "123456789012345678901234567890";
    f.days[0].perTap = "98765432109876543210";
    f.days[0].levels = "AutoSpeed 3, Item1 5";
    f.days[0].diamondsSpentOn = {{"seeds", 5}, {"boost", 4}, {"skip", 2}, {"maximum", 50}, {"energy", 0}, {"other", 0}};
    f.days[1].stuck = true;
    // Contains a colon and spaces, and the levels above contain commas, so the text form has to
    // keep such characters inside a value.
    f.days[1].stuckWhy = "session 2 of the day: nothing grew";
    const auto back = economy::deserialise(economy::serialise(f));
    ASSERT_TRUE(back.has_value());
    // Equal texts cover what serialise writes. A field it left out would be missing from both
    // sides, which is why some fields are also compared directly below.
    EXPECT_EQ(economy::serialise(*back), economy::serialise(f));
    EXPECT_EQ(back->days[0].gold, f.days[0].gold);
    EXPECT_EQ(back->days[0].diamondsSpentOn.at("maximum"), 50);
    EXPECT_EQ(back->days[1].stuckWhy, f.days[1].stuckWhy);
    // Never set in this run, so it has to come back as absent and not as a time of 0.
    EXPECT_FALSE(back->firstItem.has_value());
    EXPECT_FALSE(economy::deserialise("no figures here\n").has_value());
}

TEST(EconomyFigures, TheTopSourceShareIsExactForAnySize) {
    economy::DayFigures d;
    // With no sources the total is zero; the share is then 0 rather than the result of a division
    // by zero.
    EXPECT_EQ(d.topSourceShare(), 0);
    // Both amounts have 41 digits. The share is 3 / (3 + 1) = 75 %, the same as for small numbers.
    d.goldBySource = {{"tap", "3" + std::string(40, '0')}, {"ad", "1" + std::string(40, '0')}};
    EXPECT_DOUBLE_EQ(d.topSourceShare(), 75.0);
    EXPECT_EQ(d.topSource(), "tap");
}

}  // namespace
}  // namespace fh::testing
