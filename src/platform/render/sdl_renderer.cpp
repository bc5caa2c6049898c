#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render/context.h"
#include "platform/render/draw.h"
#include "platform/render/raster_pool.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"
#include "platform/render/ui_events.h"
#include "platform/render/ui_tree.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/ui.h"

namespace fh {

namespace render {
namespace {

// How a held button and a locked button look.
constexpr float kPressedShade = 0.78f;
constexpr float kLockedShade = 0.6f;

SDL_Rect pixelRectOf(const Rect& r) {
    int x0 = int(std::floor(r.x + 0.5f)), y0 = int(std::floor(r.y + 0.5f));
    int x1 = int(std::floor(r.x + r.w + 0.5f)), y1 = int(std::floor(r.y + r.h + 0.5f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// World units of a camera to screen pixels.
Affine worldToScreenOf(const Camera& cam) {
    Rect view = cam.worldView();
    Rect px = cam.pixelRect();
    if (view.w <= 0 || view.h <= 0) return {0, 0, 0, 0, px.x, px.y};
    float sx = px.w / view.w, sy = px.h / view.h;
    return {sx, 0, 0, -sy, px.x - view.x * sx, px.y + (view.y + view.h) * sy};
}

// The largest rectangle of the sprite's aspect centred in `size`.
Vec2 fitAspect(Vec2 size, Vec2 natural) {
    if (natural.x <= 0 || natural.y <= 0 || size.x <= 0 || size.y <= 0) return size;
    float k = std::min(size.x / natural.x, size.y / natural.y);
    return {natural.x * k, natural.y * k};
}

class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* r, SDL_Surface* target, const Resources& res, const std::string& rasterCacheDir)
        : r_(r),
          target_(target),
          res_(res),
          draw_(std::make_unique<Draw>(r)),
          sprites_(std::make_unique<SpriteCache>(r, res)),
          texts_(std::make_unique<TextCache>(r)) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE)) sprites_->setSmooth(true);
        sprites_->useDiskCache(rasterCacheDir);
        sprites_->setWorkers(rasterWorkers());
    }

    ~SdlRenderer() override {
        // Textures go before the renderer that made them.
        draw_.reset();
        sprites_.reset();
        texts_.reset();
        SDL_DestroyRenderer(r_);
        if (target_) SDL_FreeSurface(target_);
    }

    bool render(Scene& scene, const Screen& screen) override {
        FrameScope scope(&scene, &screen, &res_);
        // Drawn in the screen's pixels; an output of another size (a window not yet
        // told of its new size, a high-density display) is filled by scaling.
        int outW = 0, outH = 0;
        float scaleX = 1, scaleY = 1;
        if (SDL_GetRendererOutputSize(r_, &outW, &outH) == 0 && screen.width > 0 && screen.height > 0) {
            scaleX = float(outW) / float(screen.width);
            scaleY = float(outH) / float(screen.height);
        }
        draw_->begin(scaleX, scaleY);
        // Room for a few screens of pictures beside the largest (the garden's map).
        constexpr std::size_t kLeastBudget = 16u << 20;
        sprites_->setPixelBudget(std::max(kLeastBudget, std::size_t(std::max(0, screen.width)) *
                                                            std::size_t(std::max(0, screen.height)) * 10));

        drawPlan(scene, plan_);
        const DrawPlan& plan = plan_;
        if (sprites_->coldFrame()) prepareSprites(scene, plan, screen);
        for (std::size_t i = 0; i < plan.cameras.size(); ++i) {
            Camera* cam = plan.cameras[i];
            SDL_Rect area = pixelRectOf(cam->pixelRect());
            draw_->clip(&area);
            if (cam->clearBackground) draw_->fill(&area, cam->backgroundColor);
            drawWorld(scene, *cam);
            for (Canvas* canvas : plan.canvasesOfCamera[i]) drawCanvas(*canvas, cam->pixelRect());
        }
        draw_->clip(nullptr);
        for (Canvas* canvas : plan.freeCanvases) drawCanvas(*canvas, screen.frame());
        sprites_->endFrame();
        return draw_->finish();
    }

