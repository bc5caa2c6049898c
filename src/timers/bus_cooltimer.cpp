/*
 * Runs a cooldown on frame time while canSlider is set, blocking the button until it ends and then
 * resetting itself for the next use.
 */
#include "timers/bus_cooltimer.h"

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui_show.h"
#include "timers/fill_curve.h"

namespace fh {

BusCooltimer::BusCooltimer() : maxtime(kCooldownSeconds) {}

void BusCooltimer::fields(Fields& f) {
    f.required("itemSlider", itemSlider);
    f.field("canSlider", canSlider);
    f.required("RadialBG", RadialBG);
    f.required("BusBoutton", BusBoutton);
}

void BusCooltimer::onFirstActive() {
    updateTime = kCooldownSeconds;
    maxtime = kCooldownSeconds;
}

void BusCooltimer::onFrame() {
    if (canSlider) advance(float(deltaTime()));
}

void BusCooltimer::advance(float dt) {
    updateTime -= dt;
    // With 45 of 60 seconds left the ratio is 0.75.
    itemSlider->fillAmount = barFill(updateTime / maxtime);
    // Exactly 0 still blocks; the button opens on the first step below it.
    if (updateTime >= 0) {
        setShown(RadialBG, true);
        BusBoutton->interactable = false;
        return;
    }
    setShown(RadialBG, false);
    BusBoutton->interactable = true;
    canSlider = false;
    updateTime = kCooldownSeconds;
}

FH_COMPONENT(BusCooltimer)

}  // namespace fh
