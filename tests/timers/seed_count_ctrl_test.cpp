/*
 * Checks how seeds are spent and come back over time, with a clock the tests move by hand. The
 * pure functions are tried first with tables of stock, time away and maximum; the controller tests
 * then run the same rules through a CounterWorld, which holds the clock and the store. State
 * passes from one start to the next through the stored count, the stored start of the period and
 * the optional stored maximum. A test that needs a special situation therefore writes those keys
 * or moves the clock before it calls start, because the credit for time away is worked out there.
 */
#include "timers/seed_count_ctrl.h"

#include <gtest/gtest.h>

#include "timers/counter_harness.h"
#include "timers/timer_dia_ctrl.h"

namespace fh::testing {
namespace {

// Length of one seed period in seconds; a new countdown therefore reads "05:00".
constexpr int P = 300;

// Shared by two tables. The periods are fractional so that a case can stop just short of a
// boundary: 0.999 periods are 299.7 seconds and earn nothing.
struct LadderCase {
    int maxcount, count;
    double periods;
    int expected;  // before the cap at the maximum
};

TEST(SeedCreditLadder, CreditsByTheLadder) {
    // Two results look odd but are the rule. With maximum 5, a stock of 4 after 4 periods gives 8,
    // because the cap is applied outside this function. With maximum 10, a stock of 8 after 5
    // periods gives 5, because the fifth period sets the value instead of adding to it; seedCredit
    // is what protects the larger stock.
    const LadderCase cases[] = {
        // maximum 5: one per period up to four, then set to five
        {5, 0, 1.0, 1},   {5, 0, 0.999, 0}, {5, 1, 2.5, 3},   {5, 0, 4, 4},   {5, 4, 4, 8},
        {5, 0, 5, 5},     {5, 2, 5, 5},     {5, 0, 12, 5},    {5, 3, 9.9, 5},
        // maximum 10: after five, one per period again, and the maximum at ten
        {10, 3, 4, 7},    {10, 3, 5, 5},    {10, 3, 7, 7},    {10, 3, 10, 10}, {10, 3, 25, 10},
        {10, 0, 6, 6},    {10, 0, 9, 9},    {10, 0, 9.999, 9}, {10, 8, 5, 5},  {10, 8, 2, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "max " << c.maxcount << " count " << c.count << " periods " << c.periods);
        EXPECT_EQ(seedCreditLadder(c.count, c.periods * P, P, c.maxcount), c.expected);
    }
}

TEST(SeedCountCtrl, FreshInstallIsFullAndComplete) {
    CounterWorld w;
    auto seeds = w.start<SeedCountCtrl>();
    EXPECT_EQ(seeds->Keycount, 5);
    EXPECT_EQ(w.store.getInt("KEY_COUNTFernhollowseedtimer"), 5);
    EXPECT_EQ(seeds->Timerstr, "Complete");
    // The maximum of 5 is a default that is read, not written, so the key stays absent until
    // something stores a maximum.
    EXPECT_FALSE(w.store.hasKey("Maxcount_Fernhollowseedtimer"));
    EXPECT_EQ(seeds->Maxcount(), 5);
    EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "2026-12-23 12:00:00");
    EXPECT_FALSE(seeds->countdownRunning());
}

// While the stock is full no period runs, so the stored start is stale. The first seed spent must
// move it to now: 12:00:00 plus 1000 seconds is 12:16:40. Otherwise the idle time would count
// towards the refill.
TEST(SeedCountCtrl, FirstSeedFromFullStartsAPeriodThatRefillsIt) {
    CounterWorld w;
    auto seeds = w.start<SeedCountCtrl>();
    w.clock.advance(1000);
    seeds->KeyUse();
    EXPECT_EQ(seeds->Keycount, 4);
    EXPECT_EQ(w.store.getInt("KEY_COUNTFernhollowseedtimer"), 4);
    EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "2026-12-23 12:16:40");
    ASSERT_TRUE(seeds->countdownRunning());
    EXPECT_EQ(w.countdowns(), 1u);
    EXPECT_EQ(seeds->Timerstr, "05:00");
    w.runFor(1);
    EXPECT_EQ(seeds->Timerstr, "04:59");
    w.runFor(P - 2);
    EXPECT_EQ(seeds->Timerstr, "00:01");
    EXPECT_EQ(seeds->Keycount, 4);
    // 299 seconds have passed, so these 5 cross the boundary at 300. The stored start becomes
    // 12:21:40, which is 12:16:40 plus exactly one period, not the later moment at which the run
    // stops.
    w.runFor(5);
    EXPECT_EQ(seeds->Keycount, 5);
    EXPECT_EQ(seeds->Timerstr, "Complete");
    EXPECT_FALSE(seeds->countdownRunning());
    EXPECT_EQ(w.countdowns(), 0u);
    EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "2026-12-23 12:21:40");
}

