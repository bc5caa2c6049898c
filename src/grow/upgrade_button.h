#pragma once
// An upgrade bought with gold: auto speed, energy regained per second or the energy
// maximum. Its price is the start price times the base to the power of the level.
#include <string>
#include <vector>

#include "core/bignumber.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/task.h"
#include "platform/ui.h"

namespace fh {

// The warning bar's message for a shortage of gold.
inline constexpr int kGoldWarning = 7;

// Whether `gold` pays `price`; the buy buttons use it for their colour.
inline bool affords(const BigNumber& gold, const BigNumber& price) { return gold >= price; }

class UpgradeButton : public Component {
public:
    int upgradeNumber = 0;  // 1 auto speed, 2 energy per second, 3 energy maximum
    std::string upgradeName;
    std::string titleString;
    float maxValue = 0, nextmaxValue = 0;  // shown: the value now and after the next purchase
    bool startcheck = true;                // off: a purchase changes only what is shown
    int startCurrentCost = 1;
    int costPowInt = 0;
    BigNumber costPow;
    BigNumber currentCost{1};
    int level = 1;
    int maxlevel = 0;
    Ref<Text> upgradeDisplayer, upgradeBuy;
    Ref<Button> upgradeBtn;
    Ref<GameObject> UpgradeLock;
    std::vector<Color> BtnColorList;  // 0: cannot afford, 1: can afford

    void PurchaseUpgrade();
    void UpdateUpgrade();
    void UpdateUI();

    void fields(Fields& f) override;
    void onFirstActive() override;
    void onActivate() override;

private:
    Task RefreshLoop();
    TaskHandle refresh_;
    bool loaded_ = false;
};

// A price in gold as the shop shows it: "1500" -> "1.5A".
std::string moneyText(const BigNumber& amount);

// Paints a buy button's image with entry 1 of `colors` when it is affordable, else entry 0.
void paintBuyButton(GameObject* button, const std::vector<Color>& colors, bool affordable);

}  // namespace fh
