#include "grow/upgrade_button.h"

#include "core/bigint_ctrl.h"
#include "core/data_controller.h"
#include "core/number_text.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui_show.h"
#include "shell/language_ctrl.h"

namespace fh {

FH_COMPONENT(UpgradeButton)

void paintBuyButton(GameObject* button, const std::vector<Color>& colors, bool affordable) {
    // A colour list too short for the chosen entry leaves the image as it is.
    const size_t entry = affordable ? 1 : 0;
    if (!button || entry >= colors.size()) return;
    if (auto* image = button->getComponent<Image>()) image->color = colors[entry];
}

// Gold texts go through the shared converter when the scene has one.
std::string moneyText(const BigNumber& amount) {
    const std::string digits = amount.toString();
    if (BigIntegerCtrl_global* shared = BigIntegerCtrl_global::bigInteger.get()) return shared->ChangeMoney(digits);
    return changeMoney(digits);
}

void UpgradeButton::fields(Fields& f) {
    f.required("upgradeNumber", upgradeNumber);
    f.required("upgradeName", upgradeName);
    f.required("titleString", titleString);
    f.field("maxValue", maxValue);
    f.field("nextmaxValue", nextmaxValue);
    f.field("startcheck", startcheck);
    f.field("startCurrentCost", startCurrentCost);
    f.required("costPowInt", costPowInt);
    f.required("maxlevel", maxlevel);
    f.required("upgradeDisplayer", upgradeDisplayer);
    f.required("upgradeBuy", upgradeBuy);
    f.required("upgradeBtn", upgradeBtn);
    f.required("UpgradeLock", UpgradeLock);
    f.required("BtnColorList", BtnColorList);
    f.operation("PurchaseUpgrade", this, &UpgradeButton::PurchaseUpgrade);
}

void UpgradeButton::onFirstActive() {
    DataController& data = DataController::Instance();
    data.LoadUpgradeButton(*this);
    // what was bought in an earlier run shows too, not only the values set in the scene
    data.ShowUpgradeValues(*this);
    costPow = BigNumber(costPowInt);
    loaded_ = true;
    UpdateUI();
    refresh_ = startTask(RefreshLoop());
}

// A hidden panel stops the refresh, so every opening shows what the gold buys now and
// keeps showing it each second the panel stays open.
void UpgradeButton::onActivate() {
    if (!loaded_) return;
    UpdateUI();
    stopTask(refresh_);
    refresh_ = startTask(RefreshLoop());
}

Task UpgradeButton::RefreshLoop() {
    for (;;) {
        // Gold also changes outside this button, so its colour and clickability can lag by up to
        // about a second.
        co_await waitSeconds(1);
        UpdateUI();
    }
}

void UpgradeButton::UpdateUI() {
    setText(upgradeBuy, moneyText(currentCost));
    setText(upgradeDisplayer, titleString + "  " + formatGeneral(maxValue) + " -> " + formatGeneral(nextmaxValue));
    const bool affordable = affords(DataController::Instance().gold(), currentCost);
    if (upgradeBtn) {
        upgradeBtn->interactable = affordable;
        paintBuyButton(&upgradeBtn->gameObject(), BtnColorList, affordable);
    }
    if (level >= maxlevel) setShown(UpgradeLock, true);
}

void UpgradeButton::PurchaseUpgrade() {
    DataController& data = DataController::Instance();
    // Gold is checked before the level, so a player short of gold gets the warning even at the top
    // level.
    if (!affords(data.gold(), currentCost)) {
        showWarning(kGoldWarning);
        return;
    }
    if (level >= maxlevel) {
        setShown(UpgradeLock, true);
        return;
    }
    // the gold, the level, what it does and the next price go in together
    prefs().batch([&] {
        data.setGold(data.gold() - currentCost);
        // The level must rise before UpgradCtrl and UpdateUpgrade, since both the energy maximum
        // and the next price are computed from the new level. Saving comes last so that it stores
        // the new price.
        level += 1;
        data.UpgradCtrl(upgradeNumber);
        UpdateUpgrade();
        UpdateUI();
        data.SaveUpgradeButton(*this);
    });
}

// Going from level 2 to 3 with a start cost of 100 and a base of 2 gives 100 * 2^3 = 800.
void UpgradeButton::UpdateUpgrade() {
    currentCost = BigNumber(startCurrentCost) * BigNumber::pow(costPow, BigNumber(level));
}

}  // namespace fh
