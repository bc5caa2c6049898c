#pragma once
// SVG sprites rasterised at the size the screen needs, kept per size step.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/math.h"
#include "platform/render/texture_lru.h"

namespace fh {
class Resources;
}

namespace fh::render {

class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, const Resources& res, std::size_t pixelBudget = 16u << 20);

    // A texture of the sprite at least `pixels` big (keeping the SVG's aspect), or none
    // for a missing or broken sprite (logged once).
    const CachedTexture* get(const std::string& sprite, Vec2 pixels);
    // The SVG's own size in pixels; none when missing.
    std::optional<Vec2> naturalSize(const std::string& sprite);

    // Raster heights come in steps so that small changes of size reuse a texture.
    static int heightStep(float pixels);
    // Filtered scaling, where the renderer does it cheaply (not the software one).
    void setSmooth(bool on) { smooth_ = on; }

    std::size_t textures() const { return lru_.size(); }
    std::size_t rasterised() const { return rasterised_; }

private:
    struct Source {
        std::string svg;
        std::optional<Vec2> size;
        mutable bool everRasterised = false;
    };
    const Source* source(const std::string& sprite);
    const CachedTexture* rasterise(const std::string& sprite, const Source& src, int height, const std::string& key);

    SDL_Renderer* renderer_;
    const Resources& res_;
    std::map<std::string, std::unique_ptr<Source>> sources_;
    std::set<std::string> missing_;
    std::unordered_map<std::string, int> exactAsked_;
    TextureLru<std::string> lru_;
    std::size_t rasterised_ = 0;
    bool smooth_ = false;
};

}  // namespace fh::render
