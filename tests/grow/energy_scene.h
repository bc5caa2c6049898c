#pragma once
// The pot, the seed stock, auto-grow and the energy bar in a small scene of their own,
// with the warning bar, the shop panel and the fast-refill panel.
#include <string>

#include "grow/balance_controller.h"
#include "grow/energy_slider.h"
#include "grow/energy_timer.h"
#include "grow/energybar_ctrl.h"
#include "grow/plants_auto_ctrl.h"
#include "grow/plants_grow_ctrl.h"
#include "grow/plants_grow_slider.h"
#include "shell/gm.h"
#include "support/small_scene.h"
#include "timers/seed_count_ctrl.h"

namespace fh::testing {

inline std::string energySceneJson() {
    return R"({"objects": [
  {"name": "Managers", "children": [
    {"name": "Data", "components": [{"type": "DataController"}]},
    {"name": "Texts"},
    {"name": "GM"},
    {"name": "Seeds"},
    {"name": "Pot"},
    {"name": "Auto", "components": [{"type": "PlantsAutoCtrl", "AutoStartBtn": "/Canvas/Home/Band/AutoStart",
                                     "AutoStopBtn": "/Canvas/Home/Band/AutoStop"}]},
    {"name": "Energy", "components": [{"type": "EnergyTimer"}, {"type": "EnergybarCtrl",
       "EGlowbar": "/Canvas/Home/Band/Energybar/Glow", "EnergyFastBtn": "/Canvas/Home/Band/Energybar/FastBtn",
       "EnergyFastPanel": "/Canvas/EnergyFastPanel", "FastdiaText": "/Canvas/EnergyFastPanel/Offer/Price",
       "FreeDiaBtn": "/Canvas/EnergyFastPanel/Offer/FreeDiaBtn",
       "energySlider": "/Canvas/Home/Band/Energybar", "energyTimer": "/Managers/Energy"}]}]},
  {"name": "Canvas", "children": [
    {"name": "Home", "children": [
      {"name": "Meter"},
      {"name": "Band", "children": [
        {"name": "AutoStart", "components": [{"type": "Button", "onClick": [{"call": "PlantsAutoCtrl.OnClickBtn_AutoStop", "target": "/Managers/Auto"}]}]},
        {"name": "AutoStop", "active": false, "components": [{"type": "Button", "onClick": [{"call": "PlantsAutoCtrl.OnClickBtn_AutoStart", "target": "/Managers/Auto"}]}]},
        {"name": "Energybar", "components": [{"type": "Slider"}, {"type": "EnergySlider", "slider": ".",
           "countText": "./Count", "recoveryText": "./Recovery"}], "children": [
          {"name": "Count", "components": [{"type": "Text"}]},
          {"name": "Recovery", "components": [{"type": "Text"}]},
          {"name": "Glow", "active": false, "components": [{"type": "Animator", "playOnActivate": "Pulse",
             "clips": [{"name": "Pulse", "length": 1, "loop": true,
                        "tracks": [{"path": ".", "property": "scale", "keys": [[0, 1], [0.5, 1.1], [1, 1]]}]}]}]},
          {"name": "FastBtn", "active": false, "components": [{"type": "Button", "onClick": [{"call": "EnergybarCtrl.EnergyFastPanel_Open", "target": "/Managers/Energy"}]}]}]}]}]},
    {"name": "EnergyFastPanel", "active": false, "children": [
      {"name": "Offer", "children": [
        {"name": "Price", "components": [{"type": "Text"}]},
        {"name": "PayDia", "components": [{"type": "Button", "onClick": [{"call": "EnergybarCtrl.OnClickBtn_EnergyFastDia", "target": "/Managers/Energy"}]}]},
        {"name": "FreeDiaBtn", "active": false, "components": [{"type": "Button", "onClick": [{"call": "EnergybarCtrl.OnClickBtn_FreeDia", "target": "/Managers/Energy"}]}]}]},
      {"name": "Refill", "active": false, "children": [
        {"name": "Complete", "components": [{"type": "Button", "onClick": [{"call": "EnergybarCtrl.OnClickBtn_EnergyFastComplete", "target": "/Managers/Energy"}]}]}]}]},
    {"name": "SeedChargePanel", "active": false, "children": [{"name": "Offer"}, {"name": "Charged", "active": false}]},
    {"name": "ShopPanel", "active": false},
    )" + std::string(kWarningbarJson) + R"(]}
]})";
}

class EnergyScene : public SmallScene {
protected:
    void start(int languageCode = 200) {
        load(energySceneJson(), [this, languageCode] {
            // of the texts, the pot, the seed stock and the game manager only what
            // auto-grow and energy reach
            addTexts("/Managers/Texts", languageCode);
            addComponent<GM>("/Managers/GM").ShopPanel = object("/Canvas/ShopPanel");
            addComponent<SeedCountCtrl>("/Managers/Seeds").SeedChargePanel = object("/Canvas/SeedChargePanel");
            auto& meter = addComponent<PlantsGrowSlider>("/Canvas/Home/Meter");
            auto& pot = addComponent<PlantsGrowCtrl>("/Managers/Pot");
            pot.plantsGrowSlider = Ref<PlantsGrowSlider>(&meter);
            addComponent<BalanceController>("/Managers/Pot");
        });
    }

    EnergybarCtrl& energy() { return *EnergybarCtrl::instance.get(); }
    PlantsAutoCtrl& autoGrow() { return *PlantsAutoCtrl::instance.get(); }
    EnergySlider& bar() { return component<EnergySlider>("/Canvas/Home/Band/Energybar"); }
    int stock() { return store->getInt("currentenergyFernhollow", 200); }
    void setStock(int current, int max = 200) {
        store->setInt("currentenergyFernhollow", current);
        store->setInt("maxenergyFernhollow", max);
    }
    int dia() { return store->getInt("DiaCount_Fernhollow", 5); }
    void click(const std::string& button) { component<Button>(button).click(); }
    std::string energyText() { return text("/Canvas/Home/Band/Energybar/Count"); }
    float fill() { return component<Slider>("/Canvas/Home/Band/Energybar").value(); }
};

}  // namespace fh::testing
