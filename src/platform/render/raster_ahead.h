#pragma once
// The pictures of the opening screen, rasterised (or read from the raster store) while
// the window opens. The scene is loaded on a thread of its own by then, and without
// this the first frame would rasterise its full-screen background alone while the
// player waits.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/math.h"

namespace fh {
class Scene;
struct Screen;
class Resources;
}  // namespace fh

namespace fh::render {

struct AheadPicture {
    std::string sprite;
    int height;  // the raster height the first frame asks for
    int width = 0;  // and its width, when stretched to a rectangle of another aspect
};

// The pictures the scene shows as loaded: the topmost picture that covers the game's
// whole area and those drawn over it (what lies under it is likely hidden); none when
// no picture covers it. Only stretched pictures: their raster height follows
// from the layout alone.
std::vector<AheadPicture> openingPictures(Scene& scene, const Screen& screen, const Resources& res);

// Starts making each picture on a thread of its own: read from the raster store in
// `cacheDir` when it holds it (unless it is one the sprite cache reads straight into
// its texture), else rasterised. Nothing without a store: a run without one is a test.
void rasteriseAhead(const std::vector<AheadPicture>& pictures, const Resources& res, const std::string& cacheDir);

// The raster of `sprite` at `height` made ahead from an SVG with `fingerprint`, once it
// is done, and whether it came from the store; null when none was started (or it
// failed, or the SVG changed since). The caller frees it. Safe from several threads.
SDL_Surface* takeAhead(const std::string& sprite, int height, std::uint64_t fingerprint, bool& fromDisk, int width = 0);

}  // namespace fh::render
