#include "collection/collect_slider.h"

#include <string>

#include "platform/registry.h"

namespace fh {

FH_COMPONENT(CollectSlider)

void CollectSlider::fields(Fields& f) {
    f.required("slider", slider);
    f.field("current", current);
    f.field("max", max);
    f.required("sliderText", sliderText);
}

void CollectSlider::SliderStart(int Cur, int Max) {
    current = Cur;
    max = Max;
    sliderText->text = std::to_string(Cur) + "/" + std::to_string(Max);
    // A kind with no entries shows an empty bar rather than a division by zero.
    slider->setValue(Max > 0 ? float(Cur) / float(Max) : 0.f);
}

}  // namespace fh
