#pragma once
// SVG sprites rasterised at the size the screen needs, kept per size step. Rasters can
// also be kept on disk between launches, and a frame that needs many new ones (the
// first) can have them made on several threads before it is drawn.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/render/texture_lru.h"

namespace fh {
class Resources;
}

namespace fh::render {

class RasterStore;

class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, const Resources& res, std::size_t pixelBudget = 16u << 20);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // A texture of the sprite for drawing it `pixels` big: its own size once drawn
    // steadily (stretched to the rectangle when that has another aspect than the SVG, so
    // that it is copied unscaled), else a near raster scaled, or none for a missing or
    // broken sprite (logged once).
    // `moving`: drawn under a scale that an animation may be changing (a popup growing
    // in): a raster the sprite has at least as large serves, scaled down, and else one
    // of its size step, rather than one made and kept for each size it passes.
    const CachedTexture* get(const std::string& sprite, Vec2 pixels, bool moving = false);
    // A picture much larger than the screen (the garden's map) is kept only where a
    // camera sees it: a part of its raster for drawing it `wantH` pixels high that
    // holds `view`, made a little wider so that small moves reuse it. Both `view` and
    // `got` (what the part holds) are fractions of the picture, from its top left. One
    // part per sprite is kept.
    const CachedTexture* part(const std::string& sprite, float wantH, const Rect& view, Rect& got);
    // Whether part() can draw this sprite (its SVG states its size in whole pixels).
    bool partable(const std::string& sprite);

    // The SVG's own size in pixels; none when missing.
    std::optional<Vec2> naturalSize(const std::string& sprite);

    // Rasters are looked for in, and written to, this folder (empty: none on disk).
    void useDiskCache(const std::string& dir);
    RasterStore* diskCache() const { return store_.get(); }
    // Threads next to the drawing one for batches (0: the batch runs on the caller).
    void setWorkers(unsigned n) { workers_ = n; }

    // Reads and sizes these sprites' SVGs at once, those not read yet.
    void loadSources(const std::vector<std::string>& sprites);
    struct Ask {
        std::string sprite;
        Vec2 pixels;
    };
    // Makes ahead, together, every raster that get() would make for these asks in
    // this order, so that the asks then find them.
    void prepare(const std::vector<Ask>& asks);
    // Whether the next frame is likely to need many new rasters (the first frame, or
    // the one after a frame that made several), so that planning it pays.
    bool coldFrame() const { return cold_; }
    // Called after each frame.
    void endFrame();
    // The most pixels of rasters kept (least recently drawn go first).
    void setPixelBudget(std::size_t pixels) { lru_.setBudget(pixels); }
    std::size_t pixelBudget() const { return lru_.budget(); }
    // Pixels of rasters held, of those the last two frames drew, and given back so far.
    std::size_t pixelsHeld() const { return lru_.pixelsUsed(); }
    std::size_t pixelsDrawn() const { return lru_.pixelsDrawn(); }
    std::size_t pixelsDropped() const { return lru_.pixelsDropped(); }

    // Raster heights come in steps so that small changes of size reuse a texture.
    static int heightStep(float pixels);
    // The width of a raster stretched to a rectangle `pixels` big, for a sprite of
    // `natural` size: 0 when a raster of the SVG's own aspect is copied unscaled there.
    static int stretchedWidth(Vec2 natural, Vec2 pixels);
    // The SVG rasterised `height` pixels high, keeping its aspect (`width` 0) or stretched
    // to `width`; none when it fails, or when its root cannot be stretched (it states no
    // size in whole pixels). Safe on any thread.
    static SDL_Surface* rasterOfSvg(const std::string& svg, int height, int width = 0);
    // Filtered scaling, where the renderer does it cheaply (not the software one).
    void setSmooth(bool on) { smooth_ = on; }

    std::size_t textures() const { return lru_.size(); }
    // Rasters turned into textures, whether made from the SVG or read from disk.
    std::size_t rasterised() const { return rasterised_; }
    // Of those, the ones read from disk.
    std::size_t fromDisk() const { return fromDisk_; }

