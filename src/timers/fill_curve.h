#pragma once
// The fill of the game's bars: SmoothStep(0, 100, t) / 100 on t clamped to 0..1, so a
// bar starts and ends slowly.
#include <algorithm>

namespace fh {

inline float smoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    t = t * t * (3.f - 2.f * t);
    return from + (to - from) * t;
}

inline float barFill(float t) { return smoothStep(0.f, 100.f, t) / 100.f; }

}  // namespace fh
