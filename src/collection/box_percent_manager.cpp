/*
 * Turns a percent into a threshold on the roll scale and compares a random roll with it.
 */
#include "collection/box_percent_manager.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(BoxPercentManager)

void BoxPercentManager::fields(Fields&) {}

void BoxPercentManager::onCreate() { instance = Ref<BoxPercentManager>(this); }

bool BoxPercentManager::hits(float percent, int roll) {
    const float chance = std::max(percent, 0.0000001f) / 100.f;
    // A percent of 5 gives 500000, so rolls 1 to 500000 hit. The floor used for 0 gives 0.01,
    // below the lowest roll.
    const float threshold = chance * float(kRolls);
    return float(roll) <= threshold;
}

bool BoxPercentManager::roll(float percent) { return hits(percent, random().between(1, kRolls)); }

bool BoxPercentManager::GetThisChanceResult_Percentage(float Percentage_Chance) { return roll(Percentage_Chance); }

}  // namespace fh
