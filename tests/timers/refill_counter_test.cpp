/*
 * Tests the countdown texts and the counters that refill after a period, by moving a test clock
 * and comparing the counters' fields with the values in the store. w.start gives a counter that
 * has already begun, while w.make leaves it waiting for w.firstFrame, so that fields and stored
 * values can be set in between. clock.advance moves the time alone; runFor also lets the
 * countdowns act on it. The go-home tests need no scene and call the timer's methods themselves,
 * in the order start-up, leaving, return.
 */
#include "timers/refill_counter.h"

#include <gtest/gtest.h>

#include "timers/ads_limit_timer.h"
#include "timers/counter_harness.h"
#include "timers/giftbox_timer_ctrl.h"
#include "timers/go_home_timer_ctrl.h"
#include "timers/shop_dia_ads_timer_ctrl.h"
#include "timers/seed_count_ctrl.h"
#include "support/watched_prefs.h"

namespace fh::testing {
namespace {

TEST(CountdownText, MinutesSecondsAndHoursMinutesSeconds) {
    struct Case {
        double seconds;
        const char* minutesSeconds;
        const char* hoursMinutesSeconds;
    };
    const Case cases[] = {
        {3907, "05:07", "01:05:07"},   // 1 h 5 min 7 s: the short form drops the hours
        {300, "05:00", "00:05:00"},    {299.4, "04:59", "00:04:59"}, {59.99, "00:59", "00:00:59"},
        {0.5, "00:00", "00:00:00"},    {86399, "59:59", "23:59:59"}, {36000, "00:00", "10:00:00"},
    };
    // Fractions are cut, not rounded: 299.4 shows 04:59 and 59.99 shows 00:59. The short form
    // keeps only the minutes within the hour, so 36000 s reads 00:00 there and 10:00:00 in the
    // long form.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(countdownMinutesSeconds(c.seconds), c.minutesSeconds);
        EXPECT_EQ(countdownHoursMinutesSeconds(c.seconds), c.hoursMinutesSeconds);
    }
}

TEST(AdsLimitTimer, FirstRunIsFullWithKeysOfItsOwn) {
    CounterWorld w;
    auto ads = w.start<AdsLimitTimer>();
    EXPECT_EQ(ads->Keycount, 10);
    EXPECT_EQ(ads->Timerstr, "Full");
    EXPECT_EQ(w.store.getInt("KEY_COUNTFernhollowadslimit"), 10);
    // The default of -1 tells a stored zero from a missing key, so this also proves that the first
    // run writes the ads count.
    EXPECT_EQ(w.store.getInt("ADS_COUNTFernhollowadslimit", -1), 0);
    EXPECT_EQ(w.stored("KEYTimerFernhollowadslimit"), "2026-12-23 12:00:00");
    // the roulette's keys stay untouched
    EXPECT_FALSE(w.store.hasKey("KEY_COUNTFernhollow"));
    EXPECT_FALSE(w.store.hasKey("ADS_COUNTFernhollow"));
    EXPECT_FALSE(w.store.hasKey("KEYTimerFernhollow"));
}

TEST(AdsLimitTimer, UsesUpToTheLimitThenRefillsAfterThePeriod) {
    CounterWorld w;
    auto ads = w.start<AdsLimitTimer>();
    // Two presses more than the ten keys: the surplus ones must change neither count.
    for (int i = 0; i < 12; ++i) ads->KeyUse();
    EXPECT_EQ(ads->Adscount(), 10);  // no more than the limit
    EXPECT_EQ(ads->Keycount, 0);
    EXPECT_EQ(ads->Timerstr, "00:00");  // a whole hour left: the hours are not shown
    w.runFor(1);
    EXPECT_EQ(ads->Timerstr, "59:59");
    // 1 + 3599 s make up the whole hour, and the refill sets the ads count back to 0 along with
    // the keys.
    w.runFor(3599);
    EXPECT_EQ(ads->Keycount, 10);
    EXPECT_EQ(ads->Adscount(), 0);
    EXPECT_EQ(ads->Timerstr, "Full");
}

TEST(AdsLimitTimer, AbsenceCreditsTenCappedAtTheMaximum) {
    CounterWorld w;
    w.store.setInt("KEY_COUNTFernhollowadslimit", 2);
    w.store.setInt("ADS_COUNTFernhollowadslimit", 8);
    w.store.setString("KEYTimerFernhollowadslimit", "2026-12-23 12:00:00");
    w.clock.advance(3 * 3600 + 10);
    // make, not start: Maxcount has to be lowered before the first frame works out the credit. The
    // stored 2 plus 10 would be 12, which the maximum cuts to 6.
    auto ads = w.make<AdsLimitTimer>();
    ads->Maxcount = 6;
    w.firstFrame();
    EXPECT_EQ(ads->Keycount, 6);
    EXPECT_EQ(ads->Adscount(), 0);
    // The new period starts at the moment of the credit, 15:00:10, not at the last full hour, so
    // the 10 s left over are dropped.
    EXPECT_EQ(w.stored("KEYTimerFernhollowadslimit"), "2026-12-23 15:00:10");
}

TEST(GiftboxTimer, FirstRunIsFull) {
    CounterWorld w;
    auto gift = w.start<GiftboxTimer_Ctrl>();
    EXPECT_EQ(gift->Keycount, 1);
    EXPECT_EQ(gift->Timer, "Full");
    EXPECT_EQ(w.stored("KEYTimerQuillnook"), "2026-12-23 12:00:00");
    EXPECT_EQ(w.store.getInt("KEY_COUNTQuillnook"), 1);
}

TEST(GiftboxTimer, UseFromFullRestartsAndCountsDownWithHours) {
    CounterWorld w;
    auto gift = w.start<GiftboxTimer_Ctrl>();
    w.clock.advance(100);
    gift->KeyUse();
    EXPECT_EQ(gift->Keycount, 0);
    // The box was full, so this use starts the period at 12:01:40, 100 s after the first run. The
    // 1800 s then end at 12:31:40, the start stored below.
    EXPECT_EQ(w.stored("KEYTimerQuillnook"), "2026-12-23 12:01:40");
    EXPECT_EQ(gift->Timer, "00:30:00");
    gift->KeyUse();  // nothing left
    EXPECT_EQ(gift->Keycount, 0);
    w.runFor(1800);
    EXPECT_EQ(gift->Keycount, 1);
    EXPECT_EQ(gift->Timer, "Full");
    EXPECT_EQ(w.stored("KEYTimerQuillnook"), "2026-12-23 12:31:40");
}

TEST(GiftboxTimer, RewardVideoFillsAndAllAdsCountCheckDoesNotStore) {
    CounterWorld w;
    auto gift = w.start<GiftboxTimer_Ctrl>();
    gift->All_AdsCountCheck();
    EXPECT_EQ(gift->Keycount, 0);
    // Only the field drops to 0. The store still says 1, so the two differ on purpose after this
    // call.
    EXPECT_EQ(w.store.getInt("KEY_COUNTQuillnook"), 1);
    gift->All_AdsCountCheck();
    EXPECT_EQ(gift->Keycount, 0);
    gift->RewardVideo_Key();
    EXPECT_EQ(gift->Keycount, 1);
    EXPECT_EQ(gift->Timer, "Full");
}

TEST(ShopDiaAdsTimer, CountdownShowsOneDayAndCreditsAtItsEnd) {
    CounterWorld w;
    auto shop = w.start<ShopDiaAdsTimer_Ctrl>();
    EXPECT_EQ(shop->Keycount, 5);
    EXPECT_EQ(w.store.getInt("KEY_COUNTShopDiaAds"), 5);
    w.clock.advance(500);
    shop->KeyUse();
    EXPECT_EQ(shop->Keycount, 4);
    EXPECT_EQ(shop->Adscount(), 1);
    // a use never restarts the period: the day counts from the first run
    EXPECT_EQ(w.stored("KEYTimerShopDiaAds"), "2026-12-23 12:00:00");
    // 500 s have passed already, so this stops at 86399 s, one second short of the day, and the
    // next runFor(1) reaches it exactly.
    w.runFor(86400 - 500 - 1);
    EXPECT_EQ(shop->Keycount, 4);
    w.runFor(1);
    EXPECT_EQ(shop->Keycount, 5);
    EXPECT_EQ(shop->Adscount(), 0);
    EXPECT_EQ(w.stored("KEYTimerShopDiaAds"), "2026-12-24 12:00:00");
    EXPECT_FALSE(shop->countdownRunning());
    // A full counter has nothing to wait for, so its countdown must be gone and not just idle.
    EXPECT_EQ(w.countdowns(), 0u);
}

TEST(ShopDiaAdsTimer, UsesStopAtTheAdsMaximum) {
    CounterWorld w;
    auto shop = w.start<ShopDiaAdsTimer_Ctrl>();
    for (int i = 0; i < 7; ++i) shop->KeyUse();
    EXPECT_EQ(shop->Adscount(), 5);
    EXPECT_EQ(shop->Keycount, 0);
    EXPECT_EQ(w.store.getInt("ADS_COUNTShopDiaAds"), 5);
}

TEST(RefillCounters, AbsenceOfThreePeriodsCreditsOnceFromThatStart) {
    CounterWorld w;
    w.store.setInt("KEY_COUNTQuillnook", 0);
    w.store.setString("KEYTimerQuillnook", "2026-12-23 12:00:00");
    w.store.setInt("KEY_COUNTShopDiaAds", 1);
    w.store.setInt("ADS_COUNTShopDiaAds", 4);
    w.store.setString("KEYTimerShopDiaAds", "2026-12-23 12:00:00");
    // Three days are three periods for the shop but 144 half hours for the gift box. Both end at
    // their maximum, and both new starts are the present time, with the 77 s included.
    w.clock.advance(3 * 86400 + 77);
    auto gift = w.start<GiftboxTimer_Ctrl>();
    auto shop = w.start<ShopDiaAdsTimer_Ctrl>();
    EXPECT_EQ(gift->Keycount, 1);
    EXPECT_EQ(shop->Keycount, 5);
    EXPECT_EQ(shop->Adscount(), 0);
    EXPECT_EQ(w.stored("KEYTimerQuillnook"), "2026-12-26 12:01:17");
    EXPECT_EQ(w.stored("KEYTimerShopDiaAds"), "2026-12-26 12:01:17");
    EXPECT_FALSE(gift->countdownRunning());
    EXPECT_FALSE(shop->countdownRunning());
    EXPECT_EQ(w.countdowns(), 0u);
}

// A refill step's count and its period's new start reach the store in one commit, for
// every counter: a kill between them would credit the same periods again.
template <class Counter>
void creditIsOneCommit(const char* name) {
    SCOPED_TRACE(name);
    CounterWorld w;
    WatchedPrefs watched(w.store);
    // The watched store has to be in place before the counter is made, so that the counter's
    // writes pass through it. The set-up values below go straight to w.store and bypass it.
    w.engine->services().prefs = &watched;
    Counter* counter = w.make<Counter>();
    // The counter names its own store keys, which lets one template serve counters with different
    // key names.
    const RefillKeys keys = counter->keys();
    w.store.setInt(keys.count, 0);
    w.store.setString(keys.timer, "2026-12-23 12:00:00");
    w.clock.advance(3 * 86400 + 77);
    w.firstFrame();
    ASSERT_GT(counter->Keycount, 0) << "nothing was credited";
    // Without this check two unwritten keys would both give -1, and the comparison below would
    // pass with nothing stored.
    ASSERT_NE(watched.commitOf(keys.count), -1);
    EXPECT_EQ(watched.commitOf(keys.count), watched.commitOf(keys.timer));
}

TEST(RefillCounters, ACreditAndItsNewStartAreOneCommit) {
    creditIsOneCommit<AdsLimitTimer>("ad views");
    creditIsOneCommit<GiftboxTimer_Ctrl>("gift box");
    creditIsOneCommit<ShopDiaAdsTimer_Ctrl>("shop diamonds");
    creditIsOneCommit<SeedCountCtrl>("seeds");
}

// Taking from a full stock starts its period: the count and the start go in together.
TEST(RefillCounters, TakingTheFirstFromAFullStockIsOneCommit) {
    CounterWorld w;
    WatchedPrefs watched(w.store);
    w.engine->services().prefs = &watched;
    auto* seeds = w.start<SeedCountCtrl>();
    auto* gift = w.start<GiftboxTimer_Ctrl>();
    w.clock.advance(60);
    seeds->KeyUse();
    gift->KeyUse();
    // The casts give both list elements the same pointer type; a braced list of two different
    // types could not be looped over.
    for (const RefillCounter* counter : {static_cast<RefillCounter*>(seeds), static_cast<RefillCounter*>(gift)}) {
        const int commit = watched.commitOf(counter->keys().count);
        ASSERT_NE(commit, -1);
        EXPECT_EQ(commit, watched.commitOf(counter->keys().timer)) << counter->keys().count;
    }
}

// The time-away check outside a scene: with no engine running, a return home is only
// reported, not loaded.
std::shared_ptr<GoHomeTimerCtrl> awayCheck(TestServices& w) {
    auto home = std::make_shared<GoHomeTimerCtrl>();
    // These are plain pointers into w, so w must outlive the returned timer. Callers declare w
    // first, which makes it the last to be destroyed.
    home->bindServices(&w.store, &w.clock);
    return home;
}

TEST(GoHomeTimer, ReturnsHomeOnlyAfterTheFullPeriod) {
    struct Case {
        double away;
        bool reload;
    };
    // 599 and 600 sit on either side of the limit: exactly 600 s away already counts as a full
    // period.
    for (const Case c : {Case{599, false}, Case{600, true}, Case{5000, true}, Case{0, false}}) {
        SCOPED_TRACE(c.away);
        TestServices w;
        auto home = awayCheck(w);
        home->onFirstActive();
        EXPECT_EQ(w.stored("GoHomeTimerStrFernhollow"), "2026-12-23 12:00:00");
        w.clock.advance(100);
        // DayCheck moves the stored start to 12:01:40, and the absence counts from there. With 599
        // s away, 699 s have passed since start-up and still no reload is due.
        home->DayCheck();  // the app leaves the screen
        w.clock.advance(c.away);
        EXPECT_EQ(home->RefilKey(), c.reload);
        EXPECT_EQ(home->Fullbool, c.reload);
        // A reload stores the time of return, 12:11:40 for 600 s away. A shorter absence leaves
        // the time of leaving in place.
        EXPECT_EQ(w.stored("GoHomeTimerStrFernhollow"),
                  c.reload ? formatTimestamp(w.clock.now()) : "2026-12-23 12:01:40");
    }
}

// The stored start is more than three days old, yet start-up must not replace it: only a missing
// one is filled in with the present time.
TEST(GoHomeTimer, KeepsAStoredStartAtStartUp) {
    TestServices w;
    w.store.setString("GoHomeTimerStrFernhollow", "2026-12-20 08:00:00");
    auto home = awayCheck(w);
    home->onFirstActive();
    EXPECT_EQ(w.stored("GoHomeTimerStrFernhollow"), "2026-12-20 08:00:00");
}

}  // namespace
}  // namespace fh::testing
