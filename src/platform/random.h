#pragma once
// The seeded random source. The generator is the standard's 64-bit Mersenne Twister,
// whose numbers the standard fixes; the ranges are mapped here rather than by the
// standard library's distributions, which differ between libraries. So a seed draws
// the same plants on every build (desktop, phone, browser).
#include <cstdint>
#include <random>  // Required for: std::mt19937_64

namespace fh {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    // integer in [min, max); min when max <= min
    int range(int min, int maxExclusive);
    // integer from a to b, both included
    int between(int a, int b);
    // float in [min, max]
    float range(float min, float max);
    // float in [0, 1]
    float value() { return range(0.f, 1.f); }

private:
    // A whole number below `span` (1 or more), every one equally likely.
    std::uint64_t below(std::uint64_t span);

    std::mt19937_64 engine_;
};

}  // namespace fh
