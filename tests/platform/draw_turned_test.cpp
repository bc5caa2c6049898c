// A turned picture into a surface that keeps its pixels is turned once per pose and
// kept: it must show as SDL's own turned copy does, and a new pose changes only the
// pixels its picture reaches.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/draw.h"

namespace fh::render {
namespace {

constexpr int kW = 320, kH = 320;

// A software renderer drawing into a surface of its own.
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    std::unique_ptr<Draw> draw = renderer ? std::make_unique<Draw>(renderer) : nullptr;
    ~Canvas() {
        draw.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    Uint32 at(int x, int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
    }
};

// A picture of `size` px: a soft disc with coloured spokes and a mark off its middle
// (so that a wrong turn shows), or the same filling its whole square.
SDL_Texture* picture(SDL_Renderer* r, int size, bool round) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    const float c = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c, d = std::hypot(dx, dy) / c;
            const int spoke = int(std::floor((std::atan2(dy, dx) + 3.1416f) / 3.1416f * 8)) % 2;
            float a = round ? std::clamp(1.f - d, 0.f, 1.f) : 0.6f + 0.4f * float(spoke);
            Uint32 rgb = spoke ? 0xfff2a0u : 0x80c0ffu;
            if (dx > c * 0.3f && dx < c * 0.5f && dy > -c * 0.6f && dy < -c * 0.4f) rgb = 0xff2020u, a = 1;
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                Uint32(std::lround(a * 255)) << 24 | rgb;
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

struct Turn {
    float x, y, size, degrees;
    Color tint;
};

// A backdrop of stripes, the turned picture over it and a small square beside it.
void frame(Draw& d, const CachedTexture& tex, const Turn& t, float markX) {
    d.begin(1, 1);
    for (int i = 0; i < 8; ++i) {
        SDL_Rect band{0, i * 40, kW, 40};
        d.fill(&band, {float(i) / 8, 0.5f, 1 - float(i) / 8, 1});
    }
    const Affine m = Affine{1, 0, 0, -1, t.x, t.y} * Affine::trs({0, 0}, t.degrees, {1, 1});
    d.quad(tex, m, {-t.size / 2, -t.size / 2, t.size, t.size}, {0, 0, 1, 1}, t.tint);
    d.quad(d.white(), Affine{1, 0, 0, -1, markX, 300}, {-5, -5, 10, 10}, {0, 0, 1, 1}, {1, 1, 1, 1});
    d.finish();
}

int worstStep(const Canvas& a, const Canvas& b, SDL_Point* where = nullptr) {
    int worst = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Uint32 p = a.at(x, y), q = b.at(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                int step = std::abs(int(p >> shift & 0xff) - int(q >> shift & 0xff));
                if (step > worst) {
                    worst = step;
                    if (where) *where = {x, y};
                }
            }
        }
    return worst;
}

class DrawTurned : public ::testing::TestWithParam<bool> {};

// Kept poses drawn against SDL's turned copy made afresh at each frame, the same pixels:
// turns, tints, half alpha, places between pixels, a picture smaller than drawn.
TEST_P(DrawTurned, AKeptPoseShowsAsSDLsOwnTurn) {
    const bool round = GetParam();
    Canvas kept, fresh;
    ASSERT_TRUE(kept.draw && fresh.draw);
    kept.draw->setKeepsPixels(true);  // turned once per pose, kept
    SDL_Texture* a = picture(kept.renderer, 120, round);
    SDL_Texture* b = picture(fresh.renderer, 120, round);
    const CachedTexture ta{a, 120, 120, {}}, tb{b, 120, 120, {}};
    const Turn turns[] = {{160, 160, 120, 5, {1, 1, 1, 1}},      {160.5f, 150.25f, 120, -37.5f, {1, 1, 1, 1}},
                          {140, 170, 120, 90, {1, 1, 1, 0.5f}},  {171.3f, 160.7f, 150, 200, {1, 0.5f, 0.25f, 1}},
                          {160, 160, 96, -355, {1, 1, 1, 0.8f}}, {100, 200, 120, 22.5f, {1, 1, 1, 1}}};
    for (const Turn& t : turns) {
        for (int again = 0; again < 2; ++again) {  // made, then drawn from what was kept
            frame(*kept.draw, ta, t, 20.f + float(again) * 30);
            fresh.draw->invalidate();
            frame(*fresh.draw, tb, t, 20.f + float(again) * 30);
            SDL_Point where{};
            EXPECT_EQ(worstStep(kept, fresh, &where), 0)
                << "turned " << t.degrees << " at " << t.x << ", " << t.y << ", frame " << again << ": at "
                << where.x << ", " << where.y;
        }
    }
    SDL_DestroyTexture(a);
    SDL_DestroyTexture(b);
}

// A frame drawn in parts as the picture takes new poses and a square moves beside it,
// against the same frames drawn whole; a round picture's new pose redraws only the
// square its disc reaches, a square picture's the circle through its corners.
TEST_P(DrawTurned, ANewPoseRedrawsOnlyWhatThePictureReaches) {
    const bool round = GetParam();
    Canvas parts, whole;
    ASSERT_TRUE(parts.draw && whole.draw);
    parts.draw->setKeepsPixels(true);
    whole.draw->setKeepsPixels(true);
    SDL_Texture* a = picture(parts.renderer, 120, round);
    SDL_Texture* b = picture(whole.renderer, 120, round);
    const CachedTexture ta{a, 120, 120, {}}, tb{b, 120, 120, {}};
    for (int i = 0; i < 24; ++i) {
        const Turn t{160.5f, 150, 120, -5.f * float(i / 4), {1, 1, 1, 1}};
        frame(*parts.draw, ta, t, 20.f + float(i % 7) * 10);
        whole.draw->invalidate();
        frame(*whole.draw, tb, t, 20.f + float(i % 7) * 10);
        SDL_Point where{};
        ASSERT_EQ(worstStep(parts, whole, &where), 0) << "frame " << i << " differs at " << where.x << ", " << where.y;
        if (i == 0 || i % 4 != 0) continue;
        const std::vector<SDL_Rect>* sent = parts.draw->partsSent();
        ASSERT_NE(sent, nullptr) << "frame " << i << " was drawn in parts";
        // The disc reaches 60 px from its middle; its square's corners turn out to 85.
        int left = kW, right = 0;
        for (const SDL_Rect& r : *sent)
            if (r.y < 280) left = std::min(left, r.x), right = std::max(right, r.x + r.w);
        if (round) {
            EXPECT_GE(left, 160 - 60 - 8) << "frame " << i;
            EXPECT_LE(right, 161 + 60 + 8) << "frame " << i;
            EXPECT_LE(left, 160 - 60) << "frame " << i;
        } else {
            EXPECT_LE(left, 160 - 84) << "frame " << i;
            EXPECT_GE(right, 161 + 84) << "frame " << i;
        }
    }
    SDL_DestroyTexture(a);
    SDL_DestroyTexture(b);
}

INSTANTIATE_TEST_SUITE_P(RoundAndSquare, DrawTurned, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Round" : "Square"; });

// While two pictures turn, each keeps one pose, a texture the size of what it reaches,
// and its colours to make the next from; once nothing draws them they are given back.
TEST(DrawTurnedPoses, AreOneAPictureWhileTurningAndGivenBackOnceNotDrawn) {
    Canvas c;
    ASSERT_TRUE(c.draw);
    c.draw->setKeepsPixels(true);
    SDL_Texture* a = picture(c.renderer, 120, true);
    SDL_Texture* b = picture(c.renderer, 40, false);
    const CachedTexture ta{a, 120, 120, {}}, tb{b, 40, 40, {}};
    auto draw = [&](int i, bool turning) {
        c.draw->begin(1, 1);
        SDL_Rect band{0, 0, kW, kH};
        c.draw->fill(&band, {0.2f, 0.3f, 0.4f, 1});
        if (turning) {
            // the large one takes a new pose every third frame, the small one every other
            const Affine ma = Affine{1, 0, 0, -1, 160, 160} * Affine::trs({0, 0}, -5.f * float(i / 3 + 1), {1, 1});
            c.draw->quad(ta, ma, {-60, -60, 120, 120}, {0, 0, 1, 1}, {1, 1, 1, 1});
            const Affine mb = Affine{1, 0, 0, -1, 270, 60} * Affine::trs({0, 0}, 15.f * float(i / 2 + 1), {1, 1});
            c.draw->quad(tb, mb, {-20, -20, 40, 40}, {0, 0, 1, 1}, {1, 1, 1, 1});
        }
        // a square passing over the large one draws it again between its poses
        c.draw->quad(c.draw->white(), Affine{1, 0, 0, -1, 110.f + float(i % 5) * 20, 160}, {-5, -5, 10, 10},
                     {0, 0, 1, 1}, {1, 1, 1, 1});
        c.draw->finish();
    };
    for (int i = 0; i < 40; ++i) {
        draw(i, true);
        EXPECT_GE(c.draw->posesKept(), 1u) << "frame " << i;
        EXPECT_LE(c.draw->posesKept(), 2u) << "frame " << i;
    }
    // Each pose within its picture's square and a few pixels round it, not the square
    // its corners sweep (170 px for the large one).
    EXPECT_LE(c.draw->posePixels(), 136L * 136 + 64 * 64);
    EXPECT_GE(c.draw->posePixels(), 120L * 120 + 40 * 40);
    EXPECT_EQ(c.draw->colourPixels(), 120L * 120 + 40 * 40);
    for (int i = 0; i < 40; ++i) draw(i, false);
    EXPECT_EQ(c.draw->posesKept(), 0u);
    EXPECT_EQ(c.draw->posePixels(), 0);
    EXPECT_EQ(c.draw->colourPixels(), 0);
    SDL_DestroyTexture(a);
    SDL_DestroyTexture(b);
}


// A turning picture that grows (a popup coming in) takes a new size every frame: it is
// turned as it is drawn, with no pose kept for it, until its size holds.
TEST(DrawTurnedPoses, AGrowingPictureKeepsNoPoseUntilItsSizeHolds) {
    Canvas c;
    ASSERT_TRUE(c.draw);
    c.draw->setKeepsPixels(true);
    SDL_Texture* a = picture(c.renderer, 120, true);
    const CachedTexture ta{a, 120, 120, {}};
    auto draw = [&](float scale, float turn) {
        c.draw->begin(1, 1);
        SDL_Rect band{0, 0, kW, kH};
        c.draw->fill(&band, {0.2f, 0.3f, 0.4f, 1});
        const Affine m = Affine{1, 0, 0, -1, 160, 160} * Affine::trs({0, 0}, turn, {scale, scale});
        c.draw->quad(ta, m, {-60, -60, 120, 120}, {0, 0, 1, 1}, {1, 1, 1, 1});
        c.draw->finish();
    };
    draw(0.3f, 5);
    for (int i = 1; i <= 11; ++i) {
        draw(0.3f + 0.06f * float(i), 5.f + float(i));
        EXPECT_EQ(c.draw->posesKept(), 0u) << "growing, frame " << i;
    }
    draw(1.02f, 20);
    EXPECT_EQ(c.draw->posesKept(), 0u) << "the first frame at its last size";
    for (int i = 0; i < 6; ++i) draw(1.02f, 20.f + 5.f * float(i / 2));
    EXPECT_EQ(c.draw->posesKept(), 1u) << "its size held: a pose, turn by turn";
}

}  // namespace
}  // namespace fh::render
