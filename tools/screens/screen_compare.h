#pragma once
// Two pictures of the game's screen compared pixel by pixel: how many pixels differ
// beyond a small tolerance (two renderers round their blends and filters apart), and
// how many 8x8 regions differ in every pixel (a thing drawn in one and missing in the
// other, however small its share of the screen).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fh::screens {

inline constexpr int kRegion = 8;

// Opaque RGB, three bytes a pixel, rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// A PNG read through SDL_image; none, with `error` set, when it cannot be read.
std::optional<Picture> loadPicture(const std::string& file, std::string& error);

struct Difference {
    long long pixels = 0;      // compared
    long long differing = 0;   // some channel apart by more than the tolerance
    long long wholeRegions = 0;  // 8x8 regions (clipped at the edges) with every pixel differing
    int firstRegionX = -1, firstRegionY = -1;  // the top left pixel of the first such region
    std::vector<std::uint8_t> mask;  // one byte a pixel: 1 where it differs

    double share() const { return pixels ? double(differing) / double(pixels) : 0; }
};

// The pictures must be of one size.
Difference compare(const Picture& a, const Picture& b, int tolerance);

// The mask as a picture: differing pixels red over a faded copy of `a`.
Picture differenceImage(const Picture& a, const Difference& d);

// Writes a picture as a PNG; false when it cannot.
bool savePicture(const Picture& p, const std::string& file);

}  // namespace fh::screens
