/*
 * Callers use these static functions instead of touching the links, so the test for an empty link
 * sits in one place. A filled link takes over the call completely; otherwise the function returns
 * a default, does nothing, or works directly on the audio or the preference store.
 */
#include "grow/game_links.h"

#include "platform/engine.h"

namespace fh {

namespace {
const std::string kPearlKey = "PearlCount_Fernhollow";
}


// The link is tested first because calling an empty std::function throws.
bool GameLinks::dragHolding() { return dragHoldsObject && dragHoldsObject(); }

int GameLinks::tutorialDone() { return tutoCheck ? tutoCheck() : 0; }

void GameLinks::playRainDrop() {
    if (rainDropSound) {
        rainDropSound();
        return;
    }
    audio().playEffect("raindrop");
}

// Without a flight, only value decides the amount; count and origin are unused. It must be a whole
// number as text, since std::stoi throws otherwise: with 10 pearls and "7" the result is 17.
void GameLinks::reward(const std::string& type, int count, const std::string& value, GameObject* origin) {
    if (rewardFlight) {
        rewardFlight(type, count, value, origin);
        return;
    }
    // No flight yet: only pearls are ever paid here, and they are credited at once.
    if (type == "pearl") setPearl(pearl() + std::stoi(value));
}

// Reading and writing choose their fallback separately, so pearlGet and pearlSet must be filled
// together or they would work on different balances.
int GameLinks::pearl() { return pearlGet ? pearlGet() : prefs().getInt(kPearlKey, 0); }

void GameLinks::setPearl(int value) {
    if (pearlSet) {
        pearlSet(value);
        return;
    }
    prefs().setInt(kPearlKey, value);
}

void GameLinks::plant(int num, const std::string& type) {
    if (newPlantsInstantiate) newPlantsInstantiate(num, type);
}

void GameLinks::reviewIcons() {
    if (reviewIconListFind) reviewIconListFind();
}

void GameLinks::reviewWindow() {
    if (reviewWindowOpen) reviewWindowOpen();
}

void GameLinks::clear() {
    seedGate = nullptr;
    dragHoldsObject = nullptr;
    reviewIconListFind = nullptr;
    reviewWindowOpen = nullptr;
    tutoCheck = nullptr;
    rainDropSound = nullptr;
    rewardFlight = nullptr;
    pearlGet = nullptr;
    pearlSet = nullptr;
    newPlantsInstantiate = nullptr;
}

}  // namespace fh
