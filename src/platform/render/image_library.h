#pragma once
// The sprites' pictures through SDL_image: SVG text rasterised at the size the screen
// needs, and screenshots written as PNG.
#include <SDL.h>

namespace fh::render {

// An SVG rasterised at `height` pixels (0: its natural size), or null with SDL's error
// saying why.
SDL_Surface* rasteriseSvg(SDL_RWops* svg, int height);
// Writes a PNG; false with SDL's error saying why.
bool writePng(SDL_Surface* surface, const char* file);

}  // namespace fh::render
