#pragma once
// Small rules of the garden that need no scene.
#include <optional>

#include "platform/math.h"

namespace fh::garden {

// Where a new plant goes when no tile is free.
inline constexpr Vec3 kFallbackPlace{112, -27, 0};

// A new plant stands on the first free tile, else on the fallback place.
Vec3 newPlantPlace(std::optional<Vec3> firstFreeTile);

// A dragged plant follows the pointer in whole world units (halves away from zero);
// z stays.
Vec3 wholeUnitPlace(Vec3 p);

// Draw order of a plant at world height y: lower plants are drawn over higher ones.
int plantSortingOrder(float worldY, int sortingOrderBase, int offset);

}  // namespace fh::garden
