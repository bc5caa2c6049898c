/*
 * Shows progress as a count and a bar: the text is written on activation, the slider is set on
 * each frame.
 */
#include "shell/exit_special_slider.h"

#include <string>

#include "platform/registry.h"

namespace fh {

void ExitSpecialSlider::fields(Fields& f) {
    f.required("slider", slider);
    f.required("countText", countText);
    f.field("current", current);
    f.field("max", max);
}

void ExitSpecialSlider::onActivate() {
    countText->text = std::to_string(current) + "/" + std::to_string(max);
}

void ExitSpecialSlider::onFrame() {
    // Without the float casts 3 of 10 would divide to 0; a max of 0 leaves the slider where it is.
    if (max != 0) slider->setValue(float(current) / float(max));
}

FH_COMPONENT(ExitSpecialSlider)

}  // namespace fh
