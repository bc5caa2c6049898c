/*
 * Looks up three SDL_image functions at run time and keeps them in one table. Both public
 * functions fetch that table first and give up with null or false when it cannot be had.
 */
#include "platform/render/image_library.h"

#include <SDL_image.h>

#include "platform/late_library.h"

namespace fh::render {

namespace {
struct Image {
    decltype(&IMG_LoadSizedSVG_RW) loadSized = nullptr;
    decltype(&IMG_LoadSVG_RW) load = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
};

const Image* image() {
    static LateLibrary lib("libSDL2_image-2.0.so.0");
    // Filled once, even with several threads calling; a failure is kept and not tried again.
    static const Image* loaded = [] {
        static Image i{};
        lib.bind(i.loadSized, "IMG_LoadSizedSVG_RW");
        lib.bind(i.load, "IMG_LoadSVG_RW");
        lib.bind(i.savePng, "IMG_SavePNG");
        return lib.ok() ? &i : nullptr;
    }();
    if (!loaded) SDL_SetError("no SDL_image: %s", lib.error().c_str());
    return loaded;
}
}  // namespace

SDL_Surface* rasteriseSvg(SDL_RWops* svg, int height) {
    const Image* i = image();
    if (!i) return nullptr;
    // Width 0 leaves the width to follow from the SVG's aspect.
    return height > 0 ? i->loadSized(svg, 0, height) : i->load(svg);
}

bool writePng(SDL_Surface* surface, const char* file) {
    const Image* i = image();
    return i && i->savePng(surface, file) == 0;
}

}  // namespace fh::render
