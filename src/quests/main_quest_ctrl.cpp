/*
 * Counts player actions towards one quest step at a time and pays diamonds when a step is cleared.
 * Count passes an action to the current step's bar only if that step asks for it. A full bar is
 * cleared through MQNumber_Check, which pays and shows the next bar. The level and the finished
 * flag live in the preferences, while running_ lasts only for this run. Separately, MoveStart and
 * onFrame slide the whole quest bar out and back.
 */
#include "quests/main_quest_ctrl.h"

#include <cmath>

#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui_show.h"
#include "quests/main_quest_slider.h"
#include "shell/coins_manager.h"
#include "shell/gm.h"
#include "shell/language_ctrl.h"

namespace fh {

FH_COMPONENT(MainQuest_Ctrl)

namespace {

const MainQuestStep kSteps[kMainQuestCount] = {
    {QuestAction::TapPot, "Tap the flowerpot", "화분을 탭하세요"},
    {QuestAction::Collect, "Collect plants", "식물을 수집하세요"},
    {QuestAction::OpenGarden, "Visit the garden", "정원에 가 보세요"},
    {QuestAction::BuyItem1, "Upgrade item 1", "아이템 1을 업그레이드하세요"},
    {QuestAction::DragPlant, "Move a plant in the garden", "정원의 식물을 옮겨 보세요"},
    {QuestAction::SpeedBoost, "Use the speed boost", "성장 가속을 사용하세요"},
    {QuestAction::AutoOn, "Turn on Auto", "오토를 켜 보세요"},
    {QuestAction::Collect, "Collect plants", "식물을 수집하세요"},
    {QuestAction::Roulette, "Spin the roulette", "룰렛을 돌려 보세요"},
    {QuestAction::Draw, "Draw in the Draw tab", "뽑기 탭에서 뽑기를 하세요"},
    {QuestAction::BuyItem1, "Upgrade item 1", "아이템 1을 업그레이드하세요"},
    {QuestAction::BuyItem2, "Buy item 2", "아이템 2를 구매하세요"},
    {QuestAction::DailyReward, "Claim a daily reward", "출석 보상을 받으세요"},
    {QuestAction::WatchAd, "Watch an ad", "광고를 시청하세요"},
    {QuestAction::Collect, "Collect plants", "식물을 수집하세요"},
    {QuestAction::BuyItem3, "Buy item 3", "아이템 3을 구매하세요"},
};

// Exact equality is enough here because moveSpot is copied from these same positions, not
// calculated.
bool samePlace(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
Vec3 localOf(const Ref<GameObject>& o) { return o ? o->transform.localPosition : Vec3{}; }

}  // namespace

// There is no range check: level must be 0 to 15.
const MainQuestStep& mainQuestStep(int level) { return kSteps[level]; }

// Levels 0 to 4 pay 3 each, 5 to 10 pay 5, 11 to 14 pay 7 and level 15 pays 10, so all the steps
// together pay 15 + 30 + 28 + 10 = 83 diamonds.
int mainQuestReward(int level) {
    if (level <= 4) return 3;
    if (level <= 10) return 5;
    if (level <= 14) return 7;
    return 10;
}

void countQuestAction(QuestAction action) {
    if (MainQuest_Ctrl* quests = MainQuest_Ctrl::instance.get()) quests->Count(action);
}

void MainQuest_Ctrl::fields(Fields& f) {
    f.field("speed", speed);
    f.required("startPos", startPos);
    f.required("endPos", endPos);
    f.required("rewardPos", rewardPos);
    f.required("MainRoot", MainRoot);
    f.required("MQbarList", MQbarList);
    f.operation("MQcurrentPlus", this, &MainQuest_Ctrl::MQcurrentPlus);
    f.operation("MQbarReset", this, &MainQuest_Ctrl::MQbarReset);
    f.operation("AdWatched", this, &MainQuest_Ctrl::AdWatched);
}

void MainQuest_Ctrl::onCreate() { instance = Ref<MainQuest_Ctrl>(this); }

// Level and finished flag both default to 0, so a fresh install starts unfinished at level 0. The
// key is part of the stored names; changing it would lose saved progress.
int MainQuest_Ctrl::MainQuestLevel() const { return getStoredInt("MainQuestLevel_" + key, 0); }
void MainQuest_Ctrl::setMainQuestLevel(int value) { prefs().setInt("MainQuestLevel_" + key, value); }
int MainQuest_Ctrl::MainQuestClear() const { return getStoredInt("MainQuestClear_" + key, 0); }
void MainQuest_Ctrl::setMainQuestClear(int value) { prefs().setInt("MainQuestClear_" + key, value); }

void MainQuest_Ctrl::onActivate() { MoveStart(); }

void MainQuest_Ctrl::onFirstActive() {
    // running_ stays false on this path, so Count ignores actions even if the tutorial ends later
    // in the same run.
    if (MainQuestClear() > 0 || GM::Instance().TutoCheck() == 0) {
        setShown(MainRoot, false);
        return;
    }
    running_ = true;
    setShown(MainRoot, true);
    MQcurrentPlus(MainQuestLevel());
}

void MainQuest_Ctrl::fillTitles() {
    const bool korean = koreanLanguage();
    // Cleared first because each step change refills the list; one title per step keeps the index
    // equal to the level.
    MQbarStr.clear();
    for (const MainQuestStep& step : kSteps) MQbarStr.push_back(korean ? step.korean : step.english);
}

void MainQuest_Ctrl::MQcurrentPlus(int num) {
    // the saved level always names a bar of the list
    if (num < 0 || num >= kMainQuestCount) return;
    setMainQuestLevel(num);
    MQbarReset();
    if (num >= int(MQbarList.size()) || !MQbarList[size_t(num)]) return;
    MainQuestSlider& bar = *MQbarList[size_t(num)];
    bar.gameObject().setActive(true);
    fillTitles();
    setText(bar.TitleText, MQbarStr[size_t(num)]);
}

void MainQuest_Ctrl::MQbarReset() {
    for (auto& bar : MQbarList)
        if (bar) bar->gameObject().setActive(false);
}

void MainQuest_Ctrl::MoveStart() {
    if (MainQuestClear() > 0) {
        setShown(MainRoot, false);
        return;
    }
    movebool = true;
    // Heads for the end if the last target was the start, otherwise for the start, so a call while
    // the bar is on its way out turns it round.
    moveSpot = samePlace(moveSpot, localOf(startPos)) ? localOf(endPos) : localOf(startPos);
}

void MainQuest_Ctrl::onFrame() {
    if (!MainRoot) return;
    Vec3& at = MainRoot->transform.localPosition;
    if (movebool) {
        const Vec2 gap = moveSpot.xy() - at.xy();
        const float step = speed * float(deltaTime());
        const float distance = gap.length();
        // Lands exactly on the target once it is within one step, which prevents overshoot and a
        // division by zero at distance 0. At speed 800 a frame of 0.02 s moves the bar 16 units.
        const Vec2 next = distance <= step ? moveSpot.xy() : at.xy() + gap * (step / distance);
        at = {next.x, next.y, 0};
    }
    if ((moveSpot.xy() - at.xy()).length() < 0.01f) {
        movebool = false;
        // out and straight back
        if (samePlace(moveSpot, localOf(endPos))) {
            moveSpot = localOf(startPos);
            movebool = true;
        }
    }
}

// The step comes from MQenum alone and is not compared with the saved level, so the caller must
// pass the current step.
void MainQuest_Ctrl::MQNumber_Check(int MQenum) {
    if (MQenum < 0 || MQenum >= kMainQuestCount) return;
    MoveStart();
    const int diamonds = mainQuestReward(MQenum);
    // the diamonds and the next quest go in together: a quest is paid exactly once
    prefs().batch([&] {
        payReward(Reward::dia(diamonds), diamonds, rewardPos.get());
        if (MQenum < kMainQuestCount - 1) {
            MQcurrentPlus(MQenum + 1);
            return;
        }
        setMainQuestClear(1);
        setShown(MainRoot, false);
        MQbarReset();
    });
}

bool MainQuest_Ctrl::isCurrent(int level) const {
    // Clearing the last step leaves the saved level at 15, so the finished flag has to be tested
    // as well.
    return running_ && MainQuestClear() == 0 && MainQuestLevel() == level;
}

void MainQuest_Ctrl::Count(QuestAction action) {
    if (!running_ || MainQuestClear() != 0) return;
    const int level = MainQuestLevel();
    // Actions done ahead of their step are not banked: a roulette spin at level 5, which asks for
    // SpeedBoost, adds nothing towards level 8.
    if (level < 0 || level >= kMainQuestCount || kSteps[level].action != action) return;
    if (level < int(MQbarList.size()) && MQbarList[size_t(level)]) MQbarList[size_t(level)]->SliderButton();
}

void MainQuest_Ctrl::ItemPurchased(int itemNum) {
    if (itemNum == 1) Count(QuestAction::BuyItem1);
    if (itemNum == 2) Count(QuestAction::BuyItem2);
    if (itemNum == 3) Count(QuestAction::BuyItem3);
}

void MainQuest_Ctrl::AdWatched() { Count(QuestAction::WatchAd); }

}  // namespace fh
