/*
 * Plain arithmetic on positions, sizes and viewports that keeps no state between calls; clampToMap
 * and zoomedSize both rely on clampLowFirst for their limits.
 */
#include "garden/camera_rules.h"

#include <cmath>

namespace fh::garden {

MapEdges mapEdgesOf(Vec2 centre, Vec2 size) {
    return {centre.x - size.x / 2, centre.x + size.x / 2, centre.y - size.y / 2, centre.y + size.y / 2};
}

float clampLowFirst(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

Vec3 clampToMap(Vec3 wanted, float size, float aspect, const MapEdges& map) {
    float halfWidth = size * aspect;
    // Half the view is taken off each edge: on a map from 0 to 100, size 10 and aspect 0.5 let x
    // run from 5 to 95 and y from 10 to 90.
    return {clampLowFirst(wanted.x, map.minX + halfWidth, map.maxX - halfWidth),
            clampLowFirst(wanted.y, map.minY + size, map.maxY - size), wanted.z};
}

float zoomedSize(float size, float amount, float minSize, float maxSize) {
    return clampLowFirst(size - amount, minSize, maxSize);
}

float roundToHundredths(float value) {
    return float(std::round(double(value) * 100.0) / 100.0);
}

Rect letterboxViewport(Rect current, float screenW, float screenH) {
    if (screenW <= 0 || screenH <= 0) return current;
    // The screen's shape relative to 9:16. A 1080 x 2400 screen gives 0.8, so height 0.8 and y 0.1
    // leave equal bars, and x and w stay as they were.
    double r = (double(screenW) / double(screenH)) / 0.5625;
    Rect v = current;
    if (r < 1) {
        v.h = float(r);
        v.y = float((1 - r) / 2);
    } else {
        v.w = float(1 / r);
        v.x = float((1 - 1 / r) / 2);
    }
    return v;
}

float pinchAmount(Vec2 a, Vec2 aDelta, Vec2 b, Vec2 bDelta) {
    Vec2 aPrev = a - aDelta;
    Vec2 bPrev = b - bDelta;
    float now = (a - b).length();
    float before = (aPrev - bPrev).length();
    // A distance growing from 100 to 120 gives 0.2; a shrinking one gives a negative amount.
    return (now - before) * 0.01f;
}

}  // namespace fh::garden
