#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render/image_library.h"
#include "platform/render/context.h"
#include "platform/render/draw.h"
#include "platform/render/raster_pool.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/text_cache.h"
#include "platform/render/text_fit.h"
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

// A world picture this many times its camera's area is rasterised in part.
constexpr float kPartFrom = 2;
constexpr std::size_t kSpriteScreens = 2;
// The texts of the fullest panel (upgrades) cover a sixth of the screen; counters make
// a new text at each value, and those past texts are waste. The least budget is still
// above a sixth of the smallest window's screen.
constexpr std::size_t kTextScreenParts = 4;
constexpr std::size_t kLeastSpriteBudget = 1u << 20, kLeastTextBudget = 128u << 10;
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
    SdlRenderer(SDL_Renderer* r, SDL_Surface* target, const Resources& res, const FontFiles& fonts,
                const std::string& rasterCacheDir)
        : r_(r),
          target_(target),
          res_(res),
          draw_(std::make_unique<Draw>(r)),
          sprites_(std::make_unique<SpriteCache>(r, res)),
          texts_(std::make_unique<TextCache>(r, fonts)) {
        SDL_RendererInfo info;
        const bool software = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        if (!software) sprites_->setSmooth(true);
        // The software renderer draws into a surface that keeps its pixels; a GPU's
        // back buffer holds nothing certain after a present.
        draw_->setKeepsPixels(software);
        window_ = software ? SDL_RenderGetWindow(r_) : nullptr;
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
        // Pictures for two screens and texts for a quarter of one are kept, or what the
        // last frames drew when that is more (always kept); what goes is made again, a
        // picture from the disk cache.
        const std::size_t screenPx = std::size_t(std::max(0, screen.width)) * std::size_t(std::max(0, screen.height));
        sprites_->setPixelBudget(std::max(kLeastSpriteBudget, screenPx * kSpriteScreens));
        texts_->setPixelBudget(std::max(kLeastTextBudget, screenPx / kTextScreenParts));

        drawPlan(scene, plan_);
        const DrawPlan& plan = plan_;
        gatherUi(plan, screen);
        screenPixels_ = float(screen.width) * float(screen.height);
        // What an opaque picture drawn later hides is neither drawn nor rasterised: the
        // first frame is the loading screen, over a home screen it need not make yet.
        if (sprites_->coldFrame()) {
            // Rasterised together, in one round: the pictures on top, taken as opaque
            // for now, and what they leave showing.
            findHidden(plan, true);
            prepareSprites(scene, plan);
        }
        findHidden(plan, false);
        if (sprites_->coldFrame()) prepareSprites(scene, plan);
        std::size_t span = 0;
        for (std::size_t i = 0; i < plan.cameras.size(); ++i) {
            Camera* cam = plan.cameras[i];
            SDL_Rect area = pixelRectOf(cam->pixelRect());
            draw_->clip(&area);
            if (cam->clearBackground) draw_->fill(&area, cam->backgroundColor);
            if (!cameraHidden_[i]) drawWorld(scene, *cam);
            for (std::size_t j = 0; j < plan.canvasesOfCamera[i].size(); ++j) drawSpan(spans_[span++]);
        }
        draw_->clip(nullptr);
        for (std::size_t j = 0; j < plan.freeCanvases.size(); ++j) drawSpan(spans_[span++]);
        sprites_->endFrame();
        texts_->endFrame();
        const bool drawn = draw_->finish();
        giveBackFreedPages();
        return drawn;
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
        if (ok && !writePng(shot, file.c_str())) {
            logf("screenshot: cannot write {}: {}", file, SDL_GetError());
            ok = false;
        }
        SDL_FreeSurface(shot);
        return ok;
    }

    void present() override {
        if (target_) return;
        // A frame drawn again in parts shows only those parts anew.
        const std::vector<SDL_Rect>* parts = draw_->partsSent();
        if (window_ && parts && SDL_RenderFlush(r_) == 0) {
            if (!parts->empty()) SDL_UpdateWindowSurfaceRects(window_, parts->data(), int(parts->size()));
            return;
        }
        SDL_RenderPresent(r_);
    }

    std::size_t rastersMade() const override { return sprites_->rasterised(); }
    std::size_t rastersFromDisk() const override { return sprites_->fromDisk(); }
    CacheUse cacheUse() const override {
        return {sprites_->pixelsHeld(), sprites_->pixelsDrawn(), sprites_->pixelBudget(),
                texts_->pixelsHeld(),   texts_->pixelsDrawn(),   texts_->pixelBudget()};
    }

