#pragma once
// Counters outside a scene: a store in memory, a wall clock moved by hand, and the
// countdown driven the way its task runs it (a tick, one second, the check after the
// wait).
#include <map>
#include <memory>
#include <string>

#include "core/prefs_values.h"
#include "platform/services.h"
#include "timers/memory_prefs.h"
#include "timers/refill_counter.h"

namespace fh::testing {

inline double at(const std::string& text) { return *parseTimestamp(text); }

struct CounterWorld {
    MemoryPrefs store;
    ManualWallClock clock{at("2026-12-23 12:00:00")};

    template <class Counter>
    std::shared_ptr<Counter> make() {
        auto c = std::make_shared<Counter>();
        c->bindServices(&store, &clock);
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
