#pragma once
// Small helpers for display objects that the scene may or may not provide: a missing
// object skips the effect.
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

inline void setShown(const Ref<GameObject>& obj, bool shown) {
    if (obj) obj->setActive(shown);
}

inline void setShown(GameObject* obj, bool shown) {
    if (obj) obj->setActive(shown);
}

inline void setText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

inline bool isShown(const Ref<GameObject>& obj) { return obj && obj->activeSelf(); }

}  // namespace fh
