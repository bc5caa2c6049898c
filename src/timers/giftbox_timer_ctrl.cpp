/*
 * Counts the gift boxes that can be taken, on top of CounterComponent: KeyUse spends one and calls
 * the refill check, while the overrides supply the countdown text and the refilled count.
 */
#include "timers/giftbox_timer_ctrl.h"

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "platform/ui_show.h"

namespace fh {

Ref<GiftboxTimer_Ctrl> GiftboxTimer_Ctrl::instance;

GiftboxTimer_Ctrl::GiftboxTimer_Ctrl() : CounterComponent(RefillKeys::forSuffix("Quillnook")) {
    MaxTime = 1800;
}

void GiftboxTimer_Ctrl::fields(Fields& f) {
    f.required("Maxcount", Maxcount);
    f.field("MaxTime", MaxTime);
    // Comes after MaxTime is read, so that a period given by the scene is the one tested.
    periodRule(f);
    f.required("giftbox", giftbox);
    f.operation("KeyUse", this, &GiftboxTimer_Ctrl::KeyUse);
    f.operation("RewardVideo_Key", this, &GiftboxTimer_Ctrl::RewardVideo_Key);
    f.operation("All_AdsCountCheck", this, &GiftboxTimer_Ctrl::All_AdsCountCheck);
}

void GiftboxTimer_Ctrl::onCreate() {
    CounterComponent::onCreate();
    instance = Ref<GiftboxTimer_Ctrl>(this);
}

void GiftboxTimer_Ctrl::onFirstActive() { startFullOnFirstRun(); }

void GiftboxTimer_Ctrl::KeyUse() {
    if (Keycount <= 0) return;
    store().batch([&] {
        // Only a use from the full count calls DayCheck: with Maxcount 3, going from 3 to 2 does
        // and from 2 to 1 does not.
        if (Keycount == Maxcount) DayCheck();
        Keycount -= 1;
        storeCount();
    });
    RefilKey();
    setShown(giftbox, true);
}

void GiftboxTimer_Ctrl::RewardVideo_Key() {
    Keycount = Maxcount;
    storeCount();
    Timer = "Full";
}

void GiftboxTimer_Ctrl::All_AdsCountCheck() {
    if (Keycount > 0) Keycount -= 1;
}

void GiftboxTimer_Ctrl::showFull() { Timer = "Full"; }

// The credit is the full count, whatever was left and however long the wait lasted; elapsed is
// only logged.
int GiftboxTimer_Ctrl::creditedCount(int, double elapsed) {
    traceLine("keyPlus");
    tracef("{}", elapsed);
    return Maxcount;
}

void GiftboxTimer_Ctrl::showRemaining(double remainingSeconds) {
    Timer = countdownHoursMinutesSeconds(remainingSeconds);
}

void GiftboxTimer_Ctrl::onCountdownStarted() { tracef("GiftboxTimer + {}", ts); }
void GiftboxTimer_Ctrl::onCountdownEnd() { traceLine("TimerStop"); }
void GiftboxTimer_Ctrl::onPeriodRestart() { traceLine("TimerReset"); }

FH_COMPONENT(GiftboxTimer_Ctrl)

}  // namespace fh
