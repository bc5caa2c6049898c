#pragma once
// SDL_image, opened the first time a sprite is rasterised or a screenshot saved: it
// brings the TIFF, JPEG and WebP libraries with it, and a first frame drawn from the
// raster cache needs none of them.
#include <SDL.h>

namespace fh::render {

// An SVG rasterised at `height` pixels (0: its natural size), or null with SDL's error
// saying why, also when the library cannot be opened.
SDL_Surface* rasteriseSvg(SDL_RWops* svg, int height);
// Writes a PNG; false with SDL's error saying why.
bool writePng(SDL_Surface* surface, const char* file);

}  // namespace fh::render
