/*
 * Keeps the stock of seeds: spends them, refills them with time, and sells full charges, a larger
 * maximum or a skipped wait. Each change writes the count, the period start and any payment in one
 * store batch, then RefilKey reads the stored count back and either shows the stock as full or
 * starts the countdown. The maximum lives in the store, not in a field, so it is read again at
 * each use. The credit for elapsed time is worked out by the two free functions at the top.
 */
#include "timers/seed_count_ctrl.h"

#include <algorithm>

#include "core/data_controller.h"
#include "core/prefs_values.h"
#include "grow/plants_auto_ctrl.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "shell/gm.h"
#include "shell/language_ctrl.h"
#include "platform/ui_show.h"

namespace fh {

// One seed for each of the first four periods, exactly 5 at the fifth, one more for each of the
// sixth to ninth, and the maximum at the tenth. With a period of 300, a maximum of 10 and 2 seeds,
// 2100 seconds make seven periods: 2 rises to 6, is set to 5, then rises to 7.
int seedCreditLadder(int count, double elapsed, int period, int maxcount) {
    // Multiplies as doubles, so a long period cannot overflow an int.
    auto periods = [&](int n) { return elapsed >= double(n) * double(period); };
    for (int n = 1; n <= 4; ++n)
        if (periods(n)) count += 1;
    if (periods(5)) count = 5;
    if (maxcount < 6) return count;
    for (int n = 6; n <= 9; ++n)
        if (periods(n)) count += 1;
    if (periods(10)) count = maxcount;
    return count;
}

// Bounds the ladder on both sides. With 8 seeds and a maximum of 10, five periods give 5 on the
// ladder, and the count stays 8; with 3 seeds and a maximum of 5, four periods give 7, cut to 5.
int seedCredit(int count, double elapsed, int period, int maxcount) {
    return std::min(std::max(count, seedCreditLadder(count, elapsed, period, maxcount)), maxcount);
}

Ref<SeedCountCtrl> SeedCountCtrl::instance;

SeedCountCtrl::SeedCountCtrl()
    : CounterComponent(RefillKeys::forSuffix(std::string("Fernhollow") + "seedtimer")) {
    MaxTime = 300;
}

void SeedCountCtrl::fields(Fields& f) {
    f.required("TimerRoot", TimerRoot);
    f.field("MaxTime", MaxTime);
    periodRule(f);
    f.required("TimerText", TimerText);
    f.required("KeyText", KeyText);
    f.required("SeedChargePanel", SeedChargePanel);
    f.required("seedText", seedText);
    f.required("FastdiaText", FastdiaText);
    f.required("FreeDiaBtn", FreeDiaBtn);
    f.operation("KeyUse", this, &SeedCountCtrl::KeyUse);
    f.operation("TimerDirectComplete", this, &SeedCountCtrl::TimerDirectComplete);
    f.operation("SeedChargePanel_Open", this, &SeedCountCtrl::SeedChargePanel_Open);
    f.operation("SeedChargePanel_Close", this, &SeedCountCtrl::SeedChargePanel_Close);
    f.operation("OnClickBtn_SeedChargeDia", this, &SeedCountCtrl::OnClickBtn_SeedChargeDia);
    f.operation("OnClickBtn_FreeDia", this, &SeedCountCtrl::OnClickBtn_FreeDia);
    f.operation("OnClickBtn_SeedChargeComplete", this, &SeedCountCtrl::OnClickBtn_SeedChargeComplete);
    f.operation("UpgradeMaxcount", this, &SeedCountCtrl::UpgradeMaxcount);
}

void SeedCountCtrl::onCreate() {
    CounterComponent::onCreate();
    instance = Ref<SeedCountCtrl>(this);
}

int SeedCountCtrl::Maxcount() const { return getStoredInt(store(), "Maxcount_" + key + name, kDefaultMaxcount); }
void SeedCountCtrl::setMaxcount(int value) { store().setInt("Maxcount_" + key + name, value); }
int SeedCountCtrl::FreeDiaCheck() const { return getStoredInt(store(), "FreeDiaCheck_" + key + name, 0); }
void SeedCountCtrl::setFreeDiaCheck(int value) { store().setInt("FreeDiaCheck_" + key + name, value); }

void SeedCountCtrl::onFirstActive() {
    if (loadStoredCount()) {
        if (Keycount < Maxcount()) setShown(TimerRoot, true);
        refreshKeyText();
        RefilKey();
        return;
    }
    Keycount = kFirstRunSeeds;
    // The count must be stored before RefilKey, which reloads it from the store and would take a
    // missing one as 0.
    storeCount();
    refreshKeyText();
    DayCheck();
    RefilKey();
    // Comes after RefilKey, because a countdown started there shows TimerRoot.
    setShown(TimerRoot, false);
}

void SeedCountCtrl::KeyUse() {
    if (Keycount <= 0) {
        SeedChargePanel_Open();
        if (PlantsAutoCtrl* autoGrow = PlantsAutoCtrl::instance.get()) autoGrow->OnClickBtn_AutoStart();
        showWarning(0);
        return;
    }
    // The full-stock test has to precede the decrement. Below the maximum the running period is
    // kept, so spending more seeds does not delay the next one.
    store().batch([&] {
        if (Keycount == Maxcount()) DayCheck();  // the first seed from a full stock starts a period
        Keycount -= 1;
        storeCount();
    });
    refreshKeyText();
    RefilKey();
}

// Adding a whole maximum to a count of zero or more always reaches the cap, so this fills the
// stock whatever was left. chargeFull and UpgradeMaxcount call it inside their own batch, so
// batches must nest.
void SeedCountCtrl::TimerDirectComplete() {
    store().batch([&] {
        Keycount += Maxcount();
        DayCheck();
        if (Keycount >= Maxcount()) {
            Keycount = Maxcount();
            showFull();
            refreshKeyText();
        }
        storeCount();
    });
    // Inside a caller's batch this reads the count just written, so the store has to return writes
    // of a batch that is still open.
    RefilKey();
}

void SeedCountCtrl::SeedChargePanel_Open() {
    setText(seedText, std::to_string(Maxcount()));
    setText(FastdiaText, std::to_string(Maxcount()));
    setShown(SeedChargePanel, true);
    showOfferView();
    // The free charge exists once per install.
    setShown(FreeDiaBtn, FreeDiaCheck() == 0);
}

void SeedCountCtrl::SeedChargePanel_Close() { setShown(SeedChargePanel, false); }

void SeedCountCtrl::OnClickBtn_SeedChargeDia() {
    DataController& data = DataController::Instance();
    // One diamond per seed of the maximum, however many seeds are still in stock.
    int price = Maxcount();
    if (data.Dia() < price) {
        showWarning(4);
        GM::Instance().ShopPanel_Open();
        return;
    }
    chargeFull([&] { data.setDia(data.Dia() - price); });
}

void SeedCountCtrl::OnClickBtn_FreeDia() {
    setShown(SeedChargePanel, true);
    chargeFull([&] { setFreeDiaCheck(1); });
    setShown(FreeDiaBtn, false);
}

void SeedCountCtrl::chargeFull(const std::function<void()>& payment) {
    // The seeds come with their payment, in one transaction: "Complete" only closes the
    // panel, so closing the game before it loses nothing that was paid.
    store().batch([&] {
        payment();
        TimerDirectComplete();
    });
    showChargedView();
}

void SeedCountCtrl::OnClickBtn_SeedChargeComplete() { setShown(SeedChargePanel, false); }

// One step price at the default maximum, two at one above it, and so on; the lower bound of 1
// keeps a smaller stored maximum from making the price zero or negative.
int SeedCountCtrl::maxcountPrice() const {
    return kMaxcountStepPrice * std::max(1, Maxcount() - (kDefaultMaxcount - 1));
}

void SeedCountCtrl::UpgradeMaxcount() {
    if (Maxcount() >= kUpgradedMaxcount) return;
    DataController& data = DataController::Instance();
    // Taken before the maximum changes, since maxcountPrice reads the stored maximum and would
    // give the next step's price afterwards.
    const int price = maxcountPrice();
    if (data.Dia() < price) {
        showWarning(4);
        GM::Instance().ShopPanel_Open();
        return;
    }
    // the diamonds, the larger stock and its seeds go in together
    store().batch([&] {
        data.setDia(data.Dia() - price);
        // Raised before the fill, so that going from 5 to 6 also fills the stock to 6.
        setMaxcount(Maxcount() + 1);
        TimerDirectComplete();
    });
    refreshKeyText();
    setText(seedText, std::to_string(Maxcount()));
    setText(FastdiaText, std::to_string(Maxcount()));
    setShown(SeedChargePanel, false);
}

// The clamp covers both clock directions. With a period of 300, a start 100 seconds ago leaves
// 200; a clock 50 seconds before the start would give 350 and returns 300; an overdue seed returns
// 0.
double SeedCountCtrl::secondsToNextSeed() const {
    if (!waiting()) return 0;
    const double left = double(MaxTime) - (now() - startTime);
    return std::clamp(left, 0.0, double(MaxTime));
}

// Without a wait the payment is not run, so nothing is charged. The payment returns no result, so
// the caller must check beforehand that it can be met.
void SeedCountCtrl::SkipWait(const std::function<void()>& payment) {
    if (!waiting()) return;
    store().batch([&] {
        payment();
        Keycount += 1;
        // The following seed gets a whole new period; time already waited is not carried over.
        DayCheck();
        if (Keycount >= Maxcount()) {
            Keycount = Maxcount();
            showFull();
        }
        storeCount();
    });
    refreshKeyText();
    RefilKey();
}

void SeedCountCtrl::showOfferView() {
    if (SeedChargePanel->childCount() < 2) return;
    setShown(SeedChargePanel->child(0), true);
    setShown(SeedChargePanel->child(1), false);
}

void SeedCountCtrl::showChargedView() {
    if (SeedChargePanel->childCount() < 2) return;
    setShown(SeedChargePanel->child(0), false);
    setShown(SeedChargePanel->child(1), true);
}

void SeedCountCtrl::showFull() {
    Timerstr = "Complete";
    setText(TimerText, Timerstr);
    setShown(TimerRoot, false);
}

// RefilKey credits at most once per call, so all elapsed periods are counted here. After 700
// seconds with a period of 300, an empty stock gains 2 seeds and the other 100 seconds are
// dropped.
int SeedCountCtrl::creditedCount(int count, double elapsed) {
    return seedCredit(count, elapsed, MaxTime, Maxcount());
}

void SeedCountCtrl::showRemaining(double remainingSeconds) {
    timercount = remainingSeconds;
    Timerstr = countdownMinutesSeconds(remainingSeconds);
    setText(TimerText, Timerstr);
}

void SeedCountCtrl::onRefillStepBegin() { refreshKeyText(); }
void SeedCountCtrl::afterCredit() { refreshKeyText(); }
void SeedCountCtrl::onCountdownStarted() { setShown(TimerRoot, true); }

void SeedCountCtrl::refreshKeyText() {
    setText(KeyText, std::to_string(Keycount) + "/" + std::to_string(Maxcount()));
}

FH_COMPONENT(SeedCountCtrl)

}  // namespace fh
