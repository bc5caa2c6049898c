/*
 * Shows one day's label and reward and keeps its claim mark in the store, under a key built from
 * daystr, so two bars with the same daystr would share one mark and a renamed day would lose its
 * own.
 */
#include "timers/dailybar_info.h"

#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui_show.h"

namespace fh {

void DailybarInfo::fields(Fields& f) {
    f.required("itemType", itemType);
    f.required("RewardColor", RewardColor);
    f.required("daystr", daystr);
    f.required("dayText", dayText);
    f.required("rewardcount", rewardcount);
    f.required("rewardcountText", rewardcountText);
    f.field("claimedMark", claimedMark);
    f.operation("LoadDailybar", this, &DailybarInfo::LoadDailybar);
    f.operation("ClearDailybar", this, &DailybarInfo::ClearDailybar);
    f.operation("ResetDailybar", this, &DailybarInfo::ResetDailybar);
}

void DailybarInfo::onCreate() {
    setText(dayText, daystr);
    setText(rewardcountText, "x " + std::to_string(rewardcount));
    LoadDailybar();
}

void DailybarInfo::LoadDailybar() {
    Typeint = getStoredInt(storeKey(), 0);
    rewardType = Typeint != 0 ? RewardType::Clear : RewardType::Idle;
    if (claimedMark) setShown(claimedMark, rewardType == RewardType::Clear);
}

// Clear means claimed here: this stores 1 and leaves rewardType and the mark on screen as they
// were until LoadDailybar runs.
void DailybarInfo::ClearDailybar() { prefs().setInt(storeKey(), 1); }
void DailybarInfo::ResetDailybar() {
    prefs().setInt(storeKey(), 0);
    LoadDailybar();
}

FH_COMPONENT(DailybarInfo)

}  // namespace fh
