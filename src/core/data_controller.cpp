/*
 * Keeps the player's currencies and rates in the preferences store and gives other code one
 * controller to reach them through. Getters read the store on each call and fall back to a
 * starting value, and setters write straight to it, so no amount is cached here. Two small
 * components build on this: one refreshes the counters every frame, the other turns a click into
 * gold.
 */
#include "core/data_controller.h"

#include "core/number_text.h"
#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace fh {

DataController& DataController::Instance() {
    // The remembered controller comes first, then one already in the scene, and only then a new
    // object, so callers get a controller even in a scene built without one.
    if (instance) return *instance;
    Scene& scene = currentScene();
    if (auto* found = scene.findComponent<DataController>()) {
        instance = Ref<DataController>(found);
        return *found;
    }
    GameObject* made = scene.createObject(kMadeObjectName);
    auto* controller = made->addComponent<DataController>();
    instance = Ref<DataController>(controller);
    return *controller;
}

void DataController::fields(Fields& f) {
    f.field("upgradeButtons", upgradeButtons);
    f.operation("ResetScene", this, &DataController::ResetScene);
}

void DataController::onCreate() {
    instance = Ref<DataController>(this);
}

PrefsStore& DataController::store() const { return prefs(); }

BigNumber DataController::gold() const { return getBigNumber(store(), goldKey, BigNumber(0)); }
void DataController::setGold(const BigNumber& value) {
    setBigNumber(store(), goldKey, value);
    // Raised on every call, even when the amount stays the same; gold written to the store by
    // another route would not raise it.
    ++goldChanges_;
}

BigNumber DataController::goldPerClick() const {
    return getBigNumber(store(), "GoldPerClick" + key, BigNumber(1));
}
void DataController::setGoldPerClick(const BigNumber& value) {
    setBigNumber(store(), "GoldPerClick" + key, value);
}

int DataController::Dia() const { return getStoredInt(store(), diaKey, 5); }
void DataController::setDia(int value) { store().setInt(diaKey, value); }

int DataController::Pearl() const { return getStoredInt(store(), pearlKey, 0); }
void DataController::setPearl(int value) { store().setInt(pearlKey, value); }

float DataController::AutoSpeed() const { return getStoredFloat(store(), "AutoSpeed" + key, 0.5f); }
void DataController::setAutoSpeed(float value) { store().setFloat("AutoSpeed" + key, value); }

float DataController::RarePercent() const { return getStoredFloat(store(), "RarePercent" + key, kDefaultRarePercent); }
void DataController::setRarePercent(float value) { store().setFloat("RarePercent" + key, value); }

void DataController::ResetScene() { engine().loadScene(kMainScene); }

void UIManager::fields(Fields& f) {
    f.required("DiaDisplayer", DiaDisplayer);
    f.required("PearlDisplayer", PearlDisplayer);
}

void UIManager::onFrame() {
    DataController& data = DataController::Instance();
    // Polled each frame, so a new count appears without any notice from setDia or setPearl.
    DiaDisplayer->text = counterText(data.Dia());
    PearlDisplayer->text = counterText(data.Pearl());
}

void ClickButton::fields(Fields& f) { f.operation("OnClick", this, &ClickButton::OnClick); }

void ClickButton::OnClick() {
    DataController& data = DataController::Instance();
    // With nothing stored yet, the first click adds 1 to 0.
    data.setGold(data.gold() + data.goldPerClick());
}

FH_COMPONENT(DataController)
FH_COMPONENT(UIManager)
FH_COMPONENT(ClickButton)

}  // namespace fh
