/*
 * Keeps the garden camera's place and size between runs: onFirstActive reads them,
 * CamPosition_Save writes them rounded to hundredths, and OnClickHomeButton resets them. vec2
 * mirrors the x and y last loaded or saved. z is not stored; loading and resetting both put it at
 * -100.
 */
#include "garden/cam_zoom_in_out.h"

#include "core/prefs_values.h"
#include "garden/camera_rules.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(CamZoomInOut)

void CamZoomInOut::fields(Fields& f) {
    f.field("vec2", vec2);
    f.operation("CamPosition_Save", this, &CamZoomInOut::CamPosition_Save);
    f.operation("OnClickHomeButton", this, &CamZoomInOut::OnClickHomeButton);
}

Camera* CamZoomInOut::camera() const { return gameObject().getComponent<Camera>(); }

void CamZoomInOut::onFirstActive() {
    // Each value falls back on its own, so a missing x still leaves the stored y in use.
    float x = getStoredFloat(xKey(), 110);
    float y = getStoredFloat(yKey(), -22);
    if (Camera* cam = camera()) cam->orthographicSize = getStoredFloat(sizeKey(), 10);
    gameObject().transform.localPosition = {x, y, -100};
    vec2 = {x, y};
}

void CamZoomInOut::CamPosition_Save() {
    const Vec3& p = gameObject().transform.localPosition;
    if (Camera* cam = camera()) prefs().setFloat(sizeKey(), garden::roundToHundredths(cam->orthographicSize));
    float y = garden::roundToHundredths(p.y);
    float x = garden::roundToHundredths(p.x);
    prefs().setFloat(yKey(), y);
    prefs().setFloat(xKey(), x);
    vec2 = {x, y};
}

void CamZoomInOut::OnClickHomeButton() {
    prefs().setFloat(yKey(), -2.7f);
    prefs().setFloat(xKey(), -2.2f);
    gameObject().transform.localPosition = {-2.2f, -2.7f, -100};
    if (Camera* cam = camera()) cam->orthographicSize = 10;
    // Comes last because it reads the place and size set above; it also stores the size and
    // updates vec2.
    CamPosition_Save();
}

}  // namespace fh
