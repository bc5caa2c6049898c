/*
 * Assembles the text of a small JSON scene and a fixture that loads it. Two helpers write one
 * upgrade button and one item button, and upgradeSceneJson() places their output between the
 * managers, the energy bar and the warning bar. UpgradeScene::start() loads that text and, in a
 * callback, adds what the JSON leaves out: the texts, the energy bar controller and the setup of
 * the items. Tests then find components by their scene path, so object names here, helper paths
 * and test paths have to change together. Gold lives in the preference store, not in the scene, so
 * a test can set it before start().
 */
#pragma once
// The upgrade panel in a small scene of its own: the three upgrades, three items with a
// progress slider on the first, the energy bar they tune and the warning bar.
#include <string>

#include "core/data_controller.h"
#include "grow/energy_slider.h"
#include "grow/energybar_ctrl.h"
#include "grow/item_button.h"
#include "grow/upgrade_button.h"
#include "support/small_scene.h"

namespace fh::testing {

// The name is used twice, as the object's name and as upgradeName, and the stored keys begin with
// it, as in "AutoSpeed_level". Floats pass through std::to_string, which writes six decimals, so
// 0.49f becomes 0.490000. The strings are inserted without escaping: a quote or backslash in name
// or title would break the JSON.
inline std::string upgradeButtonJson(const std::string& name, int number, const std::string& title, int price,
                                     int base, int maxlevel, float value, float next) {
    // Entry 0 of BtnColorList is the grey for a button that can't be bought, entry 1 the yellow
    // for one that can. Tests compare the yellow as (1, 0.8, 0), since 0xcc / 255 = 204 / 255 =
    // 0.8.
    return R"({"name": ")" + name + R"(", "components": [{"type": "Image"}, {"type": "Button",
        "onClick": [{"call": "UpgradeButton.PurchaseUpgrade", "target": "."}]},
      {"type": "UpgradeButton", "upgradeNumber": )" + std::to_string(number) + R"(, "upgradeName": ")" + name +
           R"(", "titleString": ")" + title + R"(", "startCurrentCost": )" + std::to_string(price) +
           R"(, "costPowInt": )" + std::to_string(base) + R"(, "maxlevel": )" + std::to_string(maxlevel) +
           R"(, "maxValue": )" + std::to_string(value) + R"(, "nextmaxValue": )" + std::to_string(next) + R"(,
       "upgradeDisplayer": "./Title", "upgradeBuy": "./Price", "upgradeBtn": ".", "UpgradeLock": "./Lock",
       "BtnColorList": ["#808080", "#ffcc00"]}], "children": [
      {"name": "Title", "components": [{"type": "Text"}]}, {"name": "Price", "components": [{"type": "Text"}]},
      {"name": "Lock", "active": false}]})";
}

// One number gives both names: 2 makes the object Item2 with the itemName train_Item2, which is
// why tests look for keys such as "train_Item2_level".
inline std::string itemButtonJson(int number) {
    const std::string name = "Item" + std::to_string(number);
    return R"({"name": ")" + name + R"(", "components": [{"type": "Image"}, {"type": "Button",
        "onClick": [{"call": "ItemButton.PurchaseItem", "target": "."}]},
      {"type": "ItemButton", "itemNum": )" + std::to_string(number) + R"(, "itemName": "train_)" + name + R"(",
       "NameText": "./Name", "LevelText": "./Level", "TCostTitleText": "./TTitle", "TCostText": "./TCost",
       "CostText": "./Cost", "BuyText": "./Buy", "Btn": ".", "BtnColorList": ["#808080", "#ffcc00"],
       "TrainClear": "./Clear"}], "children": [
      {"name": "Name", "components": [{"type": "Text"}]}, {"name": "Level", "components": [{"type": "Text"}]},
      {"name": "TTitle", "components": [{"type": "Text"}]}, {"name": "TCost", "components": [{"type": "Text"}]},
      {"name": "Cost", "components": [{"type": "Text"}]}, {"name": "Buy", "components": [{"type": "Text"}]},
      {"name": "Clear", "active": false}]})";
}

// The upgradeButtons list starts with null so that an index equals the upgradeNumber: Recovery is
// number 2 and stands at index 2. A new upgrade needs the same number in both places.
inline std::string upgradeSceneJson() {
    return R"({"objects": [
  {"name": "Managers", "children": [
    {"name": "Data", "components": [{"type": "DataController", "upgradeButtons": [null,
       "/Canvas/Upgrades/AutoSpeed", "/Canvas/Upgrades/Recovery", "/Canvas/Upgrades/MaxEnergy"]}]},
    {"name": "Texts"},
    {"name": "Energy"}]},
  {"name": "Canvas", "children": [
    {"name": "Energybar", "components": [{"type": "Slider"}, {"type": "EnergySlider", "slider": ".",
       "countText": "./Count", "recoveryText": "./Recovery"}], "children": [
      {"name": "Count", "components": [{"type": "Text"}]}, {"name": "Recovery", "components": [{"type": "Text"}]},
      {"name": "FastBtn", "active": false}]},
    {"name": "Upgrades", "children": [
      )" + upgradeButtonJson("AutoSpeed", 1, "Auto speed", 1, 3, 30, 0.5f, 0.49f) + R"(,
      )" + upgradeButtonJson("Recovery", 2, "Energy per second", 10, 3, 20, 0, 1) + R"(,
      )" + upgradeButtonJson("MaxEnergy", 3, "Max energy", 10, 3, 20, 200, 404) + R"(]},
    {"name": "Items", "children": [
      )" + itemButtonJson(1) + "," + itemButtonJson(2) + "," + itemButtonJson(3) + R"(,
      {"name": "Item1Slider", "components": [{"type": "Slider"}, {"type": "ItemBtnSlider", "slider": ".",
         "itemButton": "/Canvas/Items/Item1"}]}]},
    )" + std::string(kWarningbarJson) + R"(]}
]})";
}

// Accessors search by path at each call. After restart() the tests call them again instead of
// using a reference taken earlier.
class UpgradeScene : public SmallScene {
protected:
    // The item list is set up (CSV_Start) right after the load, as the panel does.
    void start(int languageCode = 200) {
        // languageCode is captured by value, so the callback doesn't depend on the stack frame of
        // start().
        load(upgradeSceneJson(), [this, languageCode] {
            addTexts("/Managers/Texts", languageCode);
            // The Energy object is empty in the JSON, so the controller is added here and joined
            // by hand to the slider and the fast button, which sit under Canvas.
            auto& energy = addComponent<EnergybarCtrl>("/Managers/Energy");
            energy.energySlider = ref<EnergySlider>("/Canvas/Energybar");
            energy.EnergyFastBtn = object("/Canvas/Energybar/FastBtn");
            for (int i = 1; i <= 3; ++i) item(i).CSV_Start();
        });
    }

    UpgradeButton& upgrade(const std::string& name) { return component<UpgradeButton>("/Canvas/Upgrades/" + name); }
    ItemButton& item(int number) { return component<ItemButton>("/Canvas/Items/Item" + std::to_string(number)); }
    // Gold is stored as decimal text, so amounts beyond 64 bits fit. A store without the key reads
    // as "0".
    void setGold(const std::string& amount) { store->setString("GoldFernhollow", amount); }
    std::string gold() { return store->getString("GoldFernhollow", "0"); }
    std::string upgradeText(const std::string& name, const char* child) {
        return text("/Canvas/Upgrades/" + name + "/" + child);
    }
};

}  // namespace fh::testing
