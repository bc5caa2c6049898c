#pragma once
// Energy for automatic growing: a stored stock with a maximum, spent one per automatic
// tap, regained per second, and refilled at once for diamonds or, once, for free.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace fh {

class EnergySlider;
class EnergyTimer;

// Diamonds for a refill of `missing` energy: one per started thousand, at least one.
int energyRefillPrice(int missing);

class EnergybarCtrl : public Component {
public:
    static inline Ref<EnergybarCtrl> instance;

    // The warning bar's message for a shortage of energy.
    static constexpr int kEnergyWarning = 2;
    static constexpr int kDiamondWarning = 4;

    Ref<GameObject> EGlowbar;
    Ref<GameObject> EnergyFastBtn;
    // Shown on the upgrade button when energy runs short while none comes back by itself:
    // the energy recovery upgrade is the way out.
    Ref<GameObject> RecoveryHint;
    Ref<GameObject> EnergyFastPanel;  // child 0: the offer, child 1: the refill to confirm
    Ref<Text> FastdiaText;
    int Fastdia = 0;
    Ref<GameObject> FreeDiaBtn;
    Ref<EnergySlider> energySlider;
    Ref<EnergyTimer> energyTimer;

    // Stored values.
    int currentenergy() const;
    void setCurrentenergy(int value);
    int maxenergy() const;
    void setMaxenergy(int value);
    int upgradecount() const;
    void setUpgradecount(int value);
    int Recovery() const;
    void setRecovery(int value);
    int FreeDiaCheck() const;
    void setFreeDiaCheck(int value);

    // Spend `value` energy; false, with the shortage shown, when there is not enough.
    bool EnergyUse_Tap(int value);
    bool EnergyUse_Auto(int value);

    void EnergyFastPanel_Open();
    void EnergyFastPanel_Close();
    void OnClickBtn_EnergyFastDia();
    void OnClickBtn_FreeDia();
    void OnClickBtn_EnergyFastComplete();
    void TimerDiaCalculate(int missing);
    // The max-energy upgrade step, with the upgrade button's already raised level.
    void Upgradenergy_count(int level);

    void fields(Fields& f) override;
    void onCreate() override;

private:
    bool spend(int value);
    void showPage(int page);
    void redraw();
    std::string key = "Fernhollow";
};

}  // namespace fh
