#pragma once
// The roulette wheel: a weighted choice of slice first, then two turns less the slice's
// angle, fast at first and slowing down, with a tick for every slice passed.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/task.h"
#include "platform/ui.h"
#include "timers/probability_controller.h"

namespace fh {

class DailyBonusController : public Component {
public:
    static constexpr float kTurnSpeed = 10;  // degrees a second the wheel never drops below
    // The prize of a spin until its button pays it: stored with the spin, so a game
    // ended before the button finds the prize waiting at the next start.
    static constexpr const char* kPrizeKey = "RoulettePrize_Fernhollow";

    std::vector<BonusItem> BonusItems;
    Ref<GameObject> Arrow;         // the turning part of the wheel
    std::string SpineSound;        // a sound by name: the tick of a passed slice
    std::string ChoiceEndedSound;  // the sound when the wheel stops
    Ref<GameObject> Pointer;
    Ref<GameObject> RouleRewardButton;
    Ref<GameObject> SpineButton, BackButton;
    Ref<Text> RouleRewardText;
    Ref<GameObject> DiaIcon;
    float TestFloat = 0;  // the angle of the slice the last spin chose

    void ChoiceRandom();
    void ButtonOff();
    void RouletteReward_Ok();
    void EndRandomChoice();

    bool spinning() const { return Buttonbool; }
    int pendingPrize() const { return RouletteDia; }
    // The stored prize of a spin whose button was not pressed (0: none).
    static int storedPrize();
    // A prize stored by an earlier run is shown again on the stopped wheel, with its
    // button, as it was when the wheel stopped. True when one waits.
    bool restorePrize();

    void fields(Fields& f) override;
    void onFirstActive() override;
    void onDeactivate() override;

private:
    Task RotateWheel(float current, float target, float speed);
    void stopWheel(float turnLeft, bool heard);
    void RouletteReward();
    void setButtonsInteractable(bool on);

    bool Buttonbool = false;
    int RouletteDia = 0;
    float spinTarget_ = 0;
    float spinCurrent_ = 0;
};

}  // namespace fh
