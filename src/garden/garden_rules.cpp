/*
 * Stateless calculations for where a plant stands and how it is drawn.
 */
#include "garden/garden_rules.h"

#include <cmath>

namespace fh::garden {

Vec3 newPlantPlace(std::optional<Vec3> firstFreeTile) {
    return firstFreeTile ? *firstFreeTile : kFallbackPlace;
}

Vec3 wholeUnitPlace(Vec3 p) {
    return {float(std::round(double(p.x))), float(std::round(double(p.y))), p.z};
}

int plantSortingOrder(float worldY, int sortingOrderBase, int offset) {
    // Each world unit counts ten orders: y = -27 with base 3000 and offset 1000 gives 2270.
    return int(std::trunc(double(sortingOrderBase) - 10.0 * double(worldY) - double(offset)));
}

}  // namespace fh::garden
