/*
 * Supplies a JSON scene and a test fixture that loads it, completes it in code and offers short
 * ways to drive and read energy. A test first writes its starting values to the store, then calls
 * start(), which loads the scene and adds the remaining managers through a callback; button
 * presses then run the handlers wired in the JSON. The helpers split in two: some read or write
 * the store, others read what the screen shows, so a test can tell a stored change from a
 * displayed one. The object paths tie it all together, since the JSON, the manager set-up and the
 * tests name the same objects.
 */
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
#include "platform/animation.h"
#include "timers/seed_count_ctrl.h"
#include "timers/seed_speed_timer.h"

namespace fh::testing {

// Component fields name other objects by path, either from the root ("/Canvas/...") or from the
// component's own object ("." and "./Caption"). Renaming or moving an object therefore means
// changing the fields here, the paths in addGrowManagers and those in the tests. The warning bar's
// JSON is spliced in as the last child of Canvas: the comma before it belongs to ShopPanel's line
// and nothing may follow it without a comma of its own. Texts, GM, Seeds and Pot are bare objects
// here because their components are added in code.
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
  {"name": "Templates", "active": false, "children": [{"name": "Drop", "template": true}]},
  {"name": "Canvas", "children": [
    {"name": "Home", "children": [
      {"name": "Meter", "components": [{"type": "Slider"}], "children": [{"name": "Percent", "components": [{"type": "Text"}]}]},
      {"name": "Pot", "comment": "the parts of the pot its scene entry names", "children": [
        {"name": "Sprout", "components": [{"type": "Image"}]},
        {"name": "StartSeed", "active": false},
        {"name": "Rain"},
        {"name": "PearlPos"},
        {"name": "PearlFX", "active": false},
        {"name": "Popup", "active": false, "components": [{"type": "Animator", "clips": []}], "children": [
          {"name": "Picture", "components": [{"type": "Image"}]},
          {"name": "Ok", "components": [{"type": "Button", "onClick": []}]}]}]},
      {"name": "Boost", "components": [{"type": "Image"}, {"type": "Button", "onClick": []},
         {"type": "SeedSpeedTimer", "Boutton": ".", "BtnTextobj": "./Caption", "RadialBG": "./Radial", "itemSlider": "./Radial",
          "TimerText": "./Radial/Seconds", "Speedbarx2": "./X2", "price": 2, "priceText": "./Caption"}], "children": [
        {"name": "Caption", "components": [{"type": "Text"}]},
        {"name": "Radial", "active": false, "components": [{"type": "Image"}], "children": [{"name": "Seconds", "components": [{"type": "Text"}]}]},
        {"name": "X2", "active": false}]},
      {"name": "SeedChip", "children": [
        {"name": "Count", "components": [{"type": "Text"}]},
        {"name": "TimerRoot", "active": false},
        {"name": "Timer", "components": [{"type": "Text"}]}]},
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
    {"name": "SeedChargePanel", "active": false, "children": [
      {"name": "Offer", "children": [
        {"name": "Seeds", "components": [{"type": "Text"}]},
        {"name": "Price", "components": [{"type": "Text"}]},
        {"name": "FreeDiaBtn", "active": false}]},
      {"name": "Charged", "active": false}]},
    {"name": "ShopPanel", "active": false},
    )" + std::string(kWarningbarJson) + R"(]}
]})";
}

