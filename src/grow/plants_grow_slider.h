#pragma once
// The pot's growth meter: bar, percent text and the sprout stage.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace fh {

class PlantsGrowSlider : public Component {
public:
    Ref<Slider> slider;
    Ref<Text> sliderText;
    // Copy of GrowCurrent and GrowMax as of the last SliderStart; the seed gate uses it.
    int current = 0;
    int max = 0;

    void fields(Fields& f) override;
    void onFrame() override;

    void SliderStart();
    void PerZeroCheck(int type);

    // "98.0%": percent with one decimal, the culture's separators.
    static std::string percentText(float percent);
    // Sprout stage 0..6 for a percent.
    static int sproutStage(float percent);

private:
    float percent() const;
};

}  // namespace fh