TEST(SeedCountCtrl, SecondSeedKeepsTheRunningPeriod) {
    CounterWorld w;
    auto seeds = w.start<SeedCountCtrl>();
    seeds->KeyUse();
    w.runFor(100);
    seeds->KeyUse();
    EXPECT_EQ(seeds->Keycount, 3);
    EXPECT_EQ(seeds->countdownLaunches(), 1);  // the waiting task goes on
    EXPECT_EQ(w.countdowns(), 1u);
    EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "2026-12-23 12:00:00");
    // 100 and 200 seconds make one full period counted from the first seed. Had the second seed
    // restarted the wait, the stock would still be 3 here.
    w.runFor(200);
    EXPECT_EQ(seeds->Keycount, 4);  // one seed per period, the next period starts at the credit
    EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "2026-12-23 12:05:00");
    EXPECT_TRUE(seeds->countdownRunning());
}

TEST(SeedCountCtrl, AbsenceCreditsAndStartsTheNewPeriodAtThatStart) {
    CounterWorld w;
    auto seeds = w.start<SeedCountCtrl>();
    for (int i = 0; i < 4; ++i) seeds->KeyUse();
    ASSERT_EQ(seeds->Keycount, 1);
    w.close();
    // 750 seconds pass between the two starts. Two whole periods raise the stock from 1 to 3, and
    // the remaining 150 seconds are dropped, since the stored start becomes 12:12:30.
    w.clock.advance(2.5 * P);
    auto again = w.start<SeedCountCtrl>();
    EXPECT_EQ(again->Keycount, 3);
    EXPECT_EQ(w.store.getInt("KEY_COUNTFernhollowseedtimer"), 3);
    EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "2026-12-23 12:12:30");
    EXPECT_EQ(again->Timerstr, "05:00");  // not the half period left over
}

TEST(SeedCountCtrl, AbsenceWithTheLargerMaximum) {
    struct Case {
        double periods;
        int expected;
    };
    // The step at five shows here: from a stock of 3, four periods give 7 but five give 5.
    for (const Case c : {Case{4, 7}, Case{5, 5}, Case{7, 7}, Case{10, 10}, Case{30, 10}}) {
        SCOPED_TRACE(c.periods);
        CounterWorld w;
        w.store.setInt("Maxcount_Fernhollowseedtimer", 10);
        w.store.setInt("KEY_COUNTFernhollowseedtimer", 3);
        w.store.setString("KEYTimerFernhollowseedtimer", "2026-12-23 12:00:00");
        w.clock.advance(c.periods * P);
        auto seeds = w.start<SeedCountCtrl>();
        EXPECT_EQ(seeds->Keycount, c.expected);
        EXPECT_EQ(w.store.getInt("KEY_COUNTFernhollowseedtimer"), c.expected);
    }
}

TEST(SeedCountCtrl, MissingOrDamagedStartRestartsThePeriodAtOnce) {
    // The cast gives all three entries the type const char*; a bare nullptr beside string literals
    // would leave the list's element type undeducible. The last entry has the right shape but
    // impossible fields.
    for (const char* start : {static_cast<const char*>(nullptr), "not a time", "2026-13-40 99:00:00"}) {
        SCOPED_TRACE(start ? start : "(missing)");
        CounterWorld w;
        w.store.setInt("KEY_COUNTFernhollowseedtimer", 2);
        if (start) w.store.setString("KEYTimerFernhollowseedtimer", start);
        auto seeds = w.start<SeedCountCtrl>();
        EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "2026-12-23 12:00:00");
        ASSERT_TRUE(seeds->countdownRunning());
        // One second past the period, counted from the restarted start, earns exactly one seed: 2
        // becomes 3.
        w.runFor(P + 1);
        EXPECT_EQ(seeds->Keycount, 3);
    }
}

