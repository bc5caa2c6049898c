/*
 * Adds up frame time while canSlider is set, moves the slider along the eased fill curve, and at
 * coolTime stops itself and hides the loading panel.
 */
#include "timers/loading_cooltimer.h"

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui_show.h"
#include "timers/fill_curve.h"

namespace fh {

void LoadingCooltimer::fields(Fields& f) {
    f.required("itemSlider", itemSlider);
    f.field("canSlider", canSlider);
    f.field("updateTime", updateTime);
    f.required("coolTime", coolTime);
    f.required("LoadingPanel", LoadingPanel);
}

void LoadingCooltimer::onFrame() {
    if (canSlider) advance(float(deltaTime()));
}

void LoadingCooltimer::advance(float dt) {
    updateTime += dt;
    // With coolTime 2, 0.5 seconds gives t = 0.25 and a fill of about 0.156.
    itemSlider->setValue(barFill(updateTime / coolTime));
    if (updateTime < coolTime) return;
    canSlider = false;
    setShown(LoadingPanel, false);
}

FH_COMPONENT(LoadingCooltimer)

}  // namespace fh
