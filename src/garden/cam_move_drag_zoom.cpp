/*
 * Turns OnDrag calls into camera movement: two touches zoom the main camera, one touch pans it.
 * Each call is measured against the touch data kept from the one before, so ExitDrag has to clear
 * that memory when a gesture ends.
 */
#include "garden/cam_move_drag_zoom.h"

#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(CamMoveDragZoom)

void CamMoveDragZoom::fields(Fields& f) {
    f.field("moveSpeed", moveSpeed);
    f.field("zoomSpeed", zoomSpeed);
    f.field("touchbool", touchbool);
    f.operation("OnDrag", this, &CamMoveDragZoom::OnDrag);
    f.operation("ExitDrag", this, &CamMoveDragZoom::ExitDrag);
}

void CamMoveDragZoom::onFirstActive() { cam = Ref<Camera>(Camera::main()); }

void CamMoveDragZoom::OnDrag() {
    if (touchbool || !cam) return;
    Input& in = input();
    float dt = float(deltaTime());
    if (in.touchCount() == 2) {
        float d = (in.touch(0).position - in.touch(1).position).length();
        // Zero means no earlier distance, so the first pinch call only records one.
        if (prevDistance == 0) {
            prevDistance = d;
            return;
        }
        if (d > prevDistance && cam->orthographicSize > 5)
            cam->orthographicSize -= zoomSpeed * dt;
        else if (d < prevDistance && cam->orthographicSize < 18)
            cam->orthographicSize += zoomSpeed * dt;
        prevDistance = d;
        return;
    }
    if (in.touchCount() != 1) return;
    Vec2 now = in.touch(0).position;
    if (!(prevPos == Vec2{0, 0})) {
        Vec2 step = now - prevPos;
        float len = step.length();
        if (len > 0) {
            // screen y runs down, world y up
            Vec2 dir{step.x / len, -step.y / len};
            // The camera moves against the finger so the picture follows it: a screen step of (3,
            // 4) gives dir (0.6, -0.8), which sends the camera left and up.
            Transform& t = cam->gameObject().transform;
            t.localPosition.x -= dir.x * moveSpeed * dt;
            t.localPosition.y -= dir.y * moveSpeed * dt;
        }
    }
    prevPos = now;
}

void CamMoveDragZoom::ExitDrag() {
    prevPos = {0, 0};
    prevDistance = 0;
}

}  // namespace fh
