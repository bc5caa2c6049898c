/*
 * Scene helpers and frame readback for the rendering tests. uiObject makes a sized child in a
 * scene and addImage gives an object a picture, so a test builds its canvas tree in a few lines.
 * Once the renderer has drawn, Pixels saves the frame as a PNG in a temporary folder, loads it
 * again and converts it to one pixel format. A test checks ok() first, then asks for single
 * colours or counts the pixels that differ from a background.
 */
#pragma once
// Builders for scenes drawn in tests: canvases, images, cameras, and the pixels of an
// offscreen frame.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/camera.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "support/temp_folder.h"

namespace fh::testing {

inline GameObject* uiObject(Scene& scene, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* o = scene.createObject(name, parent);
    o->transform.localPosition = {pos.x, pos.y, 0};
    o->transform.size = size;
    return o;
}

inline Image* addImage(GameObject* o, Color c = {1, 1, 1, 1}) {
    auto* img = o->addComponent<Image>();
    img->color = c;
    return img;
}

// Pixels of a rendered frame, read back through a PNG file.
class Pixels {
public:
    Pixels(Renderer& r, const TempFolder& folder, const std::string& name = "frame.png") {
        std::string file = folder.file(name);
        saved_ = r.savePng(file);
        if (!saved_) return;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return;
        // With this format a pixel is one 32-bit word, 0xAARRGGBB, whatever layout the PNG loader
        // chose; at() and the channel getters rely on it.
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    ~Pixels() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    bool ok() const { return saved_ && surface_; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // 0xRRGGBB at a pixel.
    std::uint32_t at(int x, int y) const {
        // The pitch is in bytes and may include padding, so the row is found by byte address
        // before it is read as words.
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                           y * surface_->pitch);
        return row[x] & 0xffffffu;
    }
    int red(int x, int y) const { return int(at(x, y) >> 16 & 0xff); }
    int green(int x, int y) const { return int(at(x, y) >> 8 & 0xff); }
    int blue(int x, int y) const { return int(at(x, y) & 0xff); }
    // Pixels inside [x0, x1) x [y0, y1) that differ from `background`.
    int countOther(int x0, int y0, int x1, int y1, std::uint32_t background) const {
        // The ranges are clamped to the frame, so a rectangle partly outside counts just its
        // visible part.
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width(), x1); ++x)
                if (at(x, y) != background) ++n;
        return n;
    }

private:
    bool saved_ = false;
    SDL_Surface* surface_ = nullptr;
};

}  // namespace fh::testing
