#include "quests/guide_quest_slider.h"

#include <string>

#include "platform/registry.h"
#include "platform/ui_show.h"
#include "quests/quest_count.h"
#include "quests/guide_quest_ctrl.h"

namespace fh {

FH_COMPONENT(GuideQuestSlider)

void GuideQuestSlider::fields(Fields& f) {
    f.required("Guidenum", Guidenum);
    f.required("slider", slider);
    f.required("sliderText", sliderText);
    f.field("max", max);
    f.operation("SliderButton", this, &GuideQuestSlider::SliderButton);
}

// the slider keeps the value the scene gives it
void GuideQuestSlider::onFirstActive() { showCount(); }

void GuideQuestSlider::SliderButton() {
    // every pot tap reaches both counting bars; only the one shown counts it
    if (!gameObject().activeInHierarchy()) return;
    if (countQuestStep(current, max, slider)) {
        if (GuideQuest_Ctrl* guide = GuideQuest_Ctrl::instance.get()) guide->GuideNumber_Check(Guidenum);
        current = 0;
    }
    showCount();
}

void GuideQuestSlider::showCount() { setText(sliderText, questCountText(current, max)); }

}  // namespace fh
