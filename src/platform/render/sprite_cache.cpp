#include "platform/render/sprite_cache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <SDL_image.h>

#include "platform/log.h"
#include "platform/resources.h"

namespace fh::render {

namespace {
constexpr int kLargestRaster = 4096;
// Asks of one exact size before it gets its own raster.
constexpr int kSteadyAsks = 3;
constexpr std::size_t kAskedLimit = 4096;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, const Resources& res, std::size_t pixelBudget)
    : renderer_(renderer), res_(res), lru_(pixelBudget) {}

int SpriteCache::heightStep(float pixels) {
    int h = std::max(1, int(std::ceil(pixels)));
    int step = h <= 128 ? 8 : h <= 512 ? 16 : 32;
    return std::min(kLargestRaster, (h + step - 1) / step * step);
}

const SpriteCache::Source* SpriteCache::source(const std::string& sprite) {
    auto it = sources_.find(sprite);
    if (it != sources_.end()) return it->second.get();
    if (missing_.count(sprite)) return nullptr;

    std::ifstream in(res_.spriteFile(sprite), std::ios::binary);
    if (!in) {
        missing_.insert(sprite);
        logf("sprite '{}' not found ({})", sprite, res_.spriteFile(sprite));
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto src = std::make_unique<Source>();
    src->svg = text.str();
    // The natural size from a rasterisation at scale 1.
    if (SDL_RWops* rw = SDL_RWFromConstMem(src->svg.data(), int(src->svg.size()))) {
        if (SDL_Surface* s = IMG_LoadSVG_RW(rw)) {
            src->size = Vec2{float(s->w), float(s->h)};
            SDL_FreeSurface(s);
        }
        SDL_RWclose(rw);
    }
    if (!src->size) {
        missing_.insert(sprite);
        logf("sprite '{}' is not a readable SVG", sprite);
        return nullptr;
    }
    return sources_.emplace(sprite, std::move(src)).first->second.get();
}

std::optional<Vec2> SpriteCache::naturalSize(const std::string& sprite) {
    const Source* src = source(sprite);
    if (!src) return std::nullopt;
    return src->size;
}

const CachedTexture* SpriteCache::get(const std::string& sprite, Vec2 pixels) {
    const Source* src = source(sprite);
    if (!src) return nullptr;
    Vec2 natural = *src->size;
    if (natural.x <= 0 || natural.y <= 0) return nullptr;
    // The raster keeps the SVG's aspect; it must cover the drawn size both ways.
    float wantH = std::max(std::fabs(pixels.y), std::fabs(pixels.x) * natural.y / natural.x);

    // A size asked for frame after frame gets a raster of its own, copied unscaled;
    // sizes that keep changing (a bounce) share the raster of their size step.
    int exact = std::min(kLargestRaster, std::max(1, int(std::lround(wantH))));
    std::string exactKey = sprite + '=' + std::to_string(exact);
    if (const CachedTexture* hit = lru_.find(exactKey)) return hit;
    if (exactAsked_.size() > kAskedLimit) exactAsked_.clear();
    // The first raster of a sprite is exact too: a single frame (a screenshot) looks right.
    if (!src->everRasterised || ++exactAsked_[exactKey] >= kSteadyAsks) {
        exactAsked_.erase(exactKey);
        if (const CachedTexture* made = rasterise(sprite, *src, exact, exactKey)) return made;
    }

    int height = heightStep(wantH);
    std::string key = sprite + '@' + std::to_string(height);
    if (const CachedTexture* hit = lru_.find(key)) return hit;
    return rasterise(sprite, *src, height, key);
}

const CachedTexture* SpriteCache::rasterise(const std::string& sprite, const Source& src, int height,
                                            const std::string& key) {
    SDL_RWops* rw = SDL_RWFromConstMem(src.svg.data(), int(src.svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, 0, height);
    SDL_RWclose(rw);
    if (!surface) {
        logf("sprite '{}' failed to rasterise at {} px: {}", sprite, height, IMG_GetError());
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    CachedTexture entry{tex, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (smooth_) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    ++rasterised_;
    src.everRasterised = true;
    return lru_.put(key, entry);
}

}  // namespace fh::render
