#include "quests/guide_quest_slider.h"

#include <string>

#include "platform/registry.h"
#include "platform/ui_show.h"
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
    if (current < max) {
        current += 1;
        if (slider) {
            slider->gameObject().setActive(true);
            slider->setValue(float(current) / float(max));
        }
    }
    if (current >= max) {
        if (GuideQuest_Ctrl* guide = GuideQuest_Ctrl::instance.get()) guide->GuideNumber_Check(Guidenum);
        current = 0;
    }
    showCount();
}

void GuideQuestSlider::showCount() { setText(sliderText, std::to_string(current) + "/" + std::to_string(max)); }

}  // namespace fh
