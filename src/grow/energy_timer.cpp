#include "grow/energy_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/prefs_values.h"
#include "grow/energy_slider.h"
#include "grow/energybar_ctrl.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(EnergyTimer)

int creditedEnergy(int current, int maxenergy, double elapsed, int recovery) {
    std::int64_t gained = 0;
    if (elapsed > 0) {
        // a clock set years ahead must not overflow the stock
        const double seconds = std::min(std::round(elapsed), 1.0e12);
        gained = std::int64_t(seconds) * std::int64_t(recovery);
    }
    const std::int64_t total = std::int64_t(current) + gained;
    return total > maxenergy ? maxenergy : int(total);
}

void EnergyTimer::fields(Fields& f) {
    f.operation("RefilKey", this, &EnergyTimer::RefilKey);
    f.operation("DayCheck", this, &EnergyTimer::DayCheck);
}

void EnergyTimer::onFirstActive() {
    if (!prefs().hasKey(timerKey())) {
        DayCheck();
        return;
    }
    RefilKey();
}

void EnergyTimer::RefilKey() {
    auto stored = getTimestamp(prefs(), timerKey());
    // a damaged start time starts counting now
    if (!stored) {
        DayCheck();
        return;
    }
    startTime = *stored;
    startTimestr = formatTimestamp(startTime);
    elapsed = wallClock().now() - startTime;
    EnergybarCtrl* bar = EnergybarCtrl::instance.get();
    // the credit and the new start go in together, so a kill never credits twice
    prefs().batch([&] {
        if (bar) bar->setCurrentenergy(creditedEnergy(bar->currentenergy(), bar->maxenergy(), elapsed, bar->Recovery()));
        // a clock set back before the start credits nothing and counts from now
        DayCheck();
    });
    if (bar && bar->energySlider) bar->energySlider->EnergyValueUpdate();
}

void EnergyTimer::DayCheck() {
    startTime = wallClock().now();
    startTimestr = formatTimestamp(startTime);
    setTimestamp(prefs(), timerKey(), startTime);
}

}  // namespace fh
