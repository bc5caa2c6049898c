#include "platform/render/draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fh::render {

namespace {
constexpr float kPi = 3.14159265358979f;

bool axisAligned(const Affine& m) {
    return std::fabs(m.b) <= 1e-4f * std::fabs(m.d) && std::fabs(m.c) <= 1e-4f * std::fabs(m.a);
}

SDL_Color vertexColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
}  // namespace

std::uint8_t channel(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

Draw::Draw(SDL_Renderer* r) : r_(r), shapes_(2u << 20) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        *static_cast<Uint32*>(s->pixels) = 0xffffffffu;
        white_ = {SDL_CreateTextureFromSurface(r_, s), 1, 1};
        SDL_FreeSurface(s);
    }
    if (white_.texture) SDL_SetTextureBlendMode(white_.texture, SDL_BLENDMODE_BLEND);
}

Draw::~Draw() {
    shapes_.clear();
    if (white_.texture) SDL_DestroyTexture(white_.texture);
}

void Draw::quad(const CachedTexture& tex, const Affine& m, const Rect& local, const Rect& uv, Color tint) {
    if (!tex.texture || local.w <= 0 || local.h <= 0 || tint.a <= 0) return;
    bool plain = &tex == &white_;
    Vec2 topLeft = m.apply({local.x, local.y + local.h});
    Vec2 bottomRight = m.apply({local.x + local.w, local.y});

    if (axisAligned(m) && plain) {
        SDL_FRect dst{std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                      std::fabs(bottomRight.x - topLeft.x), std::fabs(bottomRight.y - topLeft.y)};
        SDL_SetRenderDrawBlendMode(r_, tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a));
        SDL_RenderFillRectF(r_, &dst);
        return;
    }

    SDL_SetTextureColorMod(tex.texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(tex.texture, channel(tint.a));
    SDL_Rect src{int(std::lround(uv.x * float(tex.w))), int(std::lround(uv.y * float(tex.h))),
                 std::max(1, int(std::lround(uv.w * float(tex.w)))), std::max(1, int(std::lround(uv.h * float(tex.h))))};
    src.w = std::min(src.w, tex.w - src.x);
    src.h = std::min(src.h, tex.h - src.y);
    if (src.w <= 0 || src.h <= 0) return;

    if (axisAligned(m)) {
        SDL_FRect dst{std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                      std::fabs(bottomRight.x - topLeft.x), std::fabs(bottomRight.y - topLeft.y)};
        // Within a pixel of the texture's size: copy it unscaled, on whole pixels.
        if (std::fabs(dst.w - float(src.w)) < 1 && std::fabs(dst.h - float(src.h)) < 1) {
            dst = {std::round(dst.x + (dst.w - float(src.w)) / 2), std::round(dst.y + (dst.h - float(src.h)) / 2),
                   float(src.w), float(src.h)};
        }
        int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d > 0 ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0)
            SDL_RenderCopyF(r_, tex.texture, &src, &dst);
        else
            SDL_RenderCopyExF(r_, tex.texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        return;
    }

    // Rotated: SDL turns the rectangle clockwise on screen about its centre.
    Vec2 centre = m.apply({local.x + local.w / 2, local.y + local.h / 2});
    Vec2 scale = m.scale();
    float w = local.w * scale.x, h = local.h * scale.y;
    bool mirrored = m.a * m.d - m.b * m.c > 0;  // y up to y down flips once already
    float angle = mirrored ? std::atan2(-m.c, -m.a) : std::atan2(m.c, m.a);
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    SDL_RenderCopyExF(r_, tex.texture, &src, &dst, double(angle * 180 / kPi), nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void Draw::radial(const CachedTexture& tex, const Affine& m, Vec2 size, float amount, Color tint) {
    if (!tex.texture || amount <= 0 || size.x <= 0 || size.y <= 0 || tint.a <= 0) return;
    float hw = size.x / 2, hh = size.y / 2;
    float end = std::min(amount, 1.f) * 2 * kPi;

    // Clockwise from the top: angle t points along (sin t, cos t).
    auto edgePoint = [&](float t) {
        float dx = std::sin(t), dy = std::cos(t);
        float k = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        return Vec2{dx * k, dy * k};
    };
    float corner = std::atan2(hw, hh);
    const float cornerAngles[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
    const Vec2 corners[4] = {{hw, hh}, {hw, -hh}, {-hw, -hh}, {-hw, hh}};

    std::vector<Vec2> rim{{0, hh}};
    for (int i = 0; i < 4; ++i)
        if (cornerAngles[i] < end) rim.push_back(corners[i]);
    rim.push_back(edgePoint(end));

    SDL_Color col = vertexColor(tint);
    auto vertex = [&](Vec2 p) {
        Vec2 s = m.apply(p);
        return SDL_Vertex{{s.x, s.y}, col, {(p.x + hw) / size.x, (hh - p.y) / size.y}};
    };
    std::vector<SDL_Vertex> verts;
    verts.push_back(vertex({0, 0}));
    for (const Vec2& p : rim) verts.push_back(vertex(p));
    std::vector<int> indices;
    for (int i = 1; i + 1 < int(verts.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    bool plain = &tex == &white_;
    if (!plain) {
        SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex.texture, 255);
    }
    SDL_RenderGeometry(r_, plain ? nullptr : tex.texture, verts.data(), int(verts.size()), indices.data(),
                       int(indices.size()));
}

const CachedTexture* Draw::roundedRect(float w, float h, float radius) {
    int iw = int(std::lround(w)), ih = int(std::lround(h));
    if (iw <= 0 || ih <= 0 || iw > 4096 || ih > 4096) return nullptr;
    float r = std::clamp(radius, 0.f, float(std::min(iw, ih)) / 2);
    std::uint64_t key = std::uint64_t(iw) << 40 | std::uint64_t(ih) << 20 | std::uint64_t(std::lround(r * 4));
    if (const CachedTexture* hit = shapes_.find(key)) return hit;

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, iw, ih, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < ih; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < iw; ++x) {
            // Distance outside the rounded outline, sampled at the pixel centre.
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float cx = std::clamp(px, r, float(iw) - r), cy = std::clamp(py, r, float(ih) - r);
            float d = std::hypot(px - cx, py - cy) - r;
            float coverage = r <= 0 ? 1.f : std::clamp(0.5f - d, 0.f, 1.f);
            row[x] = Uint32(channel(coverage)) << 24 | 0x00ffffffu;
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return shapes_.put(key, {tex, iw, ih});
}

}  // namespace fh::render
