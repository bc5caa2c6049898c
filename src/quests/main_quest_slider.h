#pragma once
// One main quest step in the quest bar: its title, a progress slider and "count/max".
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class MainQuestSlider : public Component {
public:
    int MQenum = 0;
    Ref<Text> TitleText;
    Ref<Slider> slider;
    Ref<Text> sliderText;
    int current = 0;  // not saved: an unfinished step counts from 0 after a restart
    int max = 10;

    // Counts one action; a bar other than the current step's changes nothing.
    void SliderButton();

    void fields(Fields& f) override;
    void onFirstActive() override;

private:
    void showCount();
};

}  // namespace fh
