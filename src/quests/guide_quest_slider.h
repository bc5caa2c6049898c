#pragma once
// A counting bar of the tutorial: a progress slider and "count/max".
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class GuideQuestSlider : public Component {
public:
    int Guidenum = 0;  // the guide step of this bar, 1 or 2
    Ref<Slider> slider;
    Ref<Text> sliderText;
    int current = 0;  // not saved
    int max = 10;

    void SliderButton();

    void fields(Fields& f) override;
    void onFirstActive() override;

private:
    void showCount();
};

}  // namespace fh
