#include "quests/main_quest_slider.h"

#include <string>

#include "platform/registry.h"
#include "platform/ui_show.h"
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
    if (slider && max > 0) slider->setValue(float(current) / float(max));
}

void MainQuestSlider::SliderButton() {
    // Scene bindings cannot know which step is current; only the current one counts.
    MainQuest_Ctrl* quests = MainQuest_Ctrl::instance.get();
    if (!quests || !quests->isCurrent(MQenum)) return;
    if (current < max) {
        current += 1;
        if (slider) {
            slider->gameObject().setActive(true);
            slider->setValue(float(current) / float(max));
        }
    }
    if (current >= max) {
        quests->MQNumber_Check(MQenum);
        current = 0;
    }
    showCount();
}

void MainQuestSlider::showCount() { setText(sliderText, std::to_string(current) + "/" + std::to_string(max)); }

}  // namespace fh
