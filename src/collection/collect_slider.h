#pragma once
// One progress bar of the collection book: "3/20" and its fill.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace fh {

class CollectSlider : public Component {
public:
    Ref<Slider> slider;
    int current = 0;
    int max = 0;
    Ref<Text> sliderText;

    void fields(Fields& f) override;
    void SliderStart(int Cur, int Max);
};

}  // namespace fh
