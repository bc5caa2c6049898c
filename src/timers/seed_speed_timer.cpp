/*
 * Sells a timed speed boost and draws its countdown. OnClickBtn takes the diamonds and sets
 * canSlider; from then on onFrame passes each frame's time to advance, which updates the bar,
 * label and button until the time runs out and clears the flag.
 */
#include "timers/seed_speed_timer.h"

#include "core/data_controller.h"
#include "core/number_text.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "shell/language_ctrl.h"
#include "platform/ui_show.h"
#include "timers/fill_curve.h"
#include "quests/main_quest_ctrl.h"

namespace fh {

SeedSpeedTimer::SeedSpeedTimer() : maxtime(kBoostSeconds) {}

void SeedSpeedTimer::fields(Fields& f) {
    f.required("itemSlider", itemSlider);
    f.field("canSlider", canSlider);
    f.required("BtnTextobj", BtnTextobj);
    f.required("RadialBG", RadialBG);
    f.required("Speedbarx2", Speedbarx2);
    f.required("Boutton", Boutton);
    f.required("TimerText", TimerText);
    f.required("price", price);
    f.required("priceText", priceText);
    f.operation("OnClickBtn", this, &SeedSpeedTimer::OnClickBtn);
}

void SeedSpeedTimer::onCreate() {
    instance = Ref<SeedSpeedTimer>(this);
}

void SeedSpeedTimer::onFirstActive() {
    updateTime = kBoostSeconds;
    maxtime = kBoostSeconds;
    setText(priceText, std::to_string(price));
}

void SeedSpeedTimer::OnClickBtn() {
    DataController& data = DataController::Instance();
    // Too few diamonds end the press before anything is taken or started.
    if (data.Dia() < price) {
        showWarning(3);
        return;
    }
    data.setDia(data.Dia() - price);
    canSlider = true;
    countQuestAction(QuestAction::SpeedBoost);
}

void SeedSpeedTimer::onFrame() {
    if (canSlider) advance(float(deltaTime()));
}

void SeedSpeedTimer::advance(float dt) {
    updateTime -= dt;
    // The bar gets the share of time left: 4 of 10 seconds pass 0.4 to barFill.
    itemSlider->fillAmount = barFill(updateTime / maxtime);
    // Zero still counts as running; the boost ends on the first frame that goes below it.
    if (updateTime >= 0) {
        setShown(BtnTextobj, false);
        setShown(RadialBG, true);
        setShown(Speedbarx2, true);
        // Keeps a second boost from being bought while this one runs.
        Boutton->interactable = false;
        setText(TimerText, formatN(updateTime, 0));
        return;
    }
    setShown(BtnTextobj, true);
    setShown(RadialBG, false);
    setShown(Speedbarx2, false);
    Boutton->interactable = true;
    canSlider = false;
    // The full time is put back here because OnClickBtn does not set it.
    updateTime = maxtime;
}

FH_COMPONENT(SeedSpeedTimer)

}  // namespace fh
