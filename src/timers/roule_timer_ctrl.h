#pragma once
// The roulette's keys: a refill counter whose countdown shows the time to the next
// day, and a count of the spins made in that day, which has a limit of its own. Also the
// roulette window and its ad panel.
#include <string>

#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "timers/counter_component.h"
#include "timers/daily_bonus_controller.h"

namespace fh {

class RouleTimer_Ctrl : public CounterComponent {
public:
    static constexpr double kDisplayPeriod = 86400;  // the countdown always shows one day

    RouleTimer_Ctrl();

    Ref<Text> KeyText;
    Ref<Text> bar_0Text, bar_0countText, bar_1Text, bar_2Text;
    Ref<Text> TimerText;
    int Maxcount = 3;
    int AdsMaxcount = 10;  // spins a period
    Ref<GameObject> AdsRoulePanel;  // children: the ad offer, the ad running, the spins used up
    Ref<GameObject> RouleWindow;
    Ref<GameObject> Timerbar;
    Ref<GameObject> ButtonGlow;
    Ref<GameObject> RouletteBtn;
    Ref<DailyBonusController> dailyBonusController;
    Ref<GameObject> adMobManager;

    // Spins made in the current period, read from and written to the store.
    int Adscount() const;
    void setAdscount(int value);

    void KeyUse();
    void RouleWindowOn();
    void RouleWindowOff();
    void AdsVideoing();
    void RewardVideo_Key();
    void AdsRoulePanel_Off();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    // The keys left, beside the roulette's button, follow every change of the count.
    void onFrame() override;
    int maxCount() const override { return Maxcount; }

protected:
    void showFull() override;
    int creditedCount(int count, double elapsed) override;
    void afterCredit() override;
    void showRemaining(double remainingSeconds) override;
    double displayPeriod() const override { return kDisplayPeriod; }
    void onCountdownStarted() override;
    void onCountdownEnd() override;
    void onPeriodRestart() override;

private:
    int shownKeys_ = -1;
    void refreshCountText();
    // Shows the ad panel with only its child `shown` (0, 1 or 2).
    void showAdsPanelPart(int shown);
};

}  // namespace fh
