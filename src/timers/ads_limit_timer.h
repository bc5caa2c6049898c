#pragma once
// The limit of rewarded seed ads: at most Maxcount views per period.
#include <string>

#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "platform/ui_show.h"
#include "timers/counter_component.h"

namespace fh {

class AdsLimitTimer : public CounterComponent {
public:
    // Its own keys: the roulette keeps "KEY_COUNT", "ADS_COUNT" and "KEYTimer" with the
    // bare product word, and sharing them would mix up both counts.
    static constexpr const char* kInstanceWord = "adslimit";
    static constexpr int kRefillCount = 10;

    AdsLimitTimer();

    int Maxcount = 10;
    std::string Timerstr;
    double timercount = 0;
    Ref<Text> TimerText;
    Ref<Text> AdsCountText;
    Ref<GameObject> Timerbar;

    static Ref<AdsLimitTimer> instance;

    int Adscount() const;
    void setAdscount(int value);

    void KeyUse();
    // Whether a seed ad may be watched now: KeyUse would count it.
    bool hasView() const { return Adscount() < Maxcount && Keycount > 0; }
    // With no view left the button shows the countdown to the next views.
    void showLimit() { setShown(Timerbar, true); }

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    int maxCount() const override { return Maxcount; }

protected:
    void showFull() override;
    int creditedCount(int count, double elapsed) override;
    void showRemaining(double remainingSeconds) override;
    void onCountdownEnd() override;
    void onRefillStepEnd() override;

private:
    void refreshAdsText();
};

}  // namespace fh
