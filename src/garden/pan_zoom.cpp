/*
 * Moves and zooms the garden camera from drags, pinches and the wheel, keeping it inside the map.
 * A press that grabMap accepts sets `target`, and while it is set onFrame pans so that the world
 * point in touchStart stays under the pointer. Both panning and zooming end in clampCamera, which
 * relies on the map edges measured in onCreate.
 */
#include "garden/pan_zoom.h"

#include "garden/cam_zoom_in_out.h"
#include "garden/drag_and_drop.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/scene_loader.h"
#include "platform/ui.h"

namespace fh {

FH_COMPONENT(PanZoom)

void PanZoom::fields(Fields& f) {
    f.required("cam", cam);
    f.field("touchStart", touchStart);
    f.field("zoomOutMin", zoomOutMin);
    f.field("zoomOutMax", zoomOutMax);
    f.field("pointerId", pointerId);
    f.field("target", target);
    f.required("mapRenderer", mapRenderer);
    f.required("camZoomInOut", camZoomInOut);
}

// The edges are measured once; a map moved or resized later would need this run again.
void PanZoom::onCreate() {
    Vec2 c = mapRenderer->gameObject().worldPosition().xy();
    Rect bounds = mapRenderer->bounds();
    garden::MapEdges e = garden::mapEdgesOf(c, {bounds.w, bounds.h});
    mapMinX = e.minX;
    mapMaxX = e.maxX;
    mapMinY = e.minY;
    mapMaxY = e.maxY;
}

Vec3 PanZoom::clampCamera(Vec3 wanted) const {
    return garden::clampToMap(wanted, cam->orthographicSize, cam->aspect(), edges());
}

// The size changes first because clampCamera reads it: on a map with top edge 100, a camera at
// size 10 may stand at height 90, but at size 20 only at 80.
void PanZoom::zoom(float amount) {
    cam->orthographicSize = garden::zoomedSize(cam->orthographicSize, amount, zoomOutMin, zoomOutMax);
    Transform& t = cam->gameObject().transform;
    t.localPosition = clampCamera(t.localPosition);
}

GameObject* PanZoom::grabMap(Vec2 screen) const {
    Vec2 w = cam->screenToWorld(screen).xy();
    Physics& physics = engine().physics();
    int ignore = layerIndex("IgnoreRaycast");
    int panLayer = layerIndex("PanZoom");
    // An unknown layer has a negative index; nothing is then excluded here, while the mask below
    // becomes empty and no grab succeeds.
    std::uint32_t defaultMask = ignore < 0 ? 0xffffffffu : ~(1u << ignore);
    std::uint32_t fromPanZoom = panLayer < 0 || panLayer > 31 ? 0u : 0xffffffffu << panLayer;
    Collider2D* castA = physics.pointCast(w, defaultMask);
    Collider2D* castB = physics.pointCast(w, fromPanZoom);
    // Two hits are needed: one on the PanZoom layer or above, and a map-tagged one in the wider
    // cast.
    if (!castB || !castA || castA->gameObject().tag != "maptag") return nullptr;
    return &castA->gameObject();
}

Vec3 PanZoom::worldUnderPointer() const { return cam->screenToWorld(input().pointerPosition()); }

void PanZoom::onFrame() {
    // with the garden camera off there is no garden on screen to hold
    if (!cam->isActiveAndEnabled()) return;
    Input& in = input();

    if (in.pointerDown() && !pointerOverUi() && !target) {
        target = Ref<GameObject>(grabMap(in.pointerPosition()));
        if (target) touchStart = worldUnderPointer();
    }

    Transform& camera = cam->gameObject().transform;
    bool skipPinch = false;
    if (in.touchCount() == 2) {
        if (pointerOverUi()) {
            skipPinch = true;
        } else {
            DragAndDrop* drag = DragAndDrop::instance.get();
            // A plant being dragged blocks the pinch, and the return skips the rest of this frame
            // too.
            if (drag && drag->target) return;
        }
        if (!skipPinch) {
            const Touch& a = in.touch(0);
            const Touch& b = in.touch(1);
            zoom(garden::pinchAmount(a.position, a.delta, b.position, b.delta));
            // Lifting one finger lets go of the map; otherwise the remaining finger would pan from
            // the old touchStart and the view would jump.
            if (a.phase == TouchPhase::Ended || b.phase == TouchPhase::Ended) target.reset();
        }
    } else if (in.pointerHeld() && target) {
        Vec3 now = worldUnderPointer();
        // With touchStart at x 10 and the pointer now over 12, the camera moves by -2, which
        // brings 10 back under the pointer. So touchStart is not updated during a drag.
        Vec3 wanted = camera.localPosition + (touchStart - now);
        wanted.z = camera.localPosition.z;
        camera.localPosition = clampCamera(wanted);
    }

    // the wheel zooms over the map, held or not, as on every map; never through the UI
    if (in.wheel() != 0 && !target && !pointerOverUi() && grabMap(in.pointerPosition())) {
        zoom(in.wheel());
        camZoomInOut->CamPosition_Save();
    } else if (target) {
        // No save is needed here, as the release that ends the hold saves.
        zoom(in.wheel());
    }

    if (in.pointerUp()) {
        target.reset();
        camZoomInOut->CamPosition_Save();
    }
}

}  // namespace fh
