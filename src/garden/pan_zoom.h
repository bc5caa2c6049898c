#pragma once
// The garden camera control: hold and move the map to pan, pinch or wheel to zoom,
// always keeping the view on the map; the place is saved at every release.
#include "garden/camera_rules.h"
#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/renderer.h"

namespace fh {

class CamZoomInOut;

class PanZoom : public Component {
public:
    Ref<Camera> cam;
    Vec3 touchStart;
    float zoomOutMin = 1;
    float zoomOutMax = 8;
    int pointerId = 0;
    Ref<GameObject> target;
    Ref<SpriteRenderer> mapRenderer;
    float mapMinX = 0, mapMaxX = 0, mapMinY = 0, mapMaxY = 0;
    Ref<CamZoomInOut> camZoomInOut;

    void fields(Fields& f) override;
    void onCreate() override;
    void onFrame() override;

    // Zooms in by `amount` (negative: out) within the limits, then keeps the view on
    // the map.
    void zoom(float amount);
    // The camera position kept inside the map at the current size.
    Vec3 clampCamera(Vec3 wanted) const;
    // The map object under a screen point, seen through the garden camera.
    GameObject* grabMap(Vec2 screen) const;

private:
    garden::MapEdges edges() const { return {mapMinX, mapMaxX, mapMinY, mapMaxY}; }
    Vec3 worldUnderPointer() const;
};

}  // namespace fh
