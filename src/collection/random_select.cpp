/*
 * Draws one card from a weighted deck and may pass the box on to RewardBoxCtrl. StartRandomCall
 * sums the weights, RandomCard turns a random fraction into a point on that sum, and cardAt finds
 * the card covering it.
 */
#include "collection/random_select.h"

#include <cmath>

#include "collection/reward_box_ctrl.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(RandomSelect)

int drawPoint(float unit, int total) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode
    return int(std::nearbyint(unit * float(total)));
}

// With weights 10, 30 and 60, point 25 passes the first sum, 10, and stops at the second, 40.
std::optional<Card> cardAt(const std::vector<Card>& deck, int point) {
    int sum = 0;
    for (const Card& card : deck) {
        sum += card.weight;
        if (sum >= point) return card;
    }
    return std::nullopt;
}

bool opensBox(const std::string& cardName) {
    // A match anywhere in the name is enough, and case counts: goldfish matches, Gold does not.
    for (const char* word : {"fish", "gold", "trash", "pearl"})
        if (cardName.find(word) != std::string::npos) return true;
    return false;
}

void RandomSelect::fields(Fields& f) { f.field("deck", deck); }

void RandomSelect::onCreate() { instance = Ref<RandomSelect>(this); }

void RandomSelect::StartRandomCall(GameObject* obj, int openNum) {
    if (Runbool) return;
    Runbool = true;
    total = 0;
    result.clear();
    for (const Card& card : deck) total += card.weight;
    ResultSelect(obj, openNum);
}

void RandomSelect::ResultSelect(GameObject* obj, int openNum) {
    std::optional<Card> drawn = RandomCard();
    // Cleared before the front is called and before the early return, so an empty deck does not
    // block later draws.
    Runbool = false;
    // An empty deck draws nothing, and the box stays as it is.
    if (!drawn) return;
    result.push_back(*drawn);
    if (openNum != 0 || !opensBox(result.front().name)) return;
    if (auto* front = RewardBoxCtrl::instance.get()) front->BoxRandomResult(0, obj);
}

std::optional<Card> RandomSelect::RandomCard() { return cardAt(deck, drawPoint(random().value(), total)); }

}  // namespace fh
