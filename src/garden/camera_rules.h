#pragma once
// The garden camera's rules: keeping the view on the map, zoom limits, saved values,
// and the 9:16 letterbox.
#include "platform/math.h"

namespace fh::garden {

// The map picture's edges in world units.
struct MapEdges {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Edges of a picture drawn with centre c and size s.
MapEdges mapEdgesOf(Vec2 centre, Vec2 size);

// Raises a value below lo to lo, else lowers a value above hi to hi. When lo > hi
// (a map narrower than the view) everything ends on one of the two.
float clampLowFirst(float value, float lo, float hi);

// A wanted camera position kept inside the map for a camera of the given size (half
// the visible height) and aspect (width / height). z stays.
Vec3 clampToMap(Vec3 wanted, float size, float aspect, const MapEdges& map);

// Camera size after zooming in by `amount` (negative zooms out), within the limits.
float zoomedSize(float size, float amount, float minSize, float maxSize);

// Rounded to hundredths, halves away from zero.
float roundToHundredths(float value);

// The camera's viewport for a 9:16 frame on a screen of w x h: bars above and below on
// taller screens, left and right on wider ones.
Rect letterboxViewport(Rect current, float screenW, float screenH);

// Pinch zoom amount of two touches: growth of their distance since the last frame.
float pinchAmount(Vec2 a, Vec2 aDelta, Vec2 b, Vec2 bDelta);

}  // namespace fh::garden
