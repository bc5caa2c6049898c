#pragma once
// The offers' captions are optional scene fields: a scene without one keeps its words.
#include <string>

#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

inline void setLabel(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace fh