private:
    struct Source {
        std::string svg;
        std::optional<Vec2> size;
        std::uint64_t fingerprint = 0;
        std::uint64_t id = 0;
        mutable bool everRasterised = false;
        mutable std::uint64_t lastKey = 0;  // the raster made last, its height and width
        mutable int lastHeight = 0;
        mutable int lastWidth = 0;
        mutable std::uint64_t largestKey = 0;  // the largest raster made, its height and width
        mutable int largestHeight = 0;
        mutable int largestWidth = 0;
        bool stretchable = false;  // its root states its size: it can be drawn to another aspect
        bool partable = false;  // a plain root that part() can crop
        mutable std::uint64_t partKey = 0;  // the part held, its raster's height, what it holds
        mutable int partHeight = 0;
        mutable Rect part{};
        mutable int partWanted = 0;  // the exact height asked for, frames in a row
        mutable int partRuns = 0;
        mutable std::uint64_t partFrame = 0;
    };
    struct Steady {
        int runs = 0;
        std::uint64_t frame = 0;
    };
    struct Choice {
        std::uint64_t key;
        int height;
        bool make;
        int width = 0;  // stretched to this width; 0: the SVG's aspect
    };
    // `width`: of a raster stretched to it, 0 for one of the SVG's own aspect.
    static std::uint64_t keyOf(const Source& src, int height, bool exact, int width = 0);
    static float wantedHeight(const Source& src, Vec2 pixels);
    // The size a raster of this height and width has.
    static Vec2 rasterSize(const Source& src, int height, int width);
    // Whether a raster that size serves one asked `pixels` big, scaled: from `up` times
    // too small to `down` times too large, both ways.
    static bool near(Vec2 raster, Vec2 pixels, float up, float down);
    // Which raster serves a sprite drawn `pixels` big, and whether it is to be made.
    Choice choose(const Source& src, Vec2 pixels, const std::function<bool(std::uint64_t)>& held,
                  std::unordered_map<std::uint64_t, Steady>& asked, bool ever, bool moving = false) const;
    struct Loaded {
        std::unique_ptr<Source> src;
        std::string problem;  // logged by the drawing thread
    };
    struct Raster {
        SDL_Surface* surface = nullptr;
        bool fromDisk = false;
        // A large raster on disk, read straight into its texture: its pixels are never
        // held twice, which would raise the game's peak memory by as much again.
        bool onDisk = false;
        std::string problem;
    };
    // Large enough to go through the disk cache on its way to a texture.
    bool streamed(int w, int h) const;
    // Safe on any thread: touches only the file system and the disk cache.
    Loaded readSource(const std::string& sprite) const;
    // From disk, else from the SVG and, when `save`, stored.
    Raster makeRaster(const std::string& sprite, const Source& src, int height, int width, bool save) const;
    const Source* keep(const std::string& sprite, Loaded loaded);
    const Source* source(const std::string& sprite);
    const CachedTexture* rasterise(const std::string& sprite, const Source& src, const Choice& c);
    const CachedTexture* toTexture(const std::string& sprite, const Source& src, const Choice& c, Raster raster);
    // A large raster from disk into a texture of its own; none when the file fails.
    SDL_Texture* textureFromDisk(const std::string& sprite, const Source& src, int height, int width,
                                 CachedTexture& entry);

    SDL_Renderer* renderer_;
    const Resources& res_;
    std::unique_ptr<RasterStore> store_;
    // The tiles of large pictures' parts, in a folder and a budget of their own: a
    // player panning and zooming over the garden never pushes the other rasters out.
    std::unique_ptr<RasterStore> tiles_;
    std::map<std::string, std::unique_ptr<Source>> sources_;
    std::set<std::string> missing_;
    std::unordered_map<std::uint64_t, Steady> exactAsked_;
    TextureLru<std::uint64_t> lru_;
    std::uint64_t sourceCount_ = 0;
    std::uint64_t partCount_ = 0;
    std::uint64_t frame_ = 1;
    std::size_t rasterised_ = 0;
    std::size_t fromDisk_ = 0;
    std::size_t madeThisFrame_ = 0;
    unsigned workers_ = 0;
    bool cold_ = true;
    bool smooth_ = false;
};

}  // namespace fh::render
