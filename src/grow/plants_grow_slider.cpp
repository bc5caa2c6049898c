/*
 * Keeps the pot's bar, percent text and sprout picture in step with its growth count. SliderStart
 * copies the count and target from the pot, and the frame hook and the tap gate then work from
 * that copy. SliderStart therefore has to run after the pot's numbers change, or the bar and the
 * seed charge follow old values.
 */
#include "grow/plants_grow_slider.h"

#include "core/number_text.h"
#include "grow/plants_grow_ctrl.h"
#include "platform/registry.h"
#include "timers/seed_count_ctrl.h"

namespace fh {

FH_COMPONENT(PlantsGrowSlider)

void PlantsGrowSlider::fields(Fields& f) {
    f.required("slider", slider);
    f.required("sliderText", sliderText);
    f.field("current", current);
    f.field("max", max);
    f.operation("SliderStart", this, &PlantsGrowSlider::SliderStart);
}

void PlantsGrowSlider::onFrame() { slider->setValue(float(current) / float(max)); }

float PlantsGrowSlider::percent() const { return float(current) / float(max) * 100.f; }

void PlantsGrowSlider::SliderStart() {
    auto* pot = PlantsGrowCtrl::instance.get();
    if (!pot) return;
    current = pot->GrowCurrent();
    max = pot->GrowMax();
    float p = percent();
    sliderText->text = percentText(p);
    pot->showSproutStage(sproutStage(p));
}

void PlantsGrowSlider::PerZeroCheck(int type) {
    auto* pot = PlantsGrowCtrl::instance.get();
    if (!pot) return;
    float p = percent();
    sliderText->text = percentText(p);
    if (p != 0) {
        pot->KeyCheckGrowTap(type);
        return;
    }
    // An empty pot: a new plant costs one seed.
    SeedCountCtrl* seeds = SeedCountCtrl::instance.get();
    // KeyUse runs here too, but the return keeps the tap from reaching the pot, so nothing grows
    // without a seed.
    if (seeds && seeds->Keycount < 1) {
        seeds->KeyUse();  // reports the shortage
        return;
    }
    if (seeds) seeds->KeyUse();
    pot->KeyCheckGrowTap(type);
    pot->StartSeedAni_On();
}

std::string PlantsGrowSlider::percentText(float percent) { return formatN(percent, 1) + "%"; }

// Limits are tested from the top down, so the first match wins: 1 of 2 is 50%, which misses 60,
// passes 45 and gives stage 3.
int PlantsGrowSlider::sproutStage(float percent) {
    if (percent >= 90) return 6;
    if (percent >= 75) return 5;
    if (percent >= 60) return 4;
    if (percent >= 45) return 3;
    if (percent >= 30) return 2;
    if (percent >= 15) return 1;
    return 0;
}

}  // namespace fh
