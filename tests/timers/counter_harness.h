#pragma once
// Counters on a running engine: a store in memory, a wall clock moved by hand, the
// display objects a scene entry gives each counter, and frames of one second that move
// the wall clock with them, so each counter's countdown runs as the task it is in the
// game.
#include <memory>
#include <string>

#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "timers/ads_limit_timer.h"
#include "timers/giftbox_timer_ctrl.h"
#include "timers/memory_prefs.h"
#include "timers/seed_count_ctrl.h"
#include "timers/shop_dia_ads_timer_ctrl.h"

namespace fh::testing {

inline double at(const std::string& text) { return *parseTimestamp(text); }

// The store and the wall clock, starting on a fixed day.
struct TestServices {
    MemoryPrefs store;
    ManualWallClock clock{at("2026-12-23 12:00:00")};
    std::string stored(const std::string& key) { return store.getString(key); }
};

// Display objects made in a scene for a counter made in code.
struct Displays {
    Scene& scene;
    Ref<GameObject> object() { return Ref<GameObject>(scene.createObject("Display")); }
    template <class T>
    Ref<T> shown() {
        return Ref<T>(scene.createObject("Display")->addComponent<T>());
    }
};

// What each counter's scene entry must give it.
template <class Counter>
void equip(Counter&, Displays&) {}  // nothing to show
inline void equip(AdsLimitTimer& c, Displays& d) {
    c.TimerText = d.shown<Text>();
    c.AdsCountText = d.shown<Text>();
    c.Timerbar = d.object();
}
inline void equip(GiftboxTimer_Ctrl& c, Displays& d) { c.giftbox = d.object(); }
inline void equip(ShopDiaAdsTimer_Ctrl& c, Displays& d) {
    c.TimerText = d.shown<Text>();
    c.bar_0countText = d.shown<Text>();
    c.slider = d.shown<Slider>();
    c.Warningbar = d.object();
}
inline void equip(SeedCountCtrl& c, Displays& d) {
    c.TimerRoot = d.object();
    c.TimerText = d.shown<Text>();
    c.KeyText = d.shown<Text>();
    c.SeedChargePanel = d.object();
    c.seedText = d.shown<Text>();
    c.FastdiaText = d.shown<Text>();
    c.FreeDiaBtn = d.object();
}

struct CounterWorld : TestServices {
    CounterWorld() {
        EngineServices s;
        s.prefs = &store;
        s.wallClock = &clock;
        s.audio = &audio;
        s.random = &random;
        engine = std::make_unique<Engine>(std::move(s));
        engine->loadSceneText("Counters", kEmptyScene);
    }

    // A counter on an object of its own, with its display objects; its first-active
    // hook runs in the next frame.
    template <class Counter>
    Counter* make() {
        Counter* c = engine->scene().createObject("Counter")->addComponent<Counter>();
        Displays displays{engine->scene()};
        equip(*c, displays);
        return c;
    }
    // A counter as the scene starts it: made, then its first frame.
    template <class Counter>
    Counter* start() {
        Counter* c = make<Counter>();
        firstFrame();
        return c;
    }
    // A frame that takes no time: the first-active hooks due run.
    void firstFrame() { engine->frame(0); }
    // Lets `seconds` whole seconds pass, a frame each.
    void runFor(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1);
            engine->frame(1);
        }
    }
    // The game closes: every counter goes; the store and the clock stay.
    void close() { engine->loadSceneText("Counters", kEmptyScene); }
    // Countdown tasks waiting in the scene.
    std::size_t countdowns() const { return engine->scene().runningTasks(); }

    static constexpr const char* kEmptyScene = R"({"objects": []})";
    SilentAudio audio;
    Random random{1};
    std::unique_ptr<Engine> engine;
};

}  // namespace fh::testing
