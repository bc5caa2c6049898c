/*
 * Spends, refills and shows the keys that pay for roulette spins, and limits the spins made
 * between two refills. KeyUse checks the wheel, the spin limit and the stored key count in that
 * order, then spends a key and draws the prize in one store batch. It ends in the inherited
 * RefilKey, which credits a key when one is due and starts the countdown while the count is below
 * the maximum. That step reports back through the hooks further down, which update the timer text,
 * the bar and the glow.
 */
#include "timers/roule_timer_ctrl.h"

#include "core/prefs_values.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "shell/gm.h"
#include "shell/language_ctrl.h"
#include "platform/ui_show.h"
#include "quests/main_quest_ctrl.h"

namespace fh {

namespace {

// Takes a pointer to member so that callers name a text without touching the instance, which may
// not exist yet. The fallback is static because the function returns a reference, and a local
// string would be gone by then.
const std::string& languageText(std::string Language_Ctrl::*text) {
    static const std::string none;
    return Language_Ctrl::instance ? (*Language_Ctrl::instance).*text : none;
}

}  // namespace

// The suffix is part of the stored names, giving for instance "KEY_COUNTFernhollow"; changing it
// would make saved keys and spins read as none. This MaxTime is replaced by the scene's required
// value.
RouleTimer_Ctrl::RouleTimer_Ctrl() : CounterComponent(RefillKeys::forSuffix("Fernhollow")) { MaxTime = 86400; }

void RouleTimer_Ctrl::fields(Fields& f) {
    f.field("KeyText", KeyText);
    f.required("bar_0Text", bar_0Text);
    f.required("bar_0countText", bar_0countText);
    f.required("bar_1Text", bar_1Text);
    f.required("bar_2Text", bar_2Text);
    f.required("TimerText", TimerText);
    // RefilKey tests this value, while the shown countdown runs from kDisplayPeriod; with 86400 in
    // both, a key falls due as the display reaches zero.
    f.required("MaxTime", MaxTime);
    periodRule(f);
    f.required("Maxcount", Maxcount);
    f.required("AdsMaxcount", AdsMaxcount);
    f.required("AdsRoulePanel", AdsRoulePanel);
    f.required("RouleWindow", RouleWindow);
    f.required("Timerbar", Timerbar);
    f.required("ButtonGlow", ButtonGlow);
    f.field("RouletteBtn", RouletteBtn);
    f.required("dailyBonusController", dailyBonusController);
    f.field("adMobManager", adMobManager);
    f.operation("KeyUse", this, &RouleTimer_Ctrl::KeyUse);
    f.operation("RouleWindowOn", this, &RouleTimer_Ctrl::RouleWindowOn);
    f.operation("RouleWindowOff", this, &RouleTimer_Ctrl::RouleWindowOff);
    f.operation("AdsVideoing", this, &RouleTimer_Ctrl::AdsVideoing);
    f.operation("RewardVideo_Key", this, &RouleTimer_Ctrl::RewardVideo_Key);
    f.operation("AdsRoulePanel_Off", this, &RouleTimer_Ctrl::AdsRoulePanel_Off);
    // the counter's own steps, offered to the roulette's controls
    void (RouleTimer_Ctrl::*refill)() = &RouleTimer_Ctrl::RefilKey;
    // An inherited method's address has its base class in its type; the typed variable converts it
    // to this class, matching the object passed with it.
    void (RouleTimer_Ctrl::*restart)() = &RouleTimer_Ctrl::DayCheck;
    f.operation("RefilKey", this, refill);
    f.operation("DayCheck", this, restart);
}

void RouleTimer_Ctrl::onCreate() {
    CounterComponent::onCreate();
}

int RouleTimer_Ctrl::Adscount() const { return getStoredInt(store(), keys_.ads, 0); }
void RouleTimer_Ctrl::setAdscount(int value) { store().setInt(keys_.ads, value); }

void RouleTimer_Ctrl::onFirstActive() {
    refreshCountText();
    // Must come before the prize check: starting a countdown hides ButtonGlow, which would put out
    // the glow of a waiting prize.
    startFullOnFirstRun();
    // a prize an earlier run left on the wheel: the button glows until it is taken
    if (dailyBonusController && dailyBonusController->restorePrize()) setShown(ButtonGlow, true);
}

void RouleTimer_Ctrl::KeyUse() {
    // A turning wheel, or a prize still waiting for its button, takes no key: its spin
    // would not start, or would replace the prize.
    if (dailyBonusController && (dailyBonusController->spinning() || dailyBonusController->pendingPrize() > 0)) return;
    // Tested before the keys, so a player out of both sees the limit, not the ad offer. With a
    // limit of 10, the tenth spin passes at 9 and stores 10.
    if (Adscount() >= AdsMaxcount) {
        showAdsPanelPart(2);
        setText(bar_2Text, languageText(&Language_Ctrl::bar_1Str));
        return;
    }
    Keycount = getStoredInt(store(), keys_.count, 0);
    if (Keycount < 1) {
        showAdsPanelPart(0);
        refreshCountText();
        setText(bar_0Text, languageText(&Language_Ctrl::bar_0Str));
        return;
    }
    // the key spent, the spin counted and the prize it wins go in together, so a game
    // ended mid-spin keeps the prize it paid for
    store().batch([&] {
        Keycount -= 1;
        storeCount();
        setAdscount(Adscount() + 1);
        if (dailyBonusController) dailyBonusController->ChoiceRandom();
    });
    refreshCountText();
    RefilKey();
    if (dailyBonusController) dailyBonusController->ButtonOff();
    countQuestAction(QuestAction::Roulette);
}

void RouleTimer_Ctrl::RouleWindowOn() {
    setShown(RouleWindow, true);
    setShown(ButtonGlow, false);
    // the diamond beside a prize still waiting stays
    if (dailyBonusController && dailyBonusController->pendingPrize() <= 0)
        setShown(dailyBonusController->DiaIcon, false);
}

void RouleTimer_Ctrl::RouleWindowOff() { setShown(RouleWindow, false); }

void RouleTimer_Ctrl::AdsVideoing() {
    setShown(AdsRoulePanel, true);
    if (AdsRoulePanel && AdsRoulePanel->childCount() > 1) {
        AdsRoulePanel->child(0)->setActive(false);
        AdsRoulePanel->child(1)->setActive(true);
    }
    setText(bar_1Text, languageText(&Language_Ctrl::bar_2Str));
}

// Stores the full count first, because KeyUse reads it back from the store: with a maximum of 3, a
// spin that goes ahead spends one and leaves 2. The panel is hidden before the call since KeyUse
// may open it again for the spin limit.
void RouleTimer_Ctrl::RewardVideo_Key() {
    Keycount = Maxcount;
    storeCount();
    setText(TimerText, "Full");
    setShown(Timerbar, false);
    setShown(ButtonGlow, true);
    setShown(AdsRoulePanel, false);
    KeyUse();
}

void RouleTimer_Ctrl::AdsRoulePanel_Off() { setShown(AdsRoulePanel, false); }

void RouleTimer_Ctrl::showFull() {
    setText(TimerText, "Full");
    setShown(Timerbar, false);
    if (GM::Instance().TutoCheck() == 1) setShown(ButtonGlow, true);
}

int RouleTimer_Ctrl::creditedCount(int count, double elapsed) {
    traceLine("keyPlus");
    tracef("{}", elapsed);
    return count + 1;  // one key, however many periods went by
}

// The spin count returns to zero only here, together with a credited key.
void RouleTimer_Ctrl::afterCredit() {
    setAdscount(0);
    refreshCountText();
}

void RouleTimer_Ctrl::showRemaining(double remainingSeconds) {
    setText(TimerText, countdownHoursMinutesSeconds(remainingSeconds));
}

// Runs on each refill step that ends below the maximum, even when the countdown task is already
// running.
void RouleTimer_Ctrl::onCountdownStarted() {
    setShown(Timerbar, true);
    setShown(ButtonGlow, false);
}

void RouleTimer_Ctrl::onCountdownEnd() { traceLine("TimerStop"); }
void RouleTimer_Ctrl::onPeriodRestart() { traceLine("TimerReset"); }

// shownKeys_ starts at -1, so the first frame writes the text even for a count of 0.
void RouleTimer_Ctrl::onFrame() {
    if (!KeyText || Keycount == shownKeys_) return;
    shownKeys_ = Keycount;
    setText(KeyText, std::to_string(Keycount) + "/" + std::to_string(Maxcount));
}

void RouleTimer_Ctrl::refreshCountText() {
    setText(bar_0countText, languageText(&Language_Ctrl::bar_0countStr) + std::to_string(Adscount()) + "/" +
                                std::to_string(AdsMaxcount));
}

void RouleTimer_Ctrl::showAdsPanelPart(int shown) {
    setShown(AdsRoulePanel, true);
    if (!AdsRoulePanel) return;
    for (int i = 0; i < 3 && i < AdsRoulePanel->childCount(); ++i) AdsRoulePanel->child(i)->setActive(i == shown);
}

FH_COMPONENT(RouleTimer_Ctrl)

}  // namespace fh
