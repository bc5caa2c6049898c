/*
 * Fits a fixed-aspect frame into the screen and maps points between that frame and the reference
 * canvas, working the frame out again on each call.
 */
#include "platform/screen.h"

#include <algorithm>

namespace fh {

Rect letterbox(float screenW, float screenH, float aspect) {
    if (screenW <= 0 || screenH <= 0 || aspect <= 0) return {0, 0, 0, 0};
    float w = screenW, h = screenH;
    // A 1920 x 1080 screen at 9:16 gives a frame 607.5 wide, starting at x = 656.25.
    if (screenW / screenH > aspect)
        w = screenH * aspect;  // too wide: bars left and right
    else
        h = screenW / aspect;  // too tall: bars above and below
    return {(screenW - w) / 2, (screenH - h) / 2, w, h};
}

Vec2 Screen::referenceToScreen(Vec2 r) const {
    Rect f = frame();
    return {f.x + r.x * f.w / kReferenceWidth, f.y + r.y * f.h / kReferenceHeight};
}

Vec2 Screen::screenToReference(Vec2 s) const {
    Rect f = frame();
    if (f.w <= 0 || f.h <= 0) return {0, 0};
    return {(s.x - f.x) * kReferenceWidth / f.w, (s.y - f.y) * kReferenceHeight / f.h};
}

}  // namespace fh
