#pragma once
// Large text: a text that fits its box with room grows to 1.25 times its size; one
// with less room grows as far as it still fits; one that does not fit at its own size
// stays as it is. No text becomes smaller than at the normal size.
#include <cmath>

#include "platform/math.h"

namespace fh::render {

inline constexpr float kLargeTextSteps[] = {1.25f, 1.1875f, 1.125f, 1.0625f};

// The pixel size for a text of `base` pixels in a box of `box` pixels; `measure(px)`
// gives the rendered size at px (none: nothing to draw).
template <class Measure>
int largeTextPixels(int base, Vec2 box, Measure&& measure) {
    auto fits = [&](int px) {
        const auto size = measure(px);
        return size && size->x <= box.x + 1 && size->y <= box.y + 1;
    };
    if (!fits(base)) return base;
    for (float step : kLargeTextSteps) {
        const int px = int(std::lround(float(base) * step));
        if (px > base && fits(px)) return px;
    }
    return base;
}

}  // namespace fh::render
