#pragma once
// A drag-and-pinch camera control driven by a UI surface's drag events.
#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"

namespace fh {

class CamMoveDragZoom : public Component {
public:
    float moveSpeed = 1;
    float zoomSpeed = 1;
    Ref<Camera> cam;
    Vec2 prevPos;
    float prevDistance = 0;
    bool touchbool = false;

    void fields(Fields& f) override;
    void onFirstActive() override;

    void OnDrag();
    void ExitDrag();
};

}  // namespace fh
