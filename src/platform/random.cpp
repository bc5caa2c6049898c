#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace fh {

namespace {
constexpr int kFloatBits = 24;  // a float's whole significand
constexpr double kFloatSteps = double((std::uint64_t{1} << kFloatBits) - 1);
}  // namespace

std::uint64_t Random::below(std::uint64_t span) {
    // Draws under 2^64 mod span would make the low results likelier: draw again.
    const std::uint64_t skipped = (0 - span) % span;
    std::uint64_t draw = engine_();
    while (draw < skipped) draw = engine_();
    return draw % span;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint64_t>(std::int64_t{maxExclusive} - min);
    return static_cast<int>(min + static_cast<std::int64_t>(below(span)));
}

int Random::between(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<std::uint64_t>(std::int64_t{b} - a + 1);
    return static_cast<int>(a + static_cast<std::int64_t>(below(span)));
}

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    // The draw's top 24 bits, evenly over [0, 1] with both ends reachable; one fused
    // step places it in the range, so no compiler can round it another way.
    const double unit = double(engine_() >> (64 - kFloatBits)) / kFloatSteps;
    const double placed = std::fma(unit, double(max) - double(min), double(min));
    return std::clamp(static_cast<float>(placed), min, max);
}

}  // namespace fh
