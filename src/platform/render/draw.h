#pragma once
// Textured quads, radial fills and rounded rectangles on an SDL renderer. Shapes are
// given in an object's own units (y up, rectangle centred on 0,0) with the map to
// screen pixels.
#include <cstdint>

#include "platform/math.h"
#include "platform/render/texture_lru.h"

namespace fh::render {

class Draw {
public:
    explicit Draw(SDL_Renderer* r);
    ~Draw();
    Draw(const Draw&) = delete;
    Draw& operator=(const Draw&) = delete;

    // `local`: x, y the lower left corner; `uv`: x, y the top left of the texture part,
    // w, h its extent, all 0..1.
    void quad(const CachedTexture& tex, const Affine& m, const Rect& local, const Rect& uv, Color tint);
    // The part of a rectangle of `size` swept clockwise from the top by `amount` of a turn.
    void radial(const CachedTexture& tex, const Affine& m, Vec2 size, float amount, Color tint);

    // A plain colour (tinted white).
    const CachedTexture& white() const { return white_; }
    // A white rounded rectangle mask of this pixel size; none when degenerate.
    const CachedTexture* roundedRect(float w, float h, float radius);

private:
    SDL_Renderer* r_;
    CachedTexture white_;
    TextureLru<std::uint64_t> shapes_;
};

std::uint8_t channel(float v);

}  // namespace fh::render
