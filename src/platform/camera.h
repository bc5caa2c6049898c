#pragma once
// Orthographic cameras. Screen points are pixels, origin top left, y down; world
// points have y up.
#include <cstdint>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"

namespace fh {

class Camera : public Component {
public:
    float orthographicSize = 5;        // half the visible height, world units
    Color backgroundColor{0, 0, 0, 1};
    bool clearBackground = true;
    Rect viewport{0, 0, 1, 1};         // normalised screen rectangle, origin bottom left
    float depth = 0;                   // lower draws first
    std::uint32_t cullingMask = 0xffffffffu;  // layers it draws

    void fields(Fields& f) override;

    // The main camera: the enabled camera tagged "MainCamera" that is active in the
    // hierarchy; none when there is none.
    static Camera* main();

    Rect pixelRect() const;  // viewport in screen pixels, origin top left
    float aspect() const;    // width / height of the pixel rectangle
    Vec2 worldToScreen(Vec3 world) const;
    Vec3 screenToWorld(Vec2 screen) const;  // z = 0
    // World rectangle seen by the camera.
    Rect worldView() const;
};

}  // namespace fh
