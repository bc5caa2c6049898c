#pragma once
// The screen and its 9:16 frame. UI is laid out in a 1080 x 1920 reference canvas.
#include "platform/math.h"

namespace fh {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

// The largest rectangle of the given aspect (width / height) centred in a screen of
// w x h pixels, in pixels with the origin at the top left.
Rect letterbox(float screenW, float screenH, float aspect);

struct Screen {
    int width = 1080, height = 1920;  // pixels

    Rect frame() const { return letterbox(float(width), float(height), kReferenceWidth / kReferenceHeight); }
    // Reference coordinates (origin top left, y down) to screen pixels and back.
    Vec2 referenceToScreen(Vec2 r) const;
    Vec2 screenToReference(Vec2 s) const;
};

}  // namespace fh