// The stored start lies 100 seconds in the future. It is replaced by the present, 11:58:20, so the
// wait is 5:00 and not 6:40.
TEST(SeedCountCtrl, ClockSetBackCreditsNothingAndWaitsOnePeriodFromNow) {
    CounterWorld w;
    w.store.setInt("KEY_COUNTFernhollowseedtimer", 2);
    w.store.setString("KEYTimerFernhollowseedtimer", "2026-12-23 12:00:00");
    w.clock.advance(-100);
    auto seeds = w.start<SeedCountCtrl>();
    EXPECT_EQ(seeds->Keycount, 2);
    EXPECT_EQ(seeds->Timerstr, "05:00");
    EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "2026-12-23 11:58:20");
}

// Here the expected value is the final stock, after the cap. From 7 of 10, 5.2 periods give 5 on
// the ladder, so 7 stays; from 9 of 10, 3 periods give 12, cut to 10.
TEST(SeedCredit, TheLadderNeverLowersTheStock) {
    // {maximum, stock, periods away, stock after}
    const LadderCase cases[] = {
        {10, 7, 5.2, 7}, {10, 8, 5, 8},  {10, 9, 5, 9},  {10, 3, 5, 5},  {10, 3, 4, 7},
        {10, 3, 7, 7},   {10, 7, 6, 7},  {10, 3, 10, 10}, {10, 9, 3, 10}, {5, 4, 4, 5},
        {5, 1, 2.5, 3},  {5, 3, 9.9, 5}, {5, 0, 0.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "max " << c.maxcount << " count " << c.count << " periods " << c.periods);
        EXPECT_EQ(seedCredit(c.count, c.periods * P, P, c.maxcount), c.expected);
    }
}

TEST(SeedCountCtrl, AnUpgradedStockKeepsItsSeedsOverALongAbsence) {
    CounterWorld w;
    w.store.setInt("Maxcount_Fernhollowseedtimer", 10);
    w.store.setInt("KEY_COUNTFernhollowseedtimer", 7);
    w.store.setString("KEYTimerFernhollowseedtimer", "2026-12-23 12:00:00");
    // 1560 seconds are 5.2 periods, the stretch where the ladder alone would answer 5.
    w.clock.advance(26 * 60);  // five periods and a bit
    auto seeds = w.start<SeedCountCtrl>();
    EXPECT_EQ(seeds->Keycount, 7);
    EXPECT_EQ(w.store.getInt("KEY_COUNTFernhollowseedtimer"), 7);
    EXPECT_EQ(seeds->KeyText->text, "7/10");
}

// Spending at zero must neither go negative nor touch the start, or repeated presses would push
// the next seed away.
TEST(SeedCountCtrl, OutOfSeedsChangesNothing) {
    CounterWorld w;
    w.store.setInt("KEY_COUNTFernhollowseedtimer", 0);
    w.store.setString("KEYTimerFernhollowseedtimer", "2026-12-23 12:00:00");
    auto seeds = w.start<SeedCountCtrl>();
    seeds->KeyUse();
    EXPECT_EQ(seeds->Keycount, 0);
    EXPECT_EQ(w.store.getInt("KEY_COUNTFernhollowseedtimer"), 0);
    EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "2026-12-23 12:00:00");
}

TEST(SeedCountCtrl, DirectCompleteFillsAndRestarts) {
    CounterWorld w;
    auto seeds = w.start<SeedCountCtrl>();
    seeds->KeyUse();
    seeds->KeyUse();
    // The 42 seconds separate the old start from the new one, so 12:00:42 proves that filling the
    // stock also moves the start.
    w.clock.advance(42);
    seeds->TimerDirectComplete();
    EXPECT_EQ(seeds->Keycount, 5);
    EXPECT_EQ(seeds->Timerstr, "Complete");
    EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "2026-12-23 12:00:42");
}

// Minutes are rounded up: 270 seconds are 4.5 minutes and cost 5, while exactly 240 cost 4. The
// floor of one also covers a wait that has reached 0.
TEST(SkipPrice, ADiamondPerStartedMinuteAtLeastOne) {
    const std::pair<double, int> cases[] = {{300, 5}, {270, 5}, {240.5, 5}, {240, 4}, {61, 2},
                                            {60, 1}, {59, 1}, {0.5, 1}, {0, 1}};
    for (auto [left, price] : cases) EXPECT_EQ(skipPrice(left), price) << left;
}

}  // namespace
}  // namespace fh::testing