// Tests derive from this and must call start() before they use the component helpers; stock(),
// setStock() and dia() work on the store and are also used before it.
class EnergyScene : public SmallScene {
protected:
    // The language code is captured by value, so the callback does not depend on this call's
    // parameter still being alive. The tests expect English texts for 200 and Korean ones for 23.
    void start(int languageCode = 200) {
        load(energySceneJson(), [this, languageCode] { addGrowManagers(languageCode); });
    }
    // Made in code after the load: of the texts, the pot, the seed stock and the game
    // manager only what auto-grow and energy reach
    void addGrowManagers(int languageCode) {
        addTexts("/Managers/Texts", languageCode);
        // This is the panel that has to appear when a refill costs more diamonds than the player
        // owns.
        addComponent<GM>("/Managers/GM").ShopPanel = object("/Canvas/ShopPanel");
        auto& seeds = addComponent<SeedCountCtrl>("/Managers/Seeds");
        // The panel starts inactive in the JSON, so it is looked up by path and handed over while
        // hidden.
        seeds.SeedChargePanel = object("/Canvas/SeedChargePanel");
        // and the display objects their scene entries give them
        seeds.KeyText = ref<Text>("/Canvas/Home/SeedChip/Count");
        seeds.TimerRoot = object("/Canvas/Home/SeedChip/TimerRoot");
        seeds.TimerText = ref<Text>("/Canvas/Home/SeedChip/Timer");
        seeds.seedText = ref<Text>("/Canvas/SeedChargePanel/Offer/Seeds");
        seeds.FastdiaText = ref<Text>("/Canvas/SeedChargePanel/Offer/Price");
        seeds.FreeDiaBtn = object("/Canvas/SeedChargePanel/Offer/FreeDiaBtn");
        // The meter has to exist before the pot, which takes a handle to this very component
        // below. It sits on the object that already carries the Slider it drives.
        auto& meter = addComponent<PlantsGrowSlider>("/Canvas/Home/Meter");
        meter.slider = ref<Slider>("/Canvas/Home/Meter");
        meter.sliderText = ref<Text>("/Canvas/Home/Meter/Percent");
        auto& pot = addComponent<PlantsGrowCtrl>("/Managers/Pot");
        pot.plantsGrowSlider = Ref<PlantsGrowSlider>(&meter);
        pot.seedSpeedTimer = ref<SeedSpeedTimer>("/Canvas/Home/Boost");
        pot.MainPot = object("/Canvas/Home/Pot");
        pot.SproutImage = ref<Image>("/Canvas/Home/Pot/Sprout");
        pot.StartSeed = object("/Canvas/Home/Pot/StartSeed");
        pot.RainRoot = object("/Canvas/Home/Pot/Rain");
        // The drop lies under the inactive Templates object and is marked as a template, so it
        // serves as a pattern for the rain and is not itself part of the visible scene.
        pot.RainPref = object("/Templates/Drop");
        pot.PearlPos = object("/Canvas/Home/Pot/PearlPos");
        pot.PearlObjFX = object("/Canvas/Home/Pot/PearlFX");
        pot.PopupPlantsPanel = object("/Canvas/Home/Pot/Popup");
        pot.PopupPlantsAni = ref<Animator>("/Canvas/Home/Pot/Popup");
        pot.PlantsImage = ref<Image>("/Canvas/Home/Pot/Popup/Picture");
        pot.OkButton = ref<Button>("/Canvas/Home/Pot/Popup/Ok");
        // Shares its object with the pot controller.
        addComponent<BalanceController>("/Managers/Pot");
    }

    // Looked up anew on each call, so a test that restarts the game does not keep a reference into
    // the scene before it. It dereferences the instance without a check and so needs a started
    // scene.
    EnergybarCtrl& energy() { return *EnergybarCtrl::instance.get(); }
    PlantsAutoCtrl& autoGrow() { return *PlantsAutoCtrl::instance.get(); }
    EnergySlider& bar() { return component<EnergySlider>("/Canvas/Home/Band/Energybar"); }
    // The fallback of 200 matches the full bar of a fresh install, where nothing has been stored
    // yet.
    int stock() { return store->getInt("currentenergyFernhollow", 200); }
    // Writes the store only. A test calls it before start(), or refreshes the bar itself with
    // EnergyValueUpdate(), or the display keeps its old numbers. The maximum is overwritten too:
    // setStock(10) also puts it back to 200.
    void setStock(int current, int max = 200) {
        store->setInt("currentenergyFernhollow", current);
        store->setInt("maxenergyFernhollow", max);
    }
    // A player without a stored balance counts as having 5 diamonds, so a refill priced at 3
    // leaves 2.
    int dia() { return store->getInt("DiaCount_Fernhollow", 5); }
    // Runs the button's onClick entries from the JSON, so the wiring between button and handler is
    // tested along with the handler.
    void click(const std::string& button) { component<Button>(button).click(); }
    std::string energyText() { return text("/Canvas/Home/Band/Energybar/Count"); }
    // This bar runs from 0 to 100, so 190 of 200 reads 95. The pot's meter in the home scene holds
    // a fraction from 0 to 1 instead.
    float fill() { return component<Slider>("/Canvas/Home/Band/Energybar").value(); }
};

}  // namespace fh::testing
