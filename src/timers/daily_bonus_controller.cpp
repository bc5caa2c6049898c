/*
 * Turns the wheel to a slice that is drawn before it moves, then holds the prize until its button
 * is pressed. ChoiceRandom draws the slice, stores its prize and starts RotateWheel; stopWheel
 * ends the turn, whether it ran out or the object was hidden, and RouletteReward shows the amount.
 * RouletteReward_Ok pays the prize and clears it. The store keeps the prize as well as
 * RouletteDia, so restorePrize can bring it back in a later run.
 */
#include "timers/daily_bonus_controller.h"

#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/ui_show.h"
#include "shell/coins_manager.h"

namespace fh {

namespace {

struct Prize {
    float angle;
    int dia;
};
// Where each prize sits on the wheel.
constexpr Prize kPrizes[] = {{0, 50}, {60, 2}, {120, 3}, {180, 5}, {240, 7}, {300, 10}};

// The prize of the slice at `angle`; 0 for an angle of no prize.
int prizeAt(float angle) {
    // The comparison is exact, which suits a table of whole degrees: 180 gives 5, while 181 gives
    // 0, the value restorePrize takes as no prize. The Angle of a BonusItem has to equal a table
    // entry to win anything.
    for (const Prize& prize : kPrizes)
        if (prize.angle == angle) return prize.dia;
    return 0;
}

void setInteractable(const Ref<GameObject>& obj, bool on) {
    if (!obj) return;
    if (auto* button = obj->getComponent<Button>()) button->interactable = on;
}

}  // namespace

void DailyBonusController::fields(Fields& f) {
    f.required("BonusItems", BonusItems);
    f.required("Arrow", Arrow);
    f.required("SpineSound", SpineSound);
    f.required("ChoiceEndedSound", ChoiceEndedSound);
    f.required("Pointer", Pointer);
    f.required("RouleRewardButton", RouleRewardButton);
    f.required("SpineButton", SpineButton);
    f.required("BackButton", BackButton);
    f.required("RouleRewardText", RouleRewardText);
    f.required("DiaIcon", DiaIcon);
    f.operation("ChoiceRandom", this, &DailyBonusController::ChoiceRandom);
    f.operation("ButtonOff", this, &DailyBonusController::ButtonOff);
    f.operation("RouletteReward_Ok", this, &DailyBonusController::RouletteReward_Ok);
    f.operation("EndRandomChoice", this, &DailyBonusController::EndRandomChoice);
}

void DailyBonusController::onFirstActive() { restorePrize(); }

int DailyBonusController::storedPrize() { return getStoredInt(kPrizeKey, 0); }

bool DailyBonusController::restorePrize() {
    // A wheel that is turning or already shows a prize is left alone, so a second call cannot
    // overwrite either.
    if (Buttonbool || RouletteDia > 0) return RouletteDia > 0;
    const int prize = storedPrize();
    if (prize <= 0) return false;
    // the wheel stands where that spin stopped it
    for (const Prize& p : kPrizes)
        if (p.dia == prize) {
            TestFloat = p.angle;
            // A spin starts at 0 and ends at 720 less the angle, so a stored 5 finds 180 and puts
            // the wheel at 540.
            if (Arrow) Arrow->transform.localRotation = 720.f - p.angle;
        }
    setShown(Pointer, true);
    setShown(RouleRewardButton, true);
    setShown(DiaIcon, true);
    setText(RouleRewardText, "+" + std::to_string(prize));
    RouletteDia = prize;
    // Spin and back stay off until RouletteReward_Ok turns them on again, so the waiting prize has
    // to be taken first.
    ButtonOff();
    logf("roulette: the prize of an earlier spin, {}, waits for its button", prize);
    return true;
}

void DailyBonusController::onDeactivate() {
    // A wheel hidden while it turns stops where it was headed, so its prize and buttons
    // are not left waiting for a turn that will never end.
    if (Buttonbool) stopWheel(spinTarget_ - spinCurrent_, false);
}

void DailyBonusController::ChoiceRandom() {
    if (Buttonbool) return;
    if (BonusItems.empty()) return;
    if (Arrow) Arrow->transform.localRotation = 0;
    setShown(Pointer, false);
    Buttonbool = true;
    const int d = ProbabilityController::ChoiceRandom(BonusItems);
    const float current = Arrow ? Arrow->transform.localRotation : 0.f;
    const float angle = BonusItems[static_cast<std::size_t>(d)].Angle;
    // The rotation was just set to 0, so for the table's angles the target runs from 420 (angle
    // 300) to 720 (angle 0).
    const float target = current + 720.f - angle;
    TestFloat = angle;
    // joins the batch of the spent key, when a key paid for the spin
    prefs().setInt(kPrizeKey, prizeAt(angle));
    startTask(RotateWheel(current, target, kTurnSpeed));
}

Task DailyBonusController::RotateWheel(float current, float target, float speed) {
    spinCurrent_ = current;
    spinTarget_ = target;
    // Whole-number division: 6 slices give 60 degrees, 7 give 51. ChoiceRandom returns early on an
    // empty list, which keeps the divisor above zero.
    const float slice = static_cast<float>(360 / static_cast<int>(BonusItems.size()));
    float tickAngle = current + slice;
    while (true) {
        // The step shrinks with the way left, and speed keeps it from fading to nothing. With 660
        // degrees to go, speed 10 and a frame of 0.02 s it is 13.4 degrees. The first step that
        // would pass the target is replaced by the exact rest, so the wheel never overshoots.
        const float step = ((target - current) + speed) * static_cast<float>(deltaTime());
        if (current + step > target) {
            stopWheel(target - current, true);
            co_return;
        }
        current += step;
        spinCurrent_ = current;
        if (current >= tickAngle) {
            if (!SpineSound.empty()) audio().playEffect(SpineSound);
            tickAngle = current + slice;
        }
        if (Arrow) Arrow->transform.localRotation += step;
        co_await nextFrame();
    }
}

void DailyBonusController::stopWheel(float turnLeft, bool heard) {
    if (Arrow) Arrow->transform.localRotation += turnLeft;
    spinCurrent_ = spinTarget_;
    if (heard) EndRandomChoice();
    setShown(Pointer, true);
    Buttonbool = false;
    RouletteReward();
    logLine("RouletteEnd");
}

void DailyBonusController::EndRandomChoice() {
    if (!ChoiceEndedSound.empty()) audio().playEffect(ChoiceEndedSound);
}

void DailyBonusController::RouletteReward() {
    setShown(RouleRewardButton, true);
    setShown(DiaIcon, true);
    for (const Prize& prize : kPrizes) {
        if (TestFloat != prize.angle) continue;
        setText(RouleRewardText, "+" + std::to_string(prize.dia));
        RouletteDia = prize.dia;
    }
}

void DailyBonusController::RouletteReward_Ok() {
    setShown(RouleRewardButton, false);
    setButtonsInteractable(true);
    setText(RouleRewardText, "+0");
    setShown(DiaIcon, false);
    // the credit and the cleared prize go in together: paid once, whatever ends the game
    prefs().batch([&] {
        payReward(Reward::dia(RouletteDia), RouletteDia, RouleRewardButton.get());
        prefs().setInt(kPrizeKey, 0);
    });
    // Cleared only after the batch, since payReward takes both of its numbers from it.
    RouletteDia = 0;
}

void DailyBonusController::ButtonOff() { setButtonsInteractable(false); }

void DailyBonusController::setButtonsInteractable(bool on) {
    setInteractable(SpineButton, on);
    setInteractable(BackButton, on);
}

FH_COMPONENT(DailyBonusController)

}  // namespace fh
