// A wall clock set back, or far off, never freezes a refill: a start in the future
// begins the period again now, nothing is credited for negative time, and no wait is
// longer than one period.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "grow/energy_timer.h"
#include "timers/counter_harness.h"
#include "timers/go_home_timer_ctrl.h"

namespace fh::testing {
namespace {

// A counter one below its maximum whose period began at 12:00, with the clock then set
// back `back` seconds before it starts.
template <class Counter>
void startsOverWhenTheStartLiesAhead(const char* suffix, int below, double back) {
    CounterWorld w;
    const std::string count = std::string("KEY_COUNT") + suffix, timer = std::string("KEYTimer") + suffix;
    w.store.setInt(count, below);
    w.store.setString(timer, "2026-12-23 12:00:00");
    w.clock.advance(-back);
    auto* c = w.start<Counter>();
    EXPECT_EQ(c->Keycount, below) << "nothing credited for negative time";
    EXPECT_EQ(w.stored(timer), formatTimestamp(w.clock.now())) << "the period begins again now";
    EXPECT_TRUE(c->countdownRunning());
    // one period later it refills, however far the clock went back
    w.runFor(c->MaxTime);
    EXPECT_GT(c->Keycount, below);
}

TEST(ClockSetBack, EveryCounterRestartsItsPeriodNowAndRefillsWithinIt) {
    for (double back : {100.0, 3600.0, 86400.0 * 365}) {
        SCOPED_TRACE(back);
        {
            SCOPED_TRACE("seeds");
            startsOverWhenTheStartLiesAhead<SeedCountCtrl>("Fernhollowseedtimer", 2, back);
        }
        {
            SCOPED_TRACE("ad views");
            startsOverWhenTheStartLiesAhead<AdsLimitTimer>("Fernhollowadslimit", 3, back);
        }
        {
            SCOPED_TRACE("gift box");
            startsOverWhenTheStartLiesAhead<GiftboxTimer_Ctrl>("Quillnook", 0, back);
        }
    }
}

TEST(ClockSetBack, TheSeedCountdownNeverShowsMoreThanItsPeriod) {
    CounterWorld w;
    auto* seeds = w.start<SeedCountCtrl>();
    seeds->KeyUse();
    w.runFor(10);
    ASSERT_EQ(seeds->Timerstr, "04:50");
    // an hour back while counting down: the next second shows a whole period at most
    w.clock.advance(-3600);
    w.runFor(1);
    EXPECT_LE(seeds->timercount, seeds->MaxTime);
    EXPECT_EQ(seeds->Timerstr, "05:00");
    EXPECT_EQ(seeds->Keycount, 4);
    w.runFor(seeds->MaxTime);
    EXPECT_EQ(seeds->Keycount, 5);
    EXPECT_EQ(seeds->Timerstr, "Complete");
}

TEST(ClockSetBack, ADayCounterShowsNoMoreThanADay) {
    CounterWorld w;
    w.store.setInt("KEY_COUNTShopDiaAds", 0);
    w.store.setString("KEYTimerShopDiaAds", "2026-12-24 12:00:00");  // a day ahead
    auto* shop = w.start<ShopDiaAdsTimer_Ctrl>();
    EXPECT_EQ(shop->Keycount, 0);
    EXPECT_EQ(w.stored("KEYTimerShopDiaAds"), "2026-12-23 12:00:00");
    EXPECT_EQ(shop->TimerText->text, "00:00:00");  // a whole day: its hours component is 0
    w.runFor(1);
    EXPECT_EQ(shop->TimerText->text, "23:59:59");
}

TEST(ClockSetBack, AClockAt1970DoesNotHoldBackTheRefillForDecades) {
    CounterWorld w;
    w.store.setInt("KEY_COUNTFernhollowseedtimer", 1);
    w.store.setString("KEYTimerFernhollowseedtimer", "2026-12-23 12:00:00");
    w.clock.set(at("1970-01-01 00:00:00"));
    auto* seeds = w.start<SeedCountCtrl>();
    EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "1970-01-01 00:00:00");
    w.runFor(seeds->MaxTime);
    EXPECT_EQ(seeds->Keycount, 2);
    // and the clock put right again credits the time since the start of 1970
    w.close();
    w.clock.set(at("2026-12-23 12:00:00"));
    auto* again = w.start<SeedCountCtrl>();
    EXPECT_EQ(again->Keycount, 5);
}

TEST(ClockSetBack, TheReturnHomeTimerCountsFromNow) {
    TestServices w;
    w.store.setString("GoHomeTimerStrFernhollow", "2026-12-24 12:00:00");
    GoHomeTimerCtrl home;
    home.bindServices(&w.store, &w.clock);
    EXPECT_FALSE(home.RefilKey());
    EXPECT_EQ(w.stored("GoHomeTimerStrFernhollow"), "2026-12-23 12:00:00");
    w.clock.advance(home.MaxTime);
    EXPECT_TRUE(home.RefilKey()) << "one period after the set-back it sends the player home";
}

TEST(Timestamps, YearsBeyondTheTextFormAreHeldAtItsEnds) {
    struct Case {
        double seconds;
        const char* text;
    };
    const double lastSecond = at("9999-12-31 23:59:59");
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {lastSecond, "9999-12-31 23:59:59"},
        {lastSecond + 1, "9999-12-31 23:59:59"},
        {lastSecond + 86400.0 * 365 * 5000, "9999-12-31 23:59:59"},
        {1e300, "9999-12-31 23:59:59"},
        {inf, "9999-12-31 23:59:59"},
        {at("0001-01-01 00:00:00"), "0001-01-01 00:00:00"},
        {at("0001-01-01 00:00:00") - 1, "0001-01-01 00:00:00"},
        {-inf, "0001-01-01 00:00:00"},
        {std::nan(""), "0001-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const std::string text = formatTimestamp(c.seconds);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(parseTimestamp(text)) << "every written timestamp reads back";
    }
}

TEST(Timestamps, ACounterOnAClockPastYear9999KeepsARefillableStart) {
    CounterWorld w;
    w.clock.set(at("9999-12-31 23:00:00") + 86400.0 * 400);
    auto* seeds = w.start<SeedCountCtrl>();
    seeds->KeyUse();
    EXPECT_EQ(w.stored("KEYTimerFernhollowseedtimer"), "9999-12-31 23:59:59");
    w.runFor(seeds->MaxTime);
    EXPECT_EQ(seeds->Keycount, 5);
}

}  // namespace
}  // namespace fh::testing
