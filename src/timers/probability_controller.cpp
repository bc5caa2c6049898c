/*
 * Picks a slice by weight: the slices are sorted in place by chance, a draw is scaled to the sum
 * of the chances, and each chance is subtracted in turn until the draw falls within one.
 */
#include "timers/probability_controller.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine.h"

namespace fh {

namespace {

// Highest chance first; equal chances keep no particular order.
std::vector<float> sortByChance(std::vector<BonusItem>& items) {
    std::sort(items.begin(), items.end(), [](const BonusItem& a, const BonusItem& b) { return b < a; });
    std::vector<float> percents;
    percents.reserve(items.size());
    for (const BonusItem& item : items) percents.push_back(item.Percent());
    return percents;
}

}  // namespace

int ProbabilityController::ChoiceRandom(std::vector<BonusItem>& items) {
    return ChoiceRandom(items, random().value());
}

int ProbabilityController::ChoiceRandom(std::vector<BonusItem>& items, float unit) {
    return GetRandom(sortByChance(items), unit);
}

// Works on a copy, so the caller's order survives; sorting gives the same float sum that GetRandom
// compares with 1.
float ProbabilityController::totalPercent(std::vector<BonusItem> items) {
    float total = 0;
    for (float p : sortByChance(items)) total += p;
    return total;
}

int ProbabilityController::GetRandom(const std::vector<float>& probabilities) {
    return GetRandom(probabilities, random().value());
}

int ProbabilityController::GetRandom(const std::vector<float>& probabilities, float unit) {
    float total = 0;
    for (float p : probabilities) total += p;
    if (total > 1.f) throw std::invalid_argument("Overall probability is greater than 1");
    // Chances 0.5 and 0.3 with unit 0.75 give r = 0.6; less 0.5 leaves 0.1, so index 1.
    float r = unit * total;
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        if (r <= probabilities[i]) return static_cast<int>(i);
        r -= probabilities[i];
    }
    // Rounding can leave r just above the last chance, which then wins; an empty list gives -1.
    return static_cast<int>(probabilities.size()) - 1;
}

}  // namespace fh