    void invalidate() override { draw_->invalidate(); }

    bool savePng(const std::string& file) override {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(r_, &w, &h) != 0) {
            logf("screenshot: no output size: {}", SDL_GetError());
            return false;
        }
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) {
            logf("screenshot: {}", SDL_GetError());
            return false;
        }
        bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
        if (!ok) logf("screenshot: cannot read pixels: {}", SDL_GetError());
        if (ok && IMG_SavePNG(shot, file.c_str()) != 0) {
            logf("screenshot: cannot write {}: {}", file, IMG_GetError());
            ok = false;
        }
        SDL_FreeSurface(shot);
        return ok;
    }

    void present() override {
        if (!target_) SDL_RenderPresent(r_);
    }

    std::size_t rastersMade() const override { return sprites_->rasterised(); }

private:
    struct WorldSprite {
        SpriteRenderer* sr;
        int layer;
        int order;
        std::size_t seq;  // scene order, for ties
    };

    // The frame's sprites at the sizes they will be drawn, in drawing order, rasterised
    // together before drawing: the SVGs first (kept aspects need their sizes), then the
    // rasters.
    void prepareSprites(Scene& scene, const DrawPlan& plan, const Screen& screen) {
        struct Pending {
            const std::string* sprite;
            Vec2 pixels;                   // world sprites
            std::optional<UiNode> node;    // images, sized once their SVGs are read
            const Image* img = nullptr;
        };
        std::vector<Pending> pending;
        auto addImages = [&](Canvas& canvas, const Rect& area) {
            for (auto& [node, img] : imagesOf(canvas, area)) pending.push_back({&img->sprite.name, {}, node, img});
        };
        for (std::size_t i = 0; i < plan.cameras.size(); ++i) {
            Camera& cam = *plan.cameras[i];
            Affine toScreen = worldToScreenOf(cam);
            Rect view = cam.worldView();
            for (const WorldSprite& w : worldSprites(scene, cam)) {
                Affine m;
                Vec2 size;
                if (!placeWorld(*w.sr, toScreen, view, m, size)) continue;
                Vec2 scale = m.scale();
                pending.push_back({&w.sr->sprite.name, {size.x * scale.x, size.y * scale.y}, std::nullopt, nullptr});
            }
            for (Canvas* canvas : plan.canvasesOfCamera[i]) addImages(*canvas, cam.pixelRect());
        }
        for (Canvas* canvas : plan.freeCanvases) addImages(*canvas, screen.frame());

        std::vector<std::string> names;
        for (const Pending& p : pending) names.push_back(*p.sprite);
        sprites_->loadSources(names);
        std::vector<SpriteCache::Ask> asks;
        for (const Pending& p : pending) {
            Vec2 pixels = p.pixels;
            if (p.node) {
                Vec2 size = imageSize(*p.node, *p.img);
                Vec2 scale = p.node->toScreen.scale();
                pixels = {size.x * scale.x, size.y * scale.y};
            }
            asks.push_back({*p.sprite, pixels});
        }
        sprites_->prepare(asks);
    }

    // The images of a canvas drawn with a sprite.
    std::vector<std::pair<UiNode, const Image*>> imagesOf(Canvas& canvas, const Rect& area) {
        std::vector<std::pair<UiNode, const Image*>> out;
        std::vector<UiNode> nodes;
        collectCanvas(canvas, nodes);
        SDL_Rect areaPx = pixelRectOf(area);
        Button* held = pressedButton();
        for (const UiNode& node : nodes) {
            SDL_Rect clip;
            if (!clipOf(node, areaPx, clip)) continue;
            auto* img = node.obj->getEnabledComponent<Image>();
            Color c;
            if (img && !img->sprite.empty() && imageShown(node, *img, held, c)) out.emplace_back(node, img);
        }
        return out;
    }

    static bool clipOf(const UiNode& node, const SDL_Rect& areaPx, SDL_Rect& clip) {
        clip = areaPx;
        if (!node.clipped) return true;
        SDL_Rect inner = pixelRectOf(node.clip);
        return SDL_IntersectRect(&areaPx, &inner, &clip);
    }

    // A camera's world sprites in drawing order (sorting layer, order in layer, scene
    // order), in a list kept between frames.
    const std::vector<WorldSprite>& worldSprites(Scene& scene, Camera& cam) {
        std::vector<WorldSprite>& list = worldSprites_;
        list.clear();
        forEachActiveObject(scene.roots(), [&](GameObject& o) {
            if (o.layer < 0 || o.layer > 31 || !(cam.cullingMask & (1u << o.layer))) return;
            for (auto& c : o.components()) {
                auto* sr = dynamic_cast<SpriteRenderer*>(c.get());
                if (sr && sr->enabled() && !sr->sprite.empty())
                    list.push_back({sr, sortingLayerIndex(sr->sortingLayer), sr->orderInLayer, list.size()});
            }
        });
        std::sort(list.begin(), list.end(), [](const WorldSprite& a, const WorldSprite& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            return a.seq < b.seq;
        });
        return list;
    }

    // Where a world sprite is drawn; false when it is not.
    static bool placeWorld(const SpriteRenderer& sr, const Affine& toScreen, const Rect& view, Affine& m, Vec2& size) {
        if (sr.color.a <= 0) return false;
        if (!overlaps(sr.bounds(), view)) return false;
        size = sr.drawSize();
        m = toScreen * sr.gameObject().worldMatrix();
        if (sr.flipX) m = m * Affine{-1, 0, 0, 1, 0, 0};
        return true;
    }

    void drawWorld(Scene& scene, Camera& cam) {
        Affine toScreen = worldToScreenOf(cam);
        Rect view = cam.worldView();
        for (const WorldSprite& w : worldSprites(scene, cam)) {
            SpriteRenderer& sr = *w.sr;
            Affine m;
            Vec2 size;
            if (!placeWorld(sr, toScreen, view, m, size)) continue;
            Vec2 scale = m.scale();
            const CachedTexture* tex = sprites_->get(sr.sprite.name, {size.x * scale.x, size.y * scale.y});
            if (!tex) continue;
            draw_->quad(*tex, m, {-size.x / 2, -size.y / 2, size.x, size.y}, {0, 0, 1, 1}, sr.color);
        }
    }

    void drawCanvas(Canvas& canvas, const Rect& area) {
        std::vector<UiNode>& nodes = nodes_;
        nodes.clear();
        collectCanvas(canvas, nodes);
        SDL_Rect areaPx = pixelRectOf(area);
        Button* held = pressedButton();
        for (const UiNode& node : nodes) {
            SDL_Rect clip;
            if (!clipOf(node, areaPx, clip)) continue;
            draw_->clip(&clip);
            GameObject& obj = *node.obj;
            if (auto* img = obj.getEnabledComponent<Image>()) drawImage(node, *img, held);
            if (auto* text = obj.getEnabledComponent<Text>()) drawText(node, *text);
        }
    }

    // The colour an image is drawn in; false when it is not drawn.
    static bool imageShown(const UiNode& node, const Image& img, Button* held, Color& c) {
        c = img.color;
        if (auto* button = node.obj->getEnabledComponent<Button>()) {
            float shade = !button->interactable ? kLockedShade : button == held ? kPressedShade : 1.f;
            c = {c.r * shade, c.g * shade, c.b * shade, c.a};
        }
        if (c.a <= 0) return false;
        return img.fillMethod == FillMethod::None || img.fillAmount > 0;
    }

    // An image's size in its own units, fitted to its sprite's aspect when it keeps it.
    Vec2 imageSize(const UiNode& node, const Image& img) {
        Vec2 size = node.obj->transform.size;
        if (!img.sprite.empty() && img.preserveAspect)
            if (auto natural = sprites_->naturalSize(img.sprite.name)) size = fitAspect(size, *natural);
        return size;
    }

    void drawImage(const UiNode& node, const Image& img, Button* held) {
        Color c;
        if (!imageShown(node, img, held, c)) return;

        Vec2 size = imageSize(node, img);
        Vec2 scale = node.toScreen.scale();
        const CachedTexture* tex = nullptr;
        if (!img.sprite.empty()) {
            tex = sprites_->get(img.sprite.name, {size.x * scale.x, size.y * scale.y});
            if (!tex) return;
        } else if (img.cornerRadius > 0) {
            tex = draw_->roundedRect(size.x * scale.x, size.y * scale.y, img.cornerRadius * std::min(scale.x, scale.y));
        } else {
            tex = &draw_->white();
        }
        if (!tex) return;

        float amount = std::clamp(img.fillAmount, 0.f, 1.f);
        Rect full{-size.x / 2, -size.y / 2, size.x, size.y};
        switch (img.fillMethod) {
        case FillMethod::None:
            draw_->quad(*tex, node.toScreen, full, {0, 0, 1, 1}, c);
            break;
        case FillMethod::Horizontal:
            draw_->quad(*tex, node.toScreen, {full.x, full.y, full.w * amount, full.h}, {0, 0, amount, 1}, c);
            break;
        case FillMethod::Vertical:
            draw_->quad(*tex, node.toScreen, {full.x, full.y, full.w, full.h * amount}, {0, 1 - amount, 1, amount}, c);
            break;
        case FillMethod::Radial360:
            if (amount >= 1)
                draw_->quad(*tex, node.toScreen, full, {0, 0, 1, 1}, c);
            else
                draw_->radial(*tex, node.toScreen, size, amount, c);
            break;
        }
    }

    void drawText(const UiNode& node, const Text& text) {
        if (text.color.a <= 0 || text.text.empty()) return;
        Vec2 size = node.obj->transform.size;
        Vec2 scale = node.toScreen.scale();
        if (scale.x <= 0 || scale.y <= 0) return;
        TextAsk ask;
        ask.text = text.text;
        TextLook& look = ask.look;
        look.pixelSize = int(std::lround(float(text.fontSize) * scale.y));
        look.bold = text.bold;
        look.wrapWidth = text.wrap ? std::max(1, int(size.x * scale.x)) : 0;
        look.align = int(text.align);
        look.color = TextCache::rgb(text.color);
        look.outline = text.outlineColor.a > 0 ? TextCache::rgba(text.outlineColor) : 0;
        const CachedTexture* tex = texts_->get(ask);
        if (!tex) return;

        float w = float(tex->w) / scale.x, h = float(tex->h) / scale.y;
        float x = text.align == TextAlign::Left ? -size.x / 2 : text.align == TextAlign::Right ? size.x / 2 - w : -w / 2;
        draw_->quad(*tex, node.toScreen, {x, -h / 2, w, h}, {0, 0, 1, 1}, {1, 1, 1, text.color.a});
    }

    SDL_Renderer* r_;
    SDL_Surface* target_;
    const Resources& res_;
    std::unique_ptr<Draw> draw_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextCache> texts_;
    // What a frame works from, kept so that a steady frame allocates nothing.
    DrawPlan plan_;
    std::vector<WorldSprite> worldSprites_;
    std::vector<UiNode> nodes_;
};

void initLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) logf("text: TTF_Init failed: {}", TTF_GetError());
}

}  // namespace
}  // namespace render

std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window, const Resources& res,
                                             const std::string& rasterCacheDir) {
    render::initLibraries();
    // The software renderer starts fastest and needs no GPU; a build or user that names a
    // driver (SDL_RENDER_DRIVER, e.g. "opengles2" on a phone) gets that one.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, named && *named ? 0 : SDL_RENDERER_SOFTWARE);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        logf("renderer: cannot create one for the window: {}", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<render::SdlRenderer>(r, nullptr, res, rasterCacheDir);
}

std::unique_ptr<Renderer> makeOffscreenRenderer(int width, int height, const Resources& res,
                                                const std::string& rasterCacheDir) {
    render::initLibraries();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        logf("renderer: cannot make a {}x{} surface: {}", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) {
        logf("renderer: cannot make a software renderer: {}", SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    return std::make_unique<render::SdlRenderer>(r, target, res, rasterCacheDir);
}

}  // namespace fh
