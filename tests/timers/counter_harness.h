#pragma once
// Counters outside a scene: a store in memory, a wall clock moved by hand, the display
// objects a scene entry gives them, and the countdown driven the way its task runs it
// (a tick, one second, the check after the wait).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/prefs_values.h"
#include "platform/services.h"
#include "timers/ads_limit_timer.h"
#include "timers/giftbox_timer_ctrl.h"
#include "timers/memory_prefs.h"
#include "timers/refill_counter.h"
#include "timers/seed_count_ctrl.h"
#include "timers/shop_dia_ads_timer_ctrl.h"

namespace fh::testing {

inline double at(const std::string& text) { return *parseTimestamp(text); }

// Display objects that live as long as the world that made them.
struct Displays {
    std::vector<std::shared_ptr<void>> kept;
    template <class T>
    Ref<T> make() {
        auto made = std::make_shared<T>();
        kept.push_back(made);
        return Ref<T>(made);
    }
};

// What each counter's scene entry must give it.
template <class Counter>
void equip(Counter&, Displays&) {}  // nothing to show
inline void equip(AdsLimitTimer& c, Displays& d) {
    c.TimerText = d.make<Text>();
    c.AdsCountText = d.make<Text>();
    c.Timerbar = d.make<GameObject>();
}
inline void equip(GiftboxTimer_Ctrl& c, Displays& d) { c.giftbox = d.make<GameObject>(); }
inline void equip(ShopDiaAdsTimer_Ctrl& c, Displays& d) {
    c.TimerText = d.make<Text>();
    c.bar_0countText = d.make<Text>();
    c.slider = d.make<Slider>();
    c.Warningbar = d.make<GameObject>();
}
inline void equip(SeedCountCtrl& c, Displays& d) {
    c.TimerRoot = d.make<GameObject>();
    c.TimerText = d.make<Text>();
    c.KeyText = d.make<Text>();
    c.SeedChargePanel = d.make<GameObject>();
    c.seedText = d.make<Text>();
    c.FastdiaText = d.make<Text>();
    c.FreeDiaBtn = d.make<GameObject>();
}

struct CounterWorld {
    MemoryPrefs store;
    ManualWallClock clock{at("2026-12-23 12:00:00")};
    Displays displays;

    template <class Counter>
    std::shared_ptr<Counter> make() {
        auto c = std::make_shared<Counter>();
        c->bindServices(&store, &clock);
        equip(*c, displays);
        return c;
    }
    // Starts a counter as the scene would when it first becomes active.
    template <class Counter>
    std::shared_ptr<Counter> start() {
        auto c = make<Counter>();
        launchesSeen.erase(c.get());
        c->onFirstActive();
        settle(*c);
        return c;
    }
    // A started task runs at once up to its first wait.
    void settle(RefillCounter& c) {
        int& seen = launchesSeen[&c];
        while (seen != c.countdownLaunches()) {
            seen = c.countdownLaunches();
            c.countdownTick();
        }
    }
    // Runs the waiting countdown task for up to `seconds` of wall-clock time.
    void runCountdown(RefillCounter& c, int seconds) {
        settle(c);
        while (seconds > 0 && c.countdownRunning()) {
            clock.advance(1);
            --seconds;
            if (c.countdownAfterWait()) c.countdownTick();
            settle(c);
        }
    }
    std::map<const RefillCounter*, int> launchesSeen;
    std::string stored(const std::string& key) { return store.getString(key); }
};

}  // namespace fh::testing
