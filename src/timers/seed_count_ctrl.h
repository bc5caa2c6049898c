#pragma once
// The seed stock: one seed per new plant, refilled one per period, and its charge
// panel that fills the stock at once.
#include <functional>
#include <string>

#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "timers/counter_component.h"

namespace fh {

// Seeds after an absence of `elapsed` seconds with a period of `period` seconds: one
// per period up to four, five at five periods, then with a larger maximum one per
// period again up to nine, the maximum at ten. The caller caps at the maximum.
int seedCreditLadder(int count, double elapsed, int period, int maxcount);
// The stock after a credit: the ladder never takes seeds away (seven of ten stay seven
// after five periods), and the stock stops at the maximum.
int seedCredit(int count, double elapsed, int period, int maxcount);

class SeedCountCtrl : public CounterComponent {
public:
    static constexpr int kDefaultMaxcount = 5;
    static constexpr int kUpgradedMaxcount = 10;
    static constexpr int kFirstRunSeeds = 5;
    // Diamonds for each step of the maximum: 50 for the sixth seed, 250 for the tenth.
    static constexpr int kMaxcountStepPrice = 50;

    SeedCountCtrl();

    Ref<GameObject> TimerRoot;
    std::string Timerstr;
    double timercount = 0;
    Ref<Text> TimerText;
    Ref<Text> KeyText;
    Ref<GameObject> SeedChargePanel;
    Ref<Text> seedText;
    Ref<Text> FastdiaText;
    Ref<GameObject> FreeDiaBtn;

    static Ref<SeedCountCtrl> instance;

    // Stored maximum and the one free charge.
    int Maxcount() const;
    void setMaxcount(int value);
    int FreeDiaCheck() const;
    void setFreeDiaCheck(int value);

    void KeyUse();
    void TimerDirectComplete();
    void SeedChargePanel_Open();
    void SeedChargePanel_Close();
    void OnClickBtn_SeedChargeDia();
    void OnClickBtn_FreeDia();
    void OnClickBtn_SeedChargeComplete();
    // One step more of the maximum, up to ten, for diamonds; it fills the stock.
    void UpgradeMaxcount();
    int maxcountPrice() const;
    // A seed is on its way: the stock is below its maximum.
    bool waiting() const { return Keycount < Maxcount(); }
    // Until the running period pays its seed; 0 when none is on its way.
    double secondsToNextSeed() const;
    // The running period's seed now, together with what paid for it; a new period starts.
    void SkipWait(const std::function<void()>& payment);
    // The charge panel's two views: the offer, or the charged stock to confirm.
    void showChargedView();
    // Fills the stock together with what paid for it, and shows the charged view.
    void chargeFull(const std::function<void()>& payment);

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    int maxCount() const override { return Maxcount(); }

protected:
    void showFull() override;
    int creditedCount(int count, double elapsed) override;
    void showRemaining(double remainingSeconds) override;
    void onRefillStepBegin() override;
    void afterCredit() override;
    void onCountdownStarted() override;

private:
    void refreshKeyText();
    void showOfferView();
    std::string key = "Fernhollow";
    std::string name = "seedtimer";
};

}  // namespace fh
