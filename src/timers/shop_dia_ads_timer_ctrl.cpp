/*
 * Keeps a stock of ad views for the shop: a count that each view lowers and a stored number of
 * views used, both renewed together. A press runs KeyUse, which refuses at either limit or else
 * moves one view over in a single store batch and calls RefilKey. A credit comes back through
 * creditedCount and afterCredit, which restore the full count and set the used views to 0.
 */
#include "timers/shop_dia_ads_timer_ctrl.h"

#include "core/prefs_values.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "platform/ui_show.h"

namespace fh {

Ref<ShopDiaAdsTimer_Ctrl> ShopDiaAdsTimer_Ctrl::instance;

// These keys hold only until onCreate, which rebuilds them from KeyName.
ShopDiaAdsTimer_Ctrl::ShopDiaAdsTimer_Ctrl() : CounterComponent(RefillKeys::forSuffix("ShopDiaAds")) {
    MaxTime = 86400;
}

void ShopDiaAdsTimer_Ctrl::fields(Fields& f) {
    f.required("KeyName", KeyName);
    f.required("Maxcount", Maxcount);
    f.required("AdsMaxcount", AdsMaxcount);
    f.field("MaxTime", MaxTime);
    periodRule(f);
    f.required("TimerText", TimerText);
    f.required("bar_0countText", bar_0countText);
    f.required("slider", slider);
    f.required("Warningbar", Warningbar);
    f.operation("KeyUse", this, &ShopDiaAdsTimer_Ctrl::KeyUse);
}

void ShopDiaAdsTimer_Ctrl::onCreate() {
    CounterComponent::onCreate();
    keys_ = RefillKeys::forSuffix(KeyName);  // the configured name keeps instances apart
    instance = Ref<ShopDiaAdsTimer_Ctrl>(this);
}

int ShopDiaAdsTimer_Ctrl::Adscount() const { return getStoredInt(store(), keys_.ads, 0); }
void ShopDiaAdsTimer_Ctrl::setAdscount(int value) { store().setInt(keys_.ads, value); }

void ShopDiaAdsTimer_Ctrl::onFirstActive() {
    refreshAdsText();
    startFullOnFirstRun();
    tracef("__________ShopDiaAds:{} {}", Keycount, Adscount());
}

void ShopDiaAdsTimer_Ctrl::onFrame() {
    // The casts keep the fraction: 2 of 5 views gives 0.4, where integer division would give 0.
    // With a limit of 0 the slider is left as it is.
    if (AdsMaxcount != 0) slider->setValue(float(Adscount()) / float(AdsMaxcount));
}

void ShopDiaAdsTimer_Ctrl::KeyUse() {
    if (Adscount() >= AdsMaxcount) {
        setShown(Warningbar, true);
        return;
    }
    if (Keycount <= 0) {
        refreshAdsText();
        setShown(Warningbar, true);
        return;
    }
    // the count and the views counted go in together
    store().batch([&] {
        Keycount -= 1;
        storeCount();
        setAdscount(Adscount() + 1);
    });
    refreshAdsText();
    RefilKey();
}

void ShopDiaAdsTimer_Ctrl::showFull() { setText(TimerText, " "); }

int ShopDiaAdsTimer_Ctrl::creditedCount(int, double elapsed) {
    traceLine("keyPlus");
    tracef("{}", elapsed);
    // The old count and the elapsed time do not matter: one credit gives the whole stock, however
    // long the absence.
    return Maxcount;
}

void ShopDiaAdsTimer_Ctrl::afterCredit() {
    // KeyUse tests the used views first, so a refilled count alone would still be refused.
    setAdscount(0);
    refreshAdsText();
}

void ShopDiaAdsTimer_Ctrl::showRemaining(double remainingSeconds) {
    setText(TimerText, countdownHoursMinutesSeconds(remainingSeconds));
}

void ShopDiaAdsTimer_Ctrl::onCountdownEnd() { traceLine("TimerStop"); }
void ShopDiaAdsTimer_Ctrl::onPeriodRestart() { traceLine("MiniTimerReset"); }

void ShopDiaAdsTimer_Ctrl::refreshAdsText() {
    setText(bar_0countText, std::to_string(Adscount()) + "/" + std::to_string(AdsMaxcount));
}

FH_COMPONENT(ShopDiaAdsTimer_Ctrl)

}  // namespace fh
