/*
 * A growth target is chosen in three steps: read the collection total, look up a band for it, and
 * store a random draw from that band through the pot's setGrowMax. PlantsGrowCtrl::GrowInitialize
 * starts this after a plant is finished, so the total already includes that plant.
 */
#include "grow/balance_controller.h"

#include "collection/plants_collection_ctrl.h"
#include "grow/plants_grow_ctrl.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(BalanceController)

void BalanceController::onCreate() { instance = Ref<BalanceController>(this); }

void BalanceController::fields(Fields& f) {
    f.operation("BalanceLevelDesign", this, &BalanceController::BalanceLevelDesign);
}

GrowthBand BalanceController::bandFor(int total) {
    // Bigger collections grow slower plants; every ten plants widen the band.
    if (total >= 1 && total <= 10) return {30, 80};
    // Both ends of a step belong to it: 20 still gives {50, 100}, while 21 gives {50, 125}.
    if (total >= 11 && total <= 20) return {50, 100};
    if (total >= 21 && total <= 30) return {50, 125};
    if (total >= 31 && total <= 40) return {75, 150};
    if (total >= 41 && total <= 50) return {75, 175};
    if (total >= 51 && total <= 60) return {75, 200};
    if (total >= 61 && total <= 70) return {100, 225};
    if (total >= 71 && total <= 80) return {100, 250};
    if (total >= 81 && total <= 90) return {100, 275};
    return {100, 300};
}

void BalanceController::BalanceLevelDesign() {
    auto* book = PlantsCollectionCtrl::instance.get();
    auto* pot = PlantsGrowCtrl::instance.get();
    // Without a pot there is nowhere to store a target, so no random number is drawn.
    if (!pot) return;
    GrowthBand band = bandFor(book ? book->totalCollected() : 0);
    pot->setGrowMax(random().range(band.lower, band.upperExclusive));
}

}  // namespace fh
