/*
 * Counts actions on one quest bar and reports to MainQuest_Ctrl when it is full. SliderButton
 * first asks the controller whether this bar's step is current, then adds one, and redraws the
 * count text at the end.
 */
#include "quests/main_quest_slider.h"

#include <string>

#include "platform/registry.h"
#include "platform/ui_show.h"
#include "quests/quest_count.h"
#include "quests/main_quest_ctrl.h"

namespace fh {

FH_COMPONENT(MainQuestSlider)

void MainQuestSlider::fields(Fields& f) {
    f.required("MQenum", MQenum);
    f.required("TitleText", TitleText);
    f.required("slider", slider);
    f.required("sliderText", sliderText);
    f.field("max", max);
    f.operation("SliderButton", this, &MainQuestSlider::SliderButton);
}

void MainQuestSlider::onFirstActive() {
    showCount();
    // The check on max keeps the division away from zero.
    if (slider && max > 0) slider->setValue(float(current) / float(max));
}

void MainQuestSlider::SliderButton() {
    // Scene bindings cannot know which step is current; only the current one counts.
    MainQuest_Ctrl* quests = MainQuest_Ctrl::instance.get();
    if (!quests || !quests->isCurrent(MQenum)) return;
    if (countQuestStep(current, max, slider)) {
        quests->MQNumber_Check(MQenum);
        // With max 10 the tenth action makes the bar full; the controller pays and moves on first,
        // then the count restarts and the text reads 0/10.
        current = 0;
    }
    showCount();
}

void MainQuestSlider::showCount() { setText(sliderText, questCountText(current, max)); }

}  // namespace fh
