/*
 * Copies the source object's own active flag to the shown object on each frame, calling setActive
 * only when the two differ.
 */
#include "shell/shown_with.h"

#include "platform/registry.h"

namespace fh {

void ShownWith::fields(Fields& f) {
    f.required("source", source);
    f.required("shows", shows);
}

void ShownWith::onFrame() {
    if (!source || !shows) return;
    const bool on = source->activeSelf();
    if (shows->activeSelf() != on) shows->setActive(on);
}

FH_COMPONENT(ShownWith)

}  // namespace fh
