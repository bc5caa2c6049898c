#pragma once
// Where the pot and the collection book reach parts of the game that live elsewhere
// (seed stock, speed boost, game manager, sound, reward flights, currencies, garden).
//
// Each link is empty until the owning component fills it, and an empty link has a
// plain meaning, written beside it. Owners set their link when they are created and
// clear it when they go away; a link should go through the owner's own static
// instance rather than capture `this`, so a reloaded scene never calls a dead object:
//
//   GameLinks::seedGate = &SeedCountCtrl::gate;        // a SeedGate that forwards
//   GameLinks::dragHoldsObject = [] { auto* d = DragAndDrop::instance.get(); return d && d->target; };
#include <functional>
#include <string>

namespace fh {

class GameObject;

// The seed stock as the pot sees it.
struct SeedGate {
    virtual ~SeedGate() = default;
    virtual int Keycount() = 0;  // seeds in stock
    // Spends one seed when there is one; with none, opens the charge panel, stops
    // auto-grow and shows the seed warning.
    virtual void KeyUse() = 0;
};

struct GameLinks {
    // SeedCountCtrl. None: a new plant needs no seed.
    static inline SeedGate* seedGate = nullptr;
    // DragAndDrop.Instance.target is set. Empty: nothing is held.
    static inline std::function<bool()> dragHoldsObject;
    // GM.Instance.ReviewIconList_Find / ReviewWindow_Open. Empty: nothing happens.
    static inline std::function<void()> reviewIconListFind;
    static inline std::function<void()> reviewWindowOpen;
    // GM.Instance.TutoCheck. Empty: 0 (tutorial not finished).
    static inline std::function<int()> tutoCheck;
    // BGSoundCtrl.RainDrop_On. Empty: the effect "raindrop" is played directly.
    static inline std::function<void()> rainDropSound;
    // CoinsManager.MissionCoinList_call(type, count, value, origin): credits at once and
    // shows the flight. Empty: the currency is credited directly with no flight.
    static inline std::function<void(const std::string& type, int count, const std::string& value,
                                     GameObject* origin)>
        rewardFlight;
    // DataController.Instance.Pearl. Empty: the store key "PearlCount_Fernhollow".
    static inline std::function<int()> pearlGet;
    static inline std::function<void(int)> pearlSet;
    // DragAndDrop.Instance.tileSavePosition.NewPlantsInstantiate(num, type). Empty: the
    // plant is not planted (no garden in the scene).
    static inline std::function<void(int num, const std::string& type)> newPlantsInstantiate;

    // Calls with the meaning of an empty link.
    static bool dragHolding();
    static int tutorialDone();
    static void playRainDrop();
    static void reward(const std::string& type, int count, const std::string& value, GameObject* origin);
    static int pearl();
    static void setPearl(int value);
    static void plant(int num, const std::string& type);
    static void reviewIcons();
    static void reviewWindow();

    // Empties every link (tests; a scene that is going away).
    static void clear();
};

}  // namespace fh