private:
    // A text's texture is small and lives among the heap's other blocks: once many are
    // given back, their pages stay with the allocator until it is told to return them.
    void giveBackFreedPages() {
        constexpr std::size_t kTrimAfterPixels = 256u << 10;  // a megabyte of textures
        const std::size_t dropped = sprites_->pixelsDropped() + texts_->pixelsDropped();
        if (dropped - trimmedAt_ < kTrimAfterPixels) return;
        trimmedAt_ = dropped;
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }

    struct WorldSprite {
        SpriteRenderer* sr;
        int layer;
        int order;
        std::size_t seq;  // scene order, for ties
    };

    // The nodes of every canvas in drawing order, each canvas a span of them, with the
    // clip each is drawn in (none: not drawn).
    struct Span {
        std::size_t begin, end;
    };
    void gatherUi(const DrawPlan& plan, const Screen& screen) {
        nodes_.clear();
        spans_.clear();
        auto add = [&](Canvas& canvas) {
            std::size_t begin = nodes_.size();
            collectCanvas(canvas, nodes_);
            spans_.push_back({begin, nodes_.size()});
        };
        for (std::size_t i = 0; i < plan.cameras.size(); ++i)
            for (Canvas* canvas : plan.canvasesOfCamera[i]) add(*canvas);
        for (Canvas* canvas : plan.freeCanvases) add(*canvas);
        clips_.resize(nodes_.size());
        clipped_.assign(nodes_.size(), 0);
        known_.assign(nodes_.size(), nullptr);
        std::size_t span = 0;
        auto clipSpan = [&](const Rect& area) {
            SDL_Rect areaPx = pixelRectOf(area);
            const Span& sp = spans_[span++];
            for (std::size_t k = sp.begin; k < sp.end; ++k) clipped_[k] = clipOf(nodes_[k], areaPx, clips_[k]) ? 0 : 1;
        };
        for (std::size_t i = 0; i < plan.cameras.size(); ++i)
            for (std::size_t j = 0; j < plan.canvasesOfCamera[i].size(); ++j) clipSpan(plan.cameras[i]->pixelRect());
        for (std::size_t j = 0; j < plan.freeCanvases.size(); ++j) clipSpan(screen.frame());
    }

    // Walks the frame from the top down: a node whose whole clip lies under an opaque
    // picture drawn after it is not drawn, nor a camera's world under one. Only large
    // pictures are looked at; their textures are kept for drawing them.
    // `guess`: large pictures whose rasters are not made yet count as opaque, and none
    // is made.
    void findHidden(const DrawPlan& plan, bool guess) {
        drawn_.resize(nodes_.size());
        for (std::size_t k = 0; k < nodes_.size(); ++k) drawn_[k] = clipped_[k] ? 0 : 1;
        covers_.clear();
        cameraHidden_.assign(plan.cameras.size(), 0);
        Button* held = pressedButton();
        auto covered = [&](const SDL_Rect& r) {
            for (const SDL_Rect& c : covers_)
                if (r.x >= c.x && r.y >= c.y && r.x + r.w <= c.x + c.w && r.y + r.h <= c.y + c.h) return true;
            return false;
        };
        auto scan = [&](const Span& sp) {
            for (std::size_t k = sp.end; k-- > sp.begin;) {
                if (!drawn_[k]) continue;
                if (covered(clips_[k])) {
                    drawn_[k] = 0;
                    continue;
                }
                SDL_Rect cover = coverOf(k, held, guess);
                SDL_Rect inClip;
                if (cover.w > 0 && SDL_IntersectRect(&cover, &clips_[k], &inClip) && covers_.size() < kMostCovers)
                    covers_.push_back(inClip);
            }
        };
        std::size_t span = spans_.size();
        for (std::size_t j = 0; j < plan.freeCanvases.size(); ++j) scan(spans_[--span]);
        for (std::size_t i = plan.cameras.size(); i-- > 0;) {
            for (std::size_t j = 0; j < plan.canvasesOfCamera[i].size(); ++j) scan(spans_[--span]);
            cameraHidden_[i] = covered(pixelRectOf(plan.cameras[i]->pixelRect())) ? 1 : 0;
        }
    }

    // The pixels node `k`'s image makes opaque when it covers a quarter of the screen or
    // more; empty otherwise.
    SDL_Rect coverOf(std::size_t k, Button* held, bool guess) {
        const UiNode& node = nodes_[k];
        auto* img = node.obj->getEnabledComponent<Image>();
        Color c;
        if (!img || !imageShown(node, *img, held, c) || channel(c.a) != 255) return {};
        if (img->fillMethod != FillMethod::None && img->fillAmount < 1) return {};
        if (img->sprite.empty() && img->cornerRadius > 0) return {};
        Rect bounds = boundsOf(node.toScreen, node.obj->transform.size);
        if (4 * bounds.w * bounds.h < screenPixels_) return {};
        Vec2 size = imageSize(node, *img);
        const CachedTexture* tex = &draw_->white();
        if (!img->sprite.empty() && guess) {
            Rect b = boundsOf(node.toScreen, size);
            int x0 = int(std::floor(b.x)), y0 = int(std::floor(b.y));
            return {x0, y0, int(std::ceil(b.x + b.w)) - x0, int(std::ceil(b.y + b.h)) - y0};
        }
        if (!img->sprite.empty()) {
            Vec2 scale = node.toScreen.scale();
            tex = sprites_->get(img->sprite.name, {size.x * scale.x, size.y * scale.y});
            known_[k] = tex;
            if (!tex) return {};
        }
        return draw_->opaqueArea(*tex, node.toScreen, {-size.x / 2, -size.y / 2, size.x, size.y});
    }

    // The frame's sprites at the sizes they will be drawn, in drawing order, rasterised
    // together before drawing: the SVGs first (kept aspects need their sizes), then the
    // rasters. What is hidden is left out.
    void prepareSprites(Scene& scene, const DrawPlan& plan) {
        struct Pending {
            const std::string* sprite;
            Vec2 pixels;                   // world sprites
            std::optional<UiNode> node;    // images, sized once their SVGs are read
            const Image* img = nullptr;
        };
        std::vector<Pending> pending;
        Button* held = pressedButton();
        auto addImages = [&](const Span& sp) {
            for (std::size_t k = sp.begin; k < sp.end; ++k) {
                if (!drawn_[k] || known_[k]) continue;
                auto* img = nodes_[k].obj->getEnabledComponent<Image>();
                Color c;
                if (img && !img->sprite.empty() && imageShown(nodes_[k], *img, held, c))
                    pending.push_back({&img->sprite.name, {}, nodes_[k], img});
            }
        };
        std::size_t span = 0;
        for (std::size_t i = 0; i < plan.cameras.size(); ++i) {
            Camera& cam = *plan.cameras[i];
            Affine toScreen = worldToScreenOf(cam);
            Rect view = cam.worldView();
            if (!cameraHidden_[i])
                for (const WorldSprite& w : worldSprites(scene, cam)) {
                    Affine m;
                    Vec2 size;
                    if (!placeWorld(*w.sr, toScreen, view, m, size) || drawPart(*w.sr, m, size, cam, false)) continue;
                    Vec2 scale = m.scale();
                    pending.push_back({&w.sr->sprite.name, {size.x * scale.x, size.y * scale.y}, std::nullopt, nullptr});
                }
            for (std::size_t j = 0; j < plan.canvasesOfCamera[i].size(); ++j) addImages(spans_[span++]);
        }
        for (std::size_t j = 0; j < plan.freeCanvases.size(); ++j) addImages(spans_[span++]);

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

    // Whether the object or a parent has a scale of its own (a plant breathing).
    static bool scaledInChain(const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent())
            if (p->transform.localScale.x != 1 || p->transform.localScale.y != 1) return true;
        return false;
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
        // The world's sprites breathe and bounce: drawn stretched, frame after frame.
        draw_->stretchThenBlend(true);
        struct Done {
            Draw& draw;
            ~Done() { draw.stretchThenBlend(false); }
        } done{*draw_};
        for (const WorldSprite& w : worldSprites(scene, cam)) {
            SpriteRenderer& sr = *w.sr;
            Affine m;
            Vec2 size;
            if (!placeWorld(sr, toScreen, view, m, size)) continue;
            if (drawPart(sr, m, size, cam)) continue;
            Vec2 scale = m.scale();
            const CachedTexture* tex = sprites_->get(sr.sprite.name, {size.x * scale.x, size.y * scale.y},
                                                     !sprites_->coldFrame() && scaledInChain(sr.gameObject()));
            if (!tex) continue;
            draw_->quad(*tex, m, {-size.x / 2, -size.y / 2, size.x, size.y}, {0, 0, 1, 1}, sr.color);
        }
    }

    // A world picture drawn upright, many times the camera's area (the garden's map),
    // is rasterised only around what the camera sees. False: drawn whole.
    bool drawPart(const SpriteRenderer& sr, const Affine& m, Vec2 size, const Camera& cam, bool draw = true) {
        if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d >= 0) return false;
        const float w = size.x * m.a, h = size.y * -m.d;
        const Rect px = cam.pixelRect();
        if (w * h <= kPartFrom * px.w * px.h || !sprites_->partable(sr.sprite.name)) return false;
        if (!draw) return true;
        const Vec2 topLeft = m.apply({-size.x / 2, size.y / 2});
        float x0 = std::max(0.f, (px.x - topLeft.x) / w), y0 = std::max(0.f, (px.y - topLeft.y) / h);
        float x1 = std::min(1.f, (px.x + px.w - topLeft.x) / w), y1 = std::min(1.f, (px.y + px.h - topLeft.y) / h);
        if (x1 <= x0 || y1 <= y0) return true;
        const Vec2 natural = sprites_->naturalSize(sr.sprite.name).value_or(Vec2{w, h});
        Rect got;
        const CachedTexture* tex =
            sprites_->part(sr.sprite.name, std::max(h, w * natural.y / natural.x), {x0, y0, x1 - x0, y1 - y0}, got);
        if (tex)
            draw_->quad(*tex, m,
                        {-size.x / 2 + got.x * size.x, size.y / 2 - (got.y + got.h) * size.y, got.w * size.x, got.h * size.y},
                        {0, 0, 1, 1}, sr.color);
        return true;
    }

    void drawSpan(const Span& sp) {
        Button* held = pressedButton();
        for (std::size_t k = sp.begin; k < sp.end; ++k) {
            if (!drawn_[k]) continue;
            draw_->clip(&clips_[k]);
            GameObject& obj = *nodes_[k].obj;
            if (auto* img = obj.getEnabledComponent<Image>()) drawImage(nodes_[k], *img, held, known_[k]);
            if (auto* text = obj.getEnabledComponent<Text>()) drawText(nodes_[k], *text);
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

    // `known`: its texture when it was fetched already this frame.
    void drawImage(const UiNode& node, const Image& img, Button* held, const CachedTexture* known) {
        Color c;
        if (!imageShown(node, img, held, c)) return;

        Vec2 size = imageSize(node, img);
        Vec2 scale = node.toScreen.scale();
        float amount = std::clamp(img.fillAmount, 0.f, 1.f);
        const CachedTexture* tex = nullptr;
        std::optional<CachedTexture> rounded;
        if (!img.sprite.empty()) {
            tex = known ? known
                        : sprites_->get(img.sprite.name, {size.x * scale.x, size.y * scale.y},
                                        node.scaled && !sprites_->coldFrame());
            if (!tex) return;
        } else if (img.cornerRadius > 0) {
            bool swept = img.fillMethod == FillMethod::Radial360 && amount < 1;
            rounded = draw_->roundedRect(size.x * scale.x, size.y * scale.y, img.cornerRadius * std::min(scale.x, scale.y),
                                         !axisAligned(node.toScreen) || swept);
            if (rounded) tex = &*rounded;
        } else {
            tex = &draw_->white();
        }
        if (!tex) return;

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
        if (!text.wrap && text.minScale < 1)
            look.pixelSize = texts_->fittedPixelSize(ask, std::max(1, int(size.x * scale.x)), text.minScale);
        const CachedTexture* tex = texts_->get(ask);
        if (!tex) return;
        if (largeText()) {
            const int base = look.pixelSize;
            const int px = largeTextPixels(base, {size.x * scale.x, size.y * scale.y}, [&](int at) -> std::optional<Vec2> {
                look.pixelSize = at;
                const CachedTexture* t = at == base ? tex : texts_->get(ask);
                if (!t) return std::nullopt;
                return Vec2{float(t->w), float(t->h)};
            });
            look.pixelSize = px;
            if (px != base)
                if (const CachedTexture* larger = texts_->get(ask)) tex = larger;
        }

        float w = float(tex->w) / scale.x, h = float(tex->h) / scale.y;
        float x = text.align == TextAlign::Left ? -size.x / 2 : text.align == TextAlign::Right ? size.x / 2 - w : -w / 2;
        draw_->quad(*tex, node.toScreen, {x, -h / 2, w, h}, {0, 0, 1, 1}, {1, 1, 1, text.color.a});
    }

    SDL_Renderer* r_;
    SDL_Surface* target_;
    SDL_Window* window_ = nullptr;  // the software renderer's window
    const Resources& res_;
    std::unique_ptr<Draw> draw_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextCache> texts_;
    // What a frame works from, kept so that a steady frame allocates nothing.
    DrawPlan plan_;
    std::vector<WorldSprite> worldSprites_;
    std::vector<UiNode> nodes_;
    std::vector<Span> spans_;
    std::vector<SDL_Rect> clips_;
    std::vector<char> clipped_;  // clipped away whole
    std::vector<char> drawn_;
    std::vector<const CachedTexture*> known_;
    std::vector<char> cameraHidden_;
    static constexpr std::size_t kMostCovers = 8;
    std::vector<SDL_Rect> covers_;
    float screenPixels_ = 0;
    std::size_t trimmedAt_ = 0;  // pixels given back by the caches at the last trim
};

void initLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) logf("text: TTF_Init failed: {}", TTF_GetError());
}

}  // namespace
}  // namespace render

std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window, const Resources& res, const FontFiles& fonts,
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
    return std::make_unique<render::SdlRenderer>(r, nullptr, res, fonts, rasterCacheDir);
}

std::unique_ptr<Renderer> makeOffscreenRenderer(int width, int height, const Resources& res, const FontFiles& fonts,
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
    return std::make_unique<render::SdlRenderer>(r, target, res, fonts, rasterCacheDir);
}

}  // namespace fh
