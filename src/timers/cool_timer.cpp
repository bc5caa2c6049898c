/*
 * Fills a slider from elapsed frame time while canSlider is set, restarting at each full period.
 */
#include "timers/cool_timer.h"

#include "platform/engine.h"
#include "platform/registry.h"
#include "timers/fill_curve.h"

namespace fh {

void CoolTimer::fields(Fields& f) {
    f.required("itemSlider", itemSlider);
    f.field("canSlider", canSlider);
    f.field("updateTime", updateTime);
    f.required("coolTime", coolTime);
}

void CoolTimer::onFrame() {
    if (canSlider) advance(float(deltaTime()));
}

void CoolTimer::advance(float dt) {
    updateTime += dt;
    itemSlider->setValue(barFill(updateTime / coolTime));
    // The excess is dropped: with coolTime 1, 0.95 plus 0.1 restarts at 0, not 0.05.
    if (updateTime >= coolTime) updateTime = 0;
}

FH_COMPONENT(CoolTimer)

}  // namespace fh
