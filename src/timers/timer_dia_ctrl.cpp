/*
 * Shows a diamond price in a panel and takes it from the balance when the player accepts. Opening
 * draws the current price, accepting checks the balance and closes the panel, and refusing only
 * closes it.
 */
#include "timers/timer_dia_ctrl.h"

#include "core/data_controller.h"
#include "platform/registry.h"
#include "shell/language_ctrl.h"
#include "platform/ui_show.h"

namespace fh {

void TimerDiaCtrl::fields(Fields& f) {
    f.required("FastdiaPanel", FastdiaPanel);
    f.required("diaText", diaText);
    f.field("OpenType", OpenType);
    f.operation("OnClickFastdiaPanel_Open", this, &TimerDiaCtrl::OnClickFastdiaPanel_Open);
    f.operation("OnClickTimerDiaUse", this, &TimerDiaCtrl::OnClickTimerDiaUse);
    f.operation("OnClickFastdiaPanel_no", this, &TimerDiaCtrl::OnClickFastdiaPanel_no);
    f.operation("timerDiaCtrl_Reset", this, &TimerDiaCtrl::timerDiaCtrl_Reset);
}

void TimerDiaCtrl::onCreate() { instance = Ref<TimerDiaCtrl>(this); }

// The string argument is part of the operation's signature but is not used.
void TimerDiaCtrl::OnClickFastdiaPanel_Open(std::string) {
    setShown(FastdiaPanel, true);
    setText(diaText, std::to_string(dia));
}

void TimerDiaCtrl::OnClickTimerDiaUse() {
    DataController& data = DataController::Instance();
    if (data.Dia() < dia) {
        showWarning(4);
        return;
    }
    // An empty balance gets past the check above only when the price is not above 0; then nothing
    // is written and the panel stays open.
    if (data.Dia() == 0) return;
    data.setDia(data.Dia() - dia);
    setShown(FastdiaPanel, false);
}

void TimerDiaCtrl::OnClickFastdiaPanel_no() { setShown(FastdiaPanel, false); }

// Price and label are cleared together so that they agree.
void TimerDiaCtrl::timerDiaCtrl_Reset() {
    dia = 0;
    setText(diaText, "0");
}

FH_COMPONENT(TimerDiaCtrl)

}  // namespace fh
