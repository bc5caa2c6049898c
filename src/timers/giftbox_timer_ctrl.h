#pragma once
// The gift box: one box per period; the gift box front takes it when its wait is over.
#include <string>

#include "platform/fields.h"
#include "platform/ref.h"
#include "timers/counter_component.h"

namespace fh {

class GiftboxTimer_Ctrl : public CounterComponent {
public:
    GiftboxTimer_Ctrl();

    int Maxcount = 1;
    std::string Timer;  // the countdown text; no widget shows it
    Ref<GameObject> giftbox;

    static Ref<GiftboxTimer_Ctrl> instance;

    void KeyUse();
    void RewardVideo_Key();
    void All_AdsCountCheck();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    int maxCount() const override { return Maxcount; }

protected:
    void showFull() override;
    int creditedCount(int count, double elapsed) override;
    void showRemaining(double remainingSeconds) override;
    void onCountdownStarted() override;
    void onCountdownEnd() override;
    void onPeriodRestart() override;
};

}  // namespace fh
