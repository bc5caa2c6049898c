#include "platform/render/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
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

void Draw::begin(float scaleX, float scaleY) {
    frame_.clear();
    frame_.scaleX = scaleX;
    frame_.scaleY = scaleY;
    clipped_ = false;
    add(Op::Clear).rgba = 0x000000ffu;
}

bool Draw::Frame::sameAs(const Frame& o) const {
    auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return scaleX == o.scaleX && scaleY == o.scaleY && same(commands, o.commands) && same(vertices, o.vertices) &&
           same(indices, o.indices);
}

void Draw::Frame::clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

bool Draw::finish() {
    if (!stale_ && sentGeneration_ == texturesMade() && frame_.sameAs(sent_)) return false;
    send(frame_);
    std::swap(frame_, sent_);
    sentGeneration_ = texturesMade();
    stale_ = false;
    return true;
}

Draw::Command& Draw::add(Op op) {
    Command& c = frame_.commands.emplace_back();
    std::memset(&c, 0, sizeof c);
    c.op = op;
    c.clip = clip_;
    c.clipped = clipped_ ? 1 : 0;
    return c;
}

void Draw::clip(const SDL_Rect* area) {
    clipped_ = area != nullptr;
    clip_ = area ? *area : SDL_Rect{};
}

void Draw::fill(const SDL_Rect* area, Color c) {
    Command& cmd = add(Op::Fill);
    cmd.rgba = Uint32(channel(c.r)) << 24 | Uint32(channel(c.g)) << 16 | Uint32(channel(c.b)) << 8 | 0xffu;
    cmd.blend = SDL_BLENDMODE_NONE;
    if (area) cmd.dst = {float(area->x), float(area->y), float(area->w), float(area->h)};
    else cmd.dst = {-1, -1, -1, -1};
}

void Draw::send(const Frame& f) {
    SDL_RenderSetScale(r_, f.scaleX, f.scaleY);
    bool clipped = true;  // unknown until the first command sets it
    SDL_Rect clip{-1, -1, -1, -1};
    for (const Command& c : f.commands) {
        if (c.clipped != (clipped ? 1 : 0) || (c.clipped && std::memcmp(&c.clip, &clip, sizeof clip) != 0)) {
            SDL_RenderSetClipRect(r_, c.clipped ? &c.clip : nullptr);
            clipped = c.clipped != 0;
            clip = c.clip;
        }
        Uint8 cr = Uint8(c.rgba >> 24), cg = Uint8(c.rgba >> 16), cb = Uint8(c.rgba >> 8), ca = Uint8(c.rgba);
        switch (c.op) {
        case Op::Clear:
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r_, cr, cg, cb, ca);
            SDL_RenderClear(r_);
            break;
        case Op::Fill:
            SDL_SetRenderDrawBlendMode(r_, SDL_BlendMode(c.blend));
            SDL_SetRenderDrawColor(r_, cr, cg, cb, ca);
            SDL_RenderFillRectF(r_, c.dst.w < 0 ? nullptr : &c.dst);
            break;
        case Op::Copy:
        case Op::CopyEx:
            SDL_SetTextureColorMod(c.texture, cr, cg, cb);
            SDL_SetTextureAlphaMod(c.texture, ca);
            if (c.op == Op::Copy)
                SDL_RenderCopyF(r_, c.texture, &c.src, &c.dst);
            else
                SDL_RenderCopyExF(r_, c.texture, &c.src, &c.dst, double(c.angle), nullptr, SDL_RendererFlip(c.flip));
            break;
        case Op::Geometry:
            if (c.texture) {
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
            }
            SDL_RenderGeometry(r_, c.texture, f.vertices.data() + c.firstVertex, c.vertexCount,
                               f.indices.data() + c.firstIndex, c.indexCount);
            break;
        }
    }
    SDL_RenderSetClipRect(r_, nullptr);
}

void Draw::quad(const CachedTexture& tex, const Affine& m, const Rect& local, const Rect& uv, Color tint) {
    if (!tex.texture || local.w <= 0 || local.h <= 0 || tint.a <= 0) return;
    bool plain = &tex == &white_;
    Vec2 topLeft = m.apply({local.x, local.y + local.h});
    Vec2 bottomRight = m.apply({local.x + local.w, local.y});
    Uint32 rgba = Uint32(channel(tint.r)) << 24 | Uint32(channel(tint.g)) << 16 | Uint32(channel(tint.b)) << 8 |
                  channel(tint.a);

    if (axisAligned(m) && plain) {
        Command& c = add(Op::Fill);
        c.dst = {std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                 std::fabs(bottomRight.x - topLeft.x), std::fabs(bottomRight.y - topLeft.y)};
        c.blend = tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        c.rgba = rgba;
        return;
    }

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
        Command& c = add(flip == 0 ? Op::Copy : Op::CopyEx);
        c.texture = tex.texture;
        c.src = src;
        c.dst = dst;
        c.flip = flip;
        c.rgba = rgba;
        return;
    }

    // Rotated: SDL turns the rectangle clockwise on screen about its centre.
    Vec2 centre = m.apply({local.x + local.w / 2, local.y + local.h / 2});
    Vec2 scale = m.scale();
    float w = local.w * scale.x, h = local.h * scale.y;
    bool mirrored = m.a * m.d - m.b * m.c > 0;  // y up to y down flips once already
    float angle = mirrored ? std::atan2(-m.c, -m.a) : std::atan2(m.c, m.a);
    Command& c = add(Op::CopyEx);
    c.texture = tex.texture;
    c.src = src;
    c.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
    c.angle = angle * 180 / kPi;
    c.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    c.rgba = rgba;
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

    SDL_Color col = vertexColor(tint);
    auto& verts = frame_.vertices;
    auto vertex = [&](Vec2 p) {
        Vec2 s = m.apply(p);
        verts.push_back({{s.x, s.y}, col, {(p.x + hw) / size.x, (hh - p.y) / size.y}});
    };
    bool plain = &tex == &white_;
    Command& c = add(Op::Geometry);
    c.texture = plain ? nullptr : tex.texture;
    c.firstVertex = std::int32_t(verts.size());
    c.firstIndex = std::int32_t(frame_.indices.size());
    vertex({0, 0});
    vertex({0, hh});
    for (int i = 0; i < 4; ++i)
        if (cornerAngles[i] < end) vertex(corners[i]);
    vertex(edgePoint(end));
    c.vertexCount = std::int32_t(verts.size()) - c.firstVertex;
    for (int i = 1; i + 1 < c.vertexCount; ++i) {
        frame_.indices.push_back(0);
        frame_.indices.push_back(i);
        frame_.indices.push_back(i + 1);
    }
    c.indexCount = std::int32_t(frame_.indices.size()) - c.firstIndex;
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
