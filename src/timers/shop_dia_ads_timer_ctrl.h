/*
 * Declares a refill counter with two limits, a count that falls with each view and a number of
 * views that rises to AdsMaxcount. The refill hooks are protected, so outside code works through
 * KeyUse and the view accessors.
 */
#pragma once
// The shop's free diamonds: AdsMaxcount ad views a day while the count lasts.
#include <string>

#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "timers/counter_component.h"

namespace fh {

class ShopDiaAdsTimer_Ctrl : public CounterComponent {
public:
    static constexpr double kDisplayPeriod = 86400;  // the countdown always shows one day

    ShopDiaAdsTimer_Ctrl();

    // Suffix of the stored names. Two components with the same KeyName would share one count,
    // start time and number of views.
    std::string KeyName = "ShopDiaAds";
    int Maxcount = 5;
    int AdsMaxcount = 5;
    Ref<Text> TimerText;
    Ref<Text> bar_0countText;
    Ref<Slider> slider;
    Ref<GameObject> Warningbar;

    // Points to the component whose onCreate ran last.
    static Ref<ShopDiaAdsTimer_Ctrl> instance;

    // Views used in the current period, kept only in the store; a credit sets them to 0.
    int Adscount() const;
    void setAdscount(int value);

    void KeyUse();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    void onFrame() override;
    int maxCount() const override { return Maxcount; }

protected:
    void showFull() override;
    int creditedCount(int count, double elapsed) override;
    void afterCredit() override;
    void showRemaining(double remainingSeconds) override;
    double displayPeriod() const override { return kDisplayPeriod; }
    void onCountdownEnd() override;
    void onPeriodRestart() override;

private:
    void refreshAdsText();
};

}  // namespace fh
