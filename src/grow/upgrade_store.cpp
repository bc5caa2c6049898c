// The data controller's part of the upgrades: the buttons' stored levels and prices, and
// what each upgrade does to auto-grow and energy.
#include "core/data_controller.h"

#include <algorithm>
#include "core/number_text.h"
#include "core/prefs_values.h"
#include "grow/energy_slider.h"
#include "grow/energybar_ctrl.h"
#include "grow/item_button.h"
#include "grow/upgrade_button.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace fh {

namespace {

BigNumber storedPrice(const std::string& key, const std::string& startText) {
    return getBigNumber(prefs(), key, BigNumber::parse(startText).value_or(BigNumber(1)));
}

}  // namespace

// The stored keys begin with upgradeName, so each upgrade needs a name of its own; a level never
// stored reads as 1.
void DataController::LoadUpgradeButton(UpgradeButton& button) {
    button.level = getStoredInt(button.upgradeName + "_level", 1);
    button.currentCost = storedPrice(button.upgradeName + "_cost", std::to_string(button.startCurrentCost));
}

void DataController::SaveUpgradeButton(const UpgradeButton& button) {
    prefs().setInt(button.upgradeName + "_level", button.level);
    setBigNumber(prefs(), button.upgradeName + "_cost", button.currentCost);
}

void DataController::LoadItemButton(ItemButton& item) {
    item.compartlevel = getStoredInt(item.itemName + "_compartlevel", 1);
    item.level = getStoredInt(item.itemName + "_level", 1);
    item.currentCost = storedPrice(item.itemName + "_cost", item.startCurrentCost);
    item.TicketCost = storedPrice(item.itemName + "_ticketCost", item.startTicketCost);
    item.isPurchased = getStoredInt(item.itemName + "_isPurchased", 0) == 1;
}

// The keys must match those read in LoadItemButton. The _ticketPaid flag is not among them:
// SettleItemTickets writes it.
void DataController::SaveItemButton(const ItemButton& item) {
    prefs().setInt(item.itemName + "_compartlevel", item.compartlevel);
    prefs().setInt(item.itemName + "_level", item.level);
    setBigNumber(prefs(), item.itemName + "_cost", item.currentCost);
    setBigNumber(prefs(), item.itemName + "_ticketCost", item.TicketCost);
    prefs().setInt(item.itemName + "_isPurchased", item.isPurchased ? 1 : 0);
}

void DataController::onFirstActive() {
    // what an older save's items earn counts from the first tap, not from the first
    // visit of the upgrade panel
    for (ItemButton* item : currentScene().findComponents<ItemButton>()) SettleItemTickets(*item);
}

// Runs at the first activation and again from CSV_Start, with the flag letting it pay once. The
// level comes from the store, not from item.level, since on the first of these calls the item may
// not have been loaded yet.
void DataController::SettleItemTickets(const ItemButton& item) {
    const std::string flag = item.itemName + "_ticketPaid";
    if (getStoredInt(flag, 0) == 1) return;
    // levels 1 .. level-1 were bought at tickets start, 2 start, 4 start, ...: their sum
    // is start x (2^(level-1) - 1)
    const int bought = std::clamp(getStoredInt(item.itemName + "_level", 1) - 1, 0, ItemButton::kLastLevel - 1);
    const BigNumber start = BigNumber::parse(item.startTicketCost).value_or(BigNumber(1));
    // A start of 5 and a stored level of 4 mean 3 levels bought: 5 x (8 - 1) = 35, the same as 5 +
    // 10 + 20. The formula fits a costPow of 2 only; another base would need a division by base -
    // 1.
    const BigNumber paid = start * (BigNumber::pow(item.costPow, BigNumber(bought)) - BigNumber(1));
    // Income and flag go in together: with only the income stored, the next run would pay it
    // again. The flag is set even when nothing was bought, because PurchaseItem pays for later
    // levels itself.
    prefs().batch([&] {
        if (bought > 0) setGoldPerClick(goldPerClick() + paid);
        prefs().setInt(flag, 1);
    });
}

void DataController::UpgradCtrl(int number) {
    // The number is the index itself, so upgrade 3 needs a list of at least four entries.
    if (number < 1 || number > 3 || size_t(number) >= upgradeButtons.size() || !upgradeButtons[size_t(number)]) return;
    UpgradeButton* button = upgradeButtons[size_t(number)]->getComponent<UpgradeButton>();
    if (!button) return;
    EnergybarCtrl* energy = EnergybarCtrl::instance.get();
    switch (number) {
    case 1:
        if (button->startcheck) setAutoSpeed(AutoSpeed() - 0.01f);
        ShowUpgradeValues(*button);
        return;
    case 2:
        if (!energy) return;
        if (button->startcheck) energy->setRecovery(saturatingAdd(energy->Recovery(), 1));
        break;
    case 3:
        if (!energy) return;
        // PurchaseUpgrade has already raised the level, so the new one is passed.
        if (button->startcheck) energy->Upgradenergy_count(button->level);
        break;
    }
    ShowUpgradeValues(*button);
    // Case 1 has returned by now, and cases 2 and 3 return on a null energy, so the pointer is set
    // here.
    if (energy->energySlider) energy->energySlider->EnergyValueUpdate();
}

void DataController::ShowUpgradeValues(UpgradeButton& button) const {
    EnergybarCtrl* energy = EnergybarCtrl::instance.get();
    switch (button.upgradeNumber) {
    case 1:
        button.maxValue = roundAsShown(AutoSpeed(), 2);
        // Auto speed is a wait in seconds, so an upgrade lowers it: at 0.5 the next value shown is
        // 0.49. Rounding hides the small error of 0.01 as a float.
        button.nextmaxValue = roundAsShown(AutoSpeed() - 0.01f, 2);
        return;
    case 2:
        if (!energy) return;
        button.maxValue = float(energy->Recovery());
        button.nextmaxValue = float(saturatingAdd(energy->Recovery(), 1));
        return;
    case 3:
        if (!energy) return;
        button.maxValue = float(energy->maxenergy());
        button.nextmaxValue = float((button.level + 1) * energy->upgradecount());
        return;
    }
}

}  // namespace fh
