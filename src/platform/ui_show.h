#pragma once
// Small helpers for the display objects a component's scene fields name. The scene
// loader stops at a required field left out, so these expect the object to be there.
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

inline void setShown(const Ref<GameObject>& obj, bool shown) { obj->setActive(shown); }

inline void setShown(GameObject* obj, bool shown) { obj->setActive(shown); }

inline void setText(const Ref<Text>& label, const std::string& text) { label->text = text; }

inline bool isShown(const Ref<GameObject>& obj) { return obj->activeSelf(); }

}  // namespace fh
