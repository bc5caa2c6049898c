#pragma once
// The counting rule that the main and the guide quest bars share.
#include <string>

#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

// Adds one action while the bar is below its maximum and shows the progress; true when
// the bar is now full.
inline bool countQuestStep(int& current, int max, const Ref<Slider>& slider) {
    if (current < max) {
        current += 1;
        slider->gameObject().setActive(true);
        slider->setValue(float(current) / float(max));
    }
    return current >= max;
}

inline std::string questCountText(int current, int max) {
    return std::to_string(current) + "/" + std::to_string(max);
}

}  // namespace fh
