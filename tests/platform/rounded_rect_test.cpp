// A rounded panel is drawn from a texture of its corners alone and plain fills between
// them: it must look exactly as the whole mask did, for every way a panel is drawn.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/draw.h"

namespace fh::render {
namespace {

constexpr int kW = 240, kH = 160;

struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<Draw> draw = std::make_unique<Draw>(renderer);
    ~Canvas() {
        draw.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::vector<Uint32> pixels() const {
        std::vector<Uint32> out(std::size_t(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                out[std::size_t(y) * kW + std::size_t(x)] =
                    static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        return out;
    }
};

struct Panel {
    const char* what;
    float w, h, radius;
    Vec2 centre;
    bool mirrored;
    Rect uv;  // the part shown: a bar filled part way
    Color tint;
};

// One frame over a striped background, so that blending shows; its pixels.
std::vector<Uint32> drawn(Canvas& canvas, const Panel& p, bool whole) {
    Draw& d = *canvas.draw;
    d.begin(1, 1);
    for (int x = 0; x < kW; x += 20) {
        SDL_Rect stripe{x, 0, 10, kH};
        d.fill(&stripe, {0.2f, 0.4f, 0.9f, 1});
    }
    auto tex = d.roundedRect(p.w, p.h, p.radius, whole);
    EXPECT_TRUE(tex.has_value()) << p.what;
    if (!tex) return {};
    EXPECT_EQ(tex->sliced, !whole) << p.what;
    Affine m{p.mirrored ? -1.f : 1.f, 0, 0, -1, p.centre.x, p.centre.y};
    Rect local{-p.w / 2 + p.uv.x * p.w, -p.h / 2 + (1 - p.uv.y - p.uv.h) * p.h, p.w * p.uv.w, p.h * p.uv.h};
    d.quad(*tex, m, local, p.uv, p.tint);
    d.invalidate();
    d.finish();
    return canvas.pixels();
}

int channelGap(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return most;
}

TEST(RoundedRect, CornersAndFillsLookAsTheWholeMaskDid) {
    const Color solid{1, 0.9f, 0.7f, 1}, glass{1, 1, 1, 0.55f};
    const Panel panels[] = {
        {"opaque, on whole pixels", 180, 110, 24, {120, 80}, false, {0, 0, 1, 1}, solid},
        {"see-through", 180, 110, 24, {120, 80}, false, {0, 0, 1, 1}, glass},
        {"between pixels", 151, 97, 17.5f, {120.3f, 79.6f}, false, {0, 0, 1, 1}, glass},
        {"a bar filled part way", 200, 40, 20, {120, 80}, false, {0, 0, 0.37f, 1}, solid},
        {"a bar filled from the bottom", 60, 140, 12, {120, 80}, false, {0, 0.6f, 1, 0.4f}, glass},
        {"mirrored and part way", 200, 60, 30, {120, 80}, true, {0, 0, 0.8f, 1}, solid},
        {"a round pill", 120, 40, 20, {120, 80}, false, {0, 0, 1, 1}, glass},
    };
    for (const Panel& p : panels) {
        Canvas sliced, whole;
        auto a = drawn(sliced, p, false), b = drawn(whole, p, true);
        ASSERT_EQ(a.size(), b.size()) << p.what;
        int worst = 0, at = -1;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (int gap = channelGap(a[i], b[i]); gap > worst) worst = gap, at = int(i);
        // Blending a fill and blending a white texture may round one step apart.
        EXPECT_LE(worst, 1) << p.what << ": pixel " << at % kW << "," << at / kW;
    }
}

TEST(RoundedRect, APanelKeepsOnlyItsCornersAsPixels) {
    Canvas canvas;
    canvas.draw->begin(1, 1);
    auto tex = canvas.draw->roundedRect(400, 300, 20.25f);
    ASSERT_TRUE(tex.has_value());
    EXPECT_EQ(tex->w, 400);
    EXPECT_EQ(tex->h, 300);
    int w = 0, h = 0;
    ASSERT_EQ(SDL_QueryTexture(tex->texture, nullptr, nullptr, &w, &h), 0);
    EXPECT_EQ(w, 42);
    EXPECT_EQ(h, 42);
    // Too narrow for two whole corners (21 wide, corners of 11): kept whole.
    auto narrow = canvas.draw->roundedRect(21, 80, 10.5f);
    ASSERT_TRUE(narrow.has_value());
    EXPECT_FALSE(narrow->sliced);
    EXPECT_FALSE(canvas.draw->roundedRect(0, 80, 10).has_value());
}

}  // namespace
}  // namespace fh::render
