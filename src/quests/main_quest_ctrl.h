#pragma once
// The main quests: sixteen steps shown one at a time in the quest bar on the home screen,
// each counting one kind of player action and paying diamonds when it is full.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace fh {

class MainQuestSlider;

// The player actions the quest steps count.
enum class QuestAction {
    TapPot, Collect, OpenGarden, DragPlant, SpeedBoost, AutoOn, Roulette, Draw,
    DailyReward, WatchAd, BuyItem1, BuyItem2, BuyItem3,
};

struct MainQuestStep {
    QuestAction action;
    const char* english;
    const char* korean;
};
inline constexpr int kMainQuestCount = 16;
// Step by level: the action it counts and its title in both languages.
const MainQuestStep& mainQuestStep(int level);
// Diamonds for clearing the step of `level`.
int mainQuestReward(int level);

class MainQuest_Ctrl : public Component {
public:
    static inline Ref<MainQuest_Ctrl> instance;

    float speed = 800;
    Vec3 moveSpot;
    Ref<GameObject> startPos, endPos;
    Ref<GameObject> rewardPos;
    bool movebool = false;
    Ref<GameObject> MainRoot;
    std::vector<Ref<MainQuestSlider>> MQbarList;  // index = level
    std::vector<std::string> MQbarStr;             // titles in the run's language

    int MainQuestLevel() const;
    void setMainQuestLevel(int value);
    int MainQuestClear() const;
    void setMainQuestClear(int value);

    void MQcurrentPlus(int num);
    void MQbarReset();
    void MoveStart();
    // The step clear of a full bar, decided by the bar's own step number.
    void MQNumber_Check(int MQenum);

    // Counts `action` for the current step when that step asks for it.
    void Count(QuestAction action);
    // The item purchases that the item steps count.
    void ItemPurchased(int itemNum);
    // A rewarded ad watched to its end; the ad front calls it.
    void AdWatched();
    // True when `level` is the step shown now.
    bool isCurrent(int level) const;

    void fields(Fields& f) override;
    void onCreate() override;
    void onActivate() override;
    void onFirstActive() override;
    void onFrame() override;

private:
    void fillTitles();
    std::string key = "Fernhollow";
    bool running_ = false;  // the bar was shown at this start-up
};

// Counts one action for the main quests when the quest manager is in the scene.
void countQuestAction(QuestAction action);

}  // namespace fh
