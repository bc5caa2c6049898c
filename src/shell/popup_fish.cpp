/*
 * Registers by name the operation that deactivates this object, so scene data can call it.
 */
#include "shell/popup_fish.h"

#include "platform/registry.h"

namespace fh {

void PopupFish::fields(Fields& f) { f.operation("PopupFishAni_False", this, &PopupFish::PopupFishAni_False); }

void PopupFish::PopupFishAni_False() { gameObject().setActive(false); }

FH_COMPONENT(PopupFish)

}  // namespace fh
