#include <algorithm>
#include <random>

#include "platform/services.h"

namespace fh {

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> pick(min, maxExclusive - 1);
    return pick(engine_);
}

int Random::between(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> pick(a, b);
    return pick(engine_);
}

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    std::uniform_real_distribution<float> pick(min, max);
    // The distribution is half-open; the game's float ranges include both ends.
    return std::clamp(pick(engine_), min, max);
}

}  // namespace fh
