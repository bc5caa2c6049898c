/*
 * Sets the viewport of the camera on its own object once, from the screen size at first
 * activation; without a camera it does nothing.
 */
#include "garden/camera_resolution.h"

#include "garden/camera_rules.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(CameraResolution)

void CameraResolution::onFirstActive() {
    auto* cam = gameObject().getComponent<Camera>();
    if (!cam) return;
    const Screen& screen = engine().screen();
    cam->viewport = garden::letterboxViewport(cam->viewport, float(screen.width), float(screen.height));
}

}  // namespace fh
