/*
 * Leads the player through one claim: DailyStart opens the panel after a delay,
 * RewardListButtonCheck offers either the claim or the close button, RewardBtn_On shows the reward
 * and RewardPanelBtn_OK pays it. The stored day index picks the bar and the amount. A claim leaves
 * the index alone until PHPTimeLoad counts the next day, except on the last day, which moves it to
 * 8 at once and ends the reward. Whether a day is claimed is kept by its DailybarInfo.
 */
#include "timers/daily_reward_ctrl.h"

#include <algorithm>

#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "shell/coins_manager.h"
#include "shell/language_ctrl.h"
#include "platform/ui_show.h"
#include "timers/php_time_load.h"
#include "quests/main_quest_ctrl.h"

namespace fh {

namespace {
// Indexed by day, so it needs kLastDay + 1 entries: day 0 pays 3 and day 7 pays 100, or 200 when
// doubled.
constexpr int kDiamondsByDay[DailyRewardCtrl::kLastDay + 1] = {3, 6, 9, 12, 15, 18, 21, 100};
}  // namespace

void DailyRewardCtrl::fields(Fields& f) {
    f.required("parentbar", parentbar);
    f.field("barList", barList);
    f.required("CloseBtn", CloseBtn);
    f.required("RewardBtn", RewardBtn);
    f.required("DailyMainPanel", DailyMainPanel);
    f.required("RewardPanel", RewardPanel);
    f.required("RewardText", RewardText);
    f.required("RewardIcon", RewardIcon);
    f.required("GetrewardText", GetrewardText);
    f.field("adMobManager", adMobManager);
    f.field("Adsbool", Adsbool);
    f.operation("RewardBtn_On", this, &DailyRewardCtrl::RewardBtn_On);
    f.operation("RewardPanelBtn_OK", this, &DailyRewardCtrl::RewardPanelBtn_OK);
    f.operation("CloseBtn_Close", this, &DailyRewardCtrl::CloseBtn_Close);
    f.operation("RewardListButtonCheck", this, &DailyRewardCtrl::RewardListButtonCheck);
    f.operation("MainPanelOn", this, &DailyRewardCtrl::MainPanelOn);
}

int DailyRewardCtrl::GetDailyReward() const { return getStoredInt("GetDaily" + key, 0); }
void DailyRewardCtrl::setGetDailyReward(int day) { prefs().setInt("GetDaily" + key, day); }

int DailyRewardCtrl::rewardFor(int day, bool doubled) {
    if (day < 0 || day > kLastDay) return 0;
    return kDiamondsByDay[day] * (doubled ? 2 : 1);
}

void DailyRewardCtrl::onCreate() {
    instance = Ref<DailyRewardCtrl>(this);
    // The bars are the children of parentbar in day order; a scene that gives no
    // length takes them all.
    if (!parentbar) return;
    if (barList.empty()) barList.resize(static_cast<std::size_t>(parentbar->childCount()));
    for (std::size_t i = 0; i < barList.size(); ++i)
        barList[i] = Ref<GameObject>(parentbar->child(static_cast<int>(i)));
}

void DailyRewardCtrl::onFirstActive() { DailyStart(); }

void DailyRewardCtrl::DailyStart() {
    if (GetDailyReward() > kLastDay) {
        CloseBtn_Close();
        return;
    }
    // firstbool lets the panel be scheduled once per object; later calls, after a claim or a newly
    // counted day, do not open it again.
    if (!firstbool) invoke("MainPanelOn", kPanelDelay);
    firstbool = true;
    logf("Daily Start: {}", GetDailyReward());
}

void DailyRewardCtrl::MainPanelOn() {
    setShown(DailyMainPanel, true);
    RewardListButtonCheck();
}

// Null for a day outside the list, an empty slot or an object without a DailybarInfo, so callers
// have to check.
DailybarInfo* DailyRewardCtrl::bar(int day) const {
    if (day < 0 || static_cast<std::size_t>(day) >= barList.size()) return nullptr;
    GameObject* obj = barList[static_cast<std::size_t>(day)].get();
    return obj ? obj->getComponent<DailybarInfo>() : nullptr;
}

void DailyRewardCtrl::RewardListButtonCheck() {
    const int today = GetDailyReward();
    // Today's bar is coloured too: at index 3, bars 0 to 3 change and the later ones keep their
    // colour.
    for (int day = 0; day <= today; ++day) {
        DailybarInfo* info = bar(day);
        if (!info) continue;
        if (auto* image = info->gameObject().getComponent<Image>()) image->color = info->RewardColor;
    }
    DailybarInfo* current = bar(today);
    const bool claimable = current && current->rewardType == RewardType::Idle;
    setShown(RewardBtn, claimable);
    setShown(CloseBtn, !claimable);
    setText(GetrewardText, koreanLanguage() ? "받기" : "Get");
}

void DailyRewardCtrl::RewardBtn_On() {
    DailybarInfo* current = bar(GetDailyReward());
    if (!current) return;
    setShown(RewardPanel, true);
    // The number shown comes from the bar's rewardcount but the payment from kDiamondsByDay, so a
    // change to one needs the same change in the other.
    setText(RewardText, "x " + std::to_string(current->rewardcount * (Adsbool ? 2 : 1)));
    for (auto& icon : RewardIcon) setShown(icon, false);
    const auto iconIndex = static_cast<std::size_t>(current->itemType);
    if (iconIndex < RewardIcon.size()) setShown(RewardIcon[iconIndex], true);
}

void DailyRewardCtrl::RewardPanelBtn_OK() {
    const int today = GetDailyReward();
    if (today > kLastDay) return;
    // the diamonds and the day's claimed mark go in together: a day is paid exactly once
    prefs().batch([&] {
        logf("GetDailyReward: {}", today);
        const int amount = rewardFor(today, Adsbool);
        // On day 7 without doubling, 100 diamonds are credited while 30 fly; day 1 sends all 6.
        payReward(Reward::dia(amount), std::min(amount, kMostIcons), &gameObject());
        countQuestAction(QuestAction::DailyReward);
        Adsbool = false;
        if (DailybarInfo* current = bar(today)) {
            // ClearDailybar stores only the mark; LoadDailybar then brings rewardType up to date,
            // without which RewardListButtonCheck below would offer the same day again.
            current->ClearDailybar();
            current->LoadDailybar();
        }
        setShown(RewardPanel, false);
        // On the last claim the index still reads 7 here, so DailyStart does not close the panel
        // and the player can do it with the close button.
        DailyStart();
        RewardListButtonCheck();
        if (today == kLastDay) {
            // The last claim ends the reward: the server is not asked again.
            setGetDailyReward(kLastDay + 1);
            return;
        }
        if (auto* clock = gameObject().getComponent<PHPTimeLoad>()) {
            // Set before the request, so that its answer also becomes the start of the new wait in
            // memory and the time left is shown.
            clock->ResetTimebool = true;
            clock->DayTimerStart();
        }
    });
}

void DailyRewardCtrl::CloseBtn_Close() { setShown(DailyMainPanel, false); }

FH_COMPONENT(DailyRewardCtrl)

}  // namespace fh
