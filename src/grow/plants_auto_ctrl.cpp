#include "grow/plants_auto_ctrl.h"

#include <algorithm>

#include "core/data_controller.h"
#include "grow/energybar_ctrl.h"
#include "grow/plants_grow_ctrl.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui_show.h"
#include "quests/main_quest_ctrl.h"

namespace fh {

FH_COMPONENT(PlantsAutoCtrl)

void PlantsAutoCtrl::fields(Fields& f) {
    f.required("AutoStartBtn", AutoStartBtn);
    f.required("AutoStopBtn", AutoStopBtn);
    f.operation("OnClickBtn_AutoStop", this, &PlantsAutoCtrl::OnClickBtn_AutoStop);
    f.operation("OnClickBtn_AutoStart", this, &PlantsAutoCtrl::OnClickBtn_AutoStart);
    f.operation("Start_LoopMethod", this, &PlantsAutoCtrl::Start_LoopMethod);
    f.operation("Stop_LoopMethod", this, &PlantsAutoCtrl::Stop_LoopMethod);
}

// Auto-grow is off after every start, whatever it was before.
void PlantsAutoCtrl::onCreate() { instance = Ref<PlantsAutoCtrl>(this); }

void PlantsAutoCtrl::OnClickBtn_AutoStop() {
    Autobool = true;
    setShown(AutoStartBtn, false);
    setShown(AutoStopBtn, true);
    // one loop at a time, even when switched on twice
    Stop_LoopMethod();
    Start_LoopMethod();
    countQuestAction(QuestAction::AutoOn);
    autoTap();
}

void PlantsAutoCtrl::OnClickBtn_AutoStart() {
    Autobool = false;
    setShown(AutoStartBtn, true);
    setShown(AutoStopBtn, false);
    Stop_LoopMethod();
}

void PlantsAutoCtrl::Start_LoopMethod() { loop_ = startTask(AutoLoop()); }

void PlantsAutoCtrl::Stop_LoopMethod() { stopTask(loop_); }

Task PlantsAutoCtrl::AutoLoop() {
    // the wait is read once: a faster auto speed applies from the next loop
    const double wait = DataController::Instance().AutoSpeed();
    // Each tap is due a wait after the last one was due, not after the frame that ran it:
    // frames come in steps of a sixtieth, and a speed between two steps still counts.
    double due = gameTime() + wait;
    while (Autobool) {
        co_await waitSeconds(std::max(0.0, due - gameTime()));
        if (!Autobool) co_return;
        due += wait;
        // after a stall, no burst of taps to catch up
        if (due < gameTime()) due = gameTime() + wait;
        autoTap();
    }
}

void PlantsAutoCtrl::autoTap() {
    // Automatic taps run on energy; without it auto-grow stops and the bar glows.
    EnergybarCtrl* energy = EnergybarCtrl::instance.get();
    if (energy && !energy->EnergyUse_Auto(kEnergyPerTap)) {
        OnClickBtn_AutoStart();
        return;
    }
    if (PlantsGrowCtrl* pot = PlantsGrowCtrl::instance.get()) pot->OnClickBtn_Tap(1);
}

}  // namespace fh
