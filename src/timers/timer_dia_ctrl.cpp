/*
 * Drives the panel that sells a skip of the running seed wait and a larger seed maximum.
 * SeedCountCtrl owns the stock and the wait; refresh reads them anew in each frame while the panel
 * is open, and a purchase goes back to it. shownPrice_ and shownTime_ remember what the skip texts
 * show, so these are written only on a change, and a shownPrice_ of -1, which price() does not
 * return, forces the next write.
 */
#include "timers/timer_dia_ctrl.h"

#include <algorithm>
#include <cmath>

#include "core/data_controller.h"
#include "platform/registry.h"
#include "platform/ui_show.h"
#include "shell/language_ctrl.h"
#include "timers/refill_counter.h"
#include "timers/seed_count_ctrl.h"

namespace fh {

int skipPrice(double secondsLeft) {
    // Written as a negation so that NaN also ends here and does not reach the conversion to int.
    if (!(secondsLeft > 0)) return 1;
    // 60 seconds cost 1 diamond, 61 seconds already 2.
    return std::max(1, int(std::ceil(secondsLeft / 60.0)));
}

void TimerDiaCtrl::fields(Fields& f) {
    f.required("FastdiaPanel", FastdiaPanel);
    f.required("diaText", diaText);
    f.field("OpenType", OpenType);
    f.required("TimeText", TimeText);
    f.required("UseBtn", UseBtn);
    f.required("FullMark", FullMark);
    f.required("MaxText", MaxText);
    f.required("MaxPriceText", MaxPriceText);
    f.required("MaxBtn", MaxBtn);
    f.required("MaxLock", MaxLock);
    f.operation("OnClickFastdiaPanel_Open", this, &TimerDiaCtrl::OnClickFastdiaPanel_Open);
    f.operation("OnClickTimerDiaUse", this, &TimerDiaCtrl::OnClickTimerDiaUse);
    f.operation("OnClickFastdiaPanel_no", this, &TimerDiaCtrl::OnClickFastdiaPanel_no);
    f.operation("OnClickMaxcountUp", this, &TimerDiaCtrl::OnClickMaxcountUp);
    f.operation("timerDiaCtrl_Reset", this, &TimerDiaCtrl::timerDiaCtrl_Reset);
}

void TimerDiaCtrl::onCreate() { instance = Ref<TimerDiaCtrl>(this); }

int TimerDiaCtrl::price() const {
    SeedCountCtrl* seeds = SeedCountCtrl::instance.get();
    // 0 marks that there is nothing to skip, since skipPrice itself gives at least 1.
    if (!seeds || !seeds->waiting()) return 0;
    return skipPrice(seeds->secondsToNextSeed());
}

void TimerDiaCtrl::OnClickFastdiaPanel_Open(std::string) {
    setShown(FastdiaPanel, true);
    shownPrice_ = -1;
    shownTime_.clear();
    refresh();
}

// The wait runs on while the panel is open: its time and price follow it.
void TimerDiaCtrl::onFrame() {
    if (FastdiaPanel && FastdiaPanel->activeInHierarchy()) refresh();
}

void TimerDiaCtrl::refresh() {
    SeedCountCtrl* seeds = SeedCountCtrl::instance.get();
    const bool korean = koreanLanguage();
    const bool waiting = seeds && seeds->waiting();
    dia = price();
    const std::string time = waiting ? countdownMinutesSeconds(seeds->secondsToNextSeed()) : "";
    if (dia != shownPrice_ || time != shownTime_) {
        shownPrice_ = dia;
        shownTime_ = time;
        setText(diaText, std::to_string(dia));
        setText(TimeText, waiting ? (korean ? "다음 씨앗까지 " : "Next seed in ") + time
                                  : (korean ? "씨앗이 가득 찼어요" : "Your seeds are full"));
        setShown(UseBtn, waiting);
        setShown(FullMark, !waiting);
    }
    if (!seeds) return;
    const int max = seeds->Maxcount();
    const bool top = max >= SeedCountCtrl::kUpgradedMaxcount;
    // A maximum of 5 reads "5 -> 6"; at 10 there is no further step and only "10" is shown.
    const std::string step = top ? std::to_string(max) : std::to_string(max) + " -> " + std::to_string(max + 1);
    setText(MaxText, (korean ? "씨앗 최대 " : "Seed maximum ") + step);
    setText(MaxPriceText, std::to_string(seeds->maxcountPrice()));
    setShown(MaxBtn, !top);
    setShown(MaxLock, top);
}

void TimerDiaCtrl::OnClickTimerDiaUse() {
    SeedCountCtrl* seeds = SeedCountCtrl::instance.get();
    // nothing to skip: the button is hidden then, and a stray press changes nothing
    if (!seeds || !seeds->waiting()) {
        refresh();
        return;
    }
    DataController& data = DataController::Instance();
    // The cost is taken once, before the skip, so the amount checked is the amount paid. Asking
    // price() again inside the payment could see another wait.
    const int cost = price();
    if (data.Dia() < cost) {
        showWarning(4);
        return;
    }
    seeds->SkipWait([&] { data.setDia(data.Dia() - cost); });
    setShown(FastdiaPanel, false);
}

void TimerDiaCtrl::OnClickMaxcountUp() {
    SeedCountCtrl* seeds = SeedCountCtrl::instance.get();
    if (!seeds) return;
    seeds->UpgradeMaxcount();
    // A larger maximum also fills the stock, which changes the wait, so the skip texts are written
    // anew.
    shownPrice_ = -1;
    if (FastdiaPanel && FastdiaPanel->activeInHierarchy()) refresh();
}

void TimerDiaCtrl::OnClickFastdiaPanel_no() { setShown(FastdiaPanel, false); }

void TimerDiaCtrl::timerDiaCtrl_Reset() {
    dia = 0;
    // The "0" below bypasses refresh, so the remembered price is dropped to make the next refresh
    // write the true one.
    shownPrice_ = -1;
    setText(diaText, "0");
}

FH_COMPONENT(TimerDiaCtrl)

}  // namespace fh
