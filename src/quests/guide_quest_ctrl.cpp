/*
 * Walks the player through tutorial steps 0 to 3, showing at most one guide bar at a time. When
 * the tutorial flag is still 0, onFirstActive enters at the stored level. Later a full counting
 * bar calls GuideNumber_Check, which leads from bar 1 to step 2 and from bar 2 to step 3. Step 3
 * has no bar: it taps the pot and raises the flag, so onFirstActive returns early from then on.
 */
#include "quests/guide_quest_ctrl.h"

#include "core/prefs_values.h"
#include "grow/plants_auto_ctrl.h"
#include "grow/plants_grow_ctrl.h"
#include "platform/registry.h"
#include "platform/engine.h"
#include "platform/ui_show.h"
#include "shell/gm.h"

namespace fh {

FH_COMPONENT(GuideQuest_Ctrl)

namespace {

void tapPot() {
    if (PlantsGrowCtrl* pot = PlantsGrowCtrl::instance.get()) pot->OnClickBtn_Tap(0);
}

}  // namespace

void GuideQuest_Ctrl::fields(Fields& f) {
    f.required("Guidbar", Guidbar);
    f.operation("GQcurrentPlus", this, &GuideQuest_Ctrl::GQcurrentPlus);
}

void GuideQuest_Ctrl::onCreate() { instance = Ref<GuideQuest_Ctrl>(this); }

int GuideQuest_Ctrl::GuideTutoLevel() const { return getStoredInt("GuideTutoLevel_" + key, 0); }

void GuideQuest_Ctrl::onFirstActive() {
    if (GM::Instance().TutoCheck() != 0) return;
    hideBars();
    GQcurrentPlus(GuideTutoLevel());
}

void GuideQuest_Ctrl::GQcurrentPlus(int num) {
    if (num < 0 || num > 3) return;
    hideBars();
    switch (num) {
    case 0: showBar(0); break;
    case 1:
        showBar(1);
        tapPot();
        break;
    case 2:
        showBar(2);
        if (PlantsAutoCtrl* autoGrow = PlantsAutoCtrl::instance.get()) autoGrow->OnClickBtn_AutoStop();
        break;
    case 3: {
        tapPot();
        GM& gm = GM::Instance();
        gm.setTutoCheck(gm.TutoCheck() + 1);
        break;
    }
    }
}

// A full bar 1 opens step 2 and a full bar 2 opens step 3; other numbers change nothing. Guidenum
// itself is not changed, so one call never advances two steps.
void GuideQuest_Ctrl::GuideNumber_Check(int Guidenum) {
    if (Guidenum == 1) GQcurrentPlus(2);
    if (Guidenum == 2) GQcurrentPlus(3);
}

void GuideQuest_Ctrl::hideBars() {
    for (auto& bar : Guidbar)
        if (bar) setShown(bar, false);
}

void GuideQuest_Ctrl::showBar(int index) {
    if (index < int(Guidbar.size()) && Guidbar[size_t(index)]) setShown(Guidbar[size_t(index)], true);
}

}  // namespace fh
