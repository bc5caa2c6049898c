/*
 * Rasterises SVG streams and saves surfaces through SDL_image.
 */
#include "platform/render/image_library.h"

#include <SDL_image.h>

namespace fh::render {

SDL_Surface* rasteriseSvg(SDL_RWops* svg, int height) {
    // Width 0 follows from the height, keeping the aspect.
    return height > 0 ? IMG_LoadSizedSVG_RW(svg, 0, height) : IMG_LoadSVG_RW(svg);
}

bool writePng(SDL_Surface* surface, const char* file) { return IMG_SavePNG(surface, file) == 0; }

}  // namespace fh::render
