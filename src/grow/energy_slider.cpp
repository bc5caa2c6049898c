#include "grow/energy_slider.h"

#include <string>

#include "core/prefs_values.h"
#include "grow/energybar_ctrl.h"
#include "grow/energy_timer.h"
#include "platform/registry.h"
#include "platform/ui_show.h"
#include "shell/language_ctrl.h"

namespace fh {

FH_COMPONENT(EnergySlider)

void EnergySlider::fields(Fields& f) {
    f.required("slider", slider);
    f.required("countText", countText);
    f.required("recoveryText", recoveryText);
    f.operation("EnergyValueUpdate", this, &EnergySlider::EnergyValueUpdate);
}

void EnergySlider::onFirstActive() {
    EnergyValueUpdate();
    started_ = true;
    recovery_ = startTask(RecoveryLoop());
}

// Shown again after the home screen was hidden: the recovery that stopped with the bar
// goes on, and the hidden seconds count as an absence.
void EnergySlider::onActivate() {
    if (!started_) return;
    creditGap();
    stopTask(recovery_);
    recovery_ = startTask(RecoveryLoop());
}

// No frames run in the background, so the recovery steps of that time are credited here.
void EnergySlider::onForeground() {
    if (started_) creditGap();
}

void EnergySlider::creditGap() {
    EnergybarCtrl* bar = EnergybarCtrl::instance.get();
    if (bar && bar->energyTimer) bar->energyTimer->RefilKey();
    EnergyValueUpdate();
}

void EnergySlider::EnergyValueUpdate() {
    EnergybarCtrl* bar = EnergybarCtrl::instance.get();
    if (!bar) return;
    if (bar->currentenergy() >= bar->maxenergy()) {
        setShown(bar->EnergyFastBtn, false);
        bar->setCurrentenergy(bar->maxenergy());
    }
    current = BigNumber(bar->currentenergy());
    max = BigNumber(bar->maxenergy());
    setText(countText, current.toString() + "/" + max.toString());
    setText(recoveryText, "+" + std::to_string(bar->Recovery()) + (koreanLanguage() ? "/초" : "/sec"));
    redrawBar();
}

void EnergySlider::redrawBar() {
    if (!slider) return;
    slider->minValue = 0;
    slider->maxValue = 100;
    // whole percent, the remainder dropped; a maximum of 0 shows an empty bar
    BigNumber percent = max.sign() > 0 ? current * BigNumber(100) / max : BigNumber(0);
    slider->setValue(float(percent.toDouble()));
}

Task EnergySlider::RecoveryLoop() {
    for (;;) {
        co_await waitSeconds(1);
        redrawBar();
        EnergybarCtrl* bar = EnergybarCtrl::instance.get();
        if (!bar) continue;
        if (current < max) {
            bar->setCurrentenergy(saturatingAdd(bar->currentenergy(), bar->Recovery()));
            EnergyValueUpdate();
        }
        if (bar->energyTimer) bar->energyTimer->DayCheck();
    }
}

}  // namespace fh
