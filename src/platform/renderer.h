#pragma once
// Draws the scene: every enabled camera (by depth) clears its viewport and draws its
// world sprites (sorting layer, order in layer, hierarchy order) and then the canvases
// drawn through it; canvases without a camera are drawn last, into the 9:16 frame.
#include <memory>
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

struct SDL_Window;
struct SDL_Renderer;

namespace fh {

class Scene;
struct Screen;
class Resources;

class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color{1, 1, 1, 1};
    std::string sortingLayer = "Default";
    int orderInLayer = 0;
    Vec2 size{0, 0};   // world size; [0,0] takes the sprite's size at 100 pixels a unit
    bool flipX = false;
    void fields(Fields& f) override;
    Vec2 drawSize() const;
    // World bounds of the drawn sprite.
    Rect bounds() const;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the frame; false when it shows the same picture as the last one drawn, which
    // then is left as it is (nothing to present).
    virtual bool render(Scene& scene, const Screen& screen) = 0;
    // The next render draws even an unchanged picture (a window that lost its pixels).
    virtual void invalidate() = 0;
    // The last rendered frame as PNG; false with a log line on failure.
    virtual bool savePng(const std::string& file) = 0;
    virtual void present() = 0;
    // Sprite rasters made so far (from the SVG or read from disk).
    virtual std::size_t rastersMade() const { return 0; }
    // Of those, the ones read from disk rather than rasterised from the SVG.
    virtual std::size_t rastersFromDisk() const { return 0; }
    // What the texture caches hold, in pixels: pictures and texts, all they hold, what
    // the last two frames drew of it, and the most they keep beyond that.
    struct CacheUse {
        std::size_t spritePixels = 0, spriteDrawn = 0, spriteBudget = 0;
        std::size_t textPixels = 0, textDrawn = 0, textBudget = 0;
    };
    virtual CacheUse cacheUse() const { return {}; }
};

// The font files texts are drawn in, the game's choice: one family that covers every
// script of its languages.
struct FontFiles {
    std::string regular, bold;
};

// Into a window (desktop play). Sprite rasters are kept in `rasterCacheDir` between
// launches (empty: only in memory).
std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window, const Resources& res, const FontFiles& fonts,
                                             const std::string& rasterCacheDir = {});
// Into an offscreen software surface (headless runs and screenshots).
std::unique_ptr<Renderer> makeOffscreenRenderer(int width, int height, const Resources& res, const FontFiles& fonts,
                                                const std::string& rasterCacheDir = {});

// Sorting layers by name in draw order, set from the scene file.
void setSortingLayers(const std::vector<std::string>& names);
int sortingLayerIndex(const std::string& name);

}  // namespace fh
