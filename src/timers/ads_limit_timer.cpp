/*
 * Limits ad views: KeyUse takes one from the remaining count and adds one to the stored number of
 * views, and the timer bar appears once the views reach Maxcount. The refill steps come from
 * CounterComponent; the methods here give them their texts, the refill amount and the reset of the
 * views.
 */
#include "timers/ads_limit_timer.h"

#include "core/prefs_values.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "platform/ui_show.h"

namespace fh {

Ref<AdsLimitTimer> AdsLimitTimer::instance;

AdsLimitTimer::AdsLimitTimer()
    : CounterComponent(RefillKeys::forSuffix(std::string("Fernhollow") + kInstanceWord)) {
    // The starting value, which the MaxTime field can replace.
    MaxTime = 3600;
}

void AdsLimitTimer::fields(Fields& f) {
    f.required("Maxcount", Maxcount);
    f.field("MaxTime", MaxTime);
    periodRule(f);
    f.required("TimerText", TimerText);
    f.required("AdsCountText", AdsCountText);
    f.required("Timerbar", Timerbar);
    f.operation("KeyUse", this, &AdsLimitTimer::KeyUse);
}

void AdsLimitTimer::onCreate() {
    CounterComponent::onCreate();
    instance = Ref<AdsLimitTimer>(this);
}

int AdsLimitTimer::Adscount() const { return getStoredInt(store(), keys_.ads, 0); }
void AdsLimitTimer::setAdscount(int value) { store().setInt(keys_.ads, value); }

void AdsLimitTimer::onFirstActive() {
    if (loadStoredCount()) {
        // A restart with the views used up brings the bar back.
        if (Keycount < Maxcount && Adscount() >= Maxcount) setShown(Timerbar, true);
        RefilKey();
    } else {
        // With no stored count, the counter starts full and with no views.
        Keycount = kRefillCount;
        storeCount();
        DayCheck();
        showFull();
        RefilKey();
        setShown(Timerbar, false);
        setAdscount(0);
    }
    refreshAdsText();
}

void AdsLimitTimer::KeyUse() {
    if (Adscount() >= Maxcount || Keycount <= 0) return;
    // the count and the views counted go in together
    store().batch([&] {
        // Adscount() reads the store, so this step needs no copy of the views in memory.
        Keycount -= 1;
        storeCount();
        setAdscount(Adscount() + 1);
    });
    refreshAdsText();
    // Equality is enough, as the test at the top lets in only smaller values and each use adds
    // one. With Maxcount 5, the step from 4 to 5 shows the bar.
    if (Adscount() == Maxcount) {
        setShown(Timerbar, true);
        DayCheck();
    }
    RefilKey();
}

void AdsLimitTimer::showFull() {
    Timerstr = "Full";
    setText(TimerText, Timerstr);
    setShown(Timerbar, false);
    // More than display: a full counter also clears the views, which lets KeyUse pass its limit
    // test again.
    setAdscount(0);
}

// Ignores both arguments: a credit sets the fixed kRefillCount and does not add to the old count.
int AdsLimitTimer::creditedCount(int, double) { return kRefillCount; }

void AdsLimitTimer::showRemaining(double remainingSeconds) {
    timercount = remainingSeconds;
    Timerstr = countdownMinutesSeconds(remainingSeconds);
    setText(TimerText, Timerstr);
}

void AdsLimitTimer::onCountdownEnd() {
    setText(TimerText, "0");
    // Has to come before the refresh, which reads the stored views.
    setAdscount(0);
    refreshAdsText();
}

void AdsLimitTimer::onRefillStepEnd() { refreshAdsText(); }

void AdsLimitTimer::refreshAdsText() {
    setText(AdsCountText, std::to_string(Adscount()) + "/" + std::to_string(Maxcount));
}

FH_COMPONENT(AdsLimitTimer)

}  // namespace fh
