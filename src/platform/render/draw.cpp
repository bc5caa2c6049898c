#include "platform/render/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace fh::render {

namespace {
constexpr float kPi = 3.14159265358979f;
// Beside SDL's flip bits of a copy: stretch it first (Draw::stretchThenBlend).
constexpr std::int32_t kStretchFirst = 0x100;

SDL_Color vertexColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Rectangles that do not meet give a width or height of 0, never a negative one, so empty() is the
// test for no overlap.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// What of `extent` lies around `cover` within it: above, below, left and right (some
// of them empty).
std::array<SDL_Rect, 4> around(const SDL_Rect& extent, const SDL_Rect& cover) {
    const SDL_Rect& e = extent;
    const SDL_Rect& h = cover;
    const int top = std::max(e.y, h.y), bottom = std::min(e.y + e.h, h.y + h.h);
    return {{{e.x, e.y, e.w, top - e.y},
             {e.x, bottom, e.w, e.y + e.h - bottom},
             {e.x, top, h.x - e.x, bottom - top},
             {h.x + h.w, top, e.x + e.w - h.x - h.w, bottom - top}}};
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
}

// Every pixel the rectangle touches.
SDL_Rect outward(float x0, float y0, float x1, float y1) {
    // From 10.2 to 20.1 this gives x 10 and width 11, the pixels 10 to 20.
    int ix0 = int(std::floor(x0)), iy0 = int(std::floor(y0));
    return {ix0, iy0, int(std::ceil(x1)) - ix0, int(std::ceil(y1)) - iy0};
}

// Where an axis-aligned quad from `topLeft` to `bottomRight` lands; within a pixel of
// the texture part's size it is copied unscaled, on whole pixels.
SDL_FRect placed(Vec2 topLeft, Vec2 bottomRight, const SDL_Rect& src) {
    // A mirroring matrix can swap the two corners, hence the minimum and the absolute size.
    SDL_FRect dst{std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                  std::fabs(bottomRight.x - topLeft.x), std::fabs(bottomRight.y - topLeft.y)};
    // Both sides must be within a pixel. A part 100 wide asked for at x 10.3 and width 100.6 is
    // centred on that span and rounded: x 11, width 100.
    if (std::fabs(dst.w - float(src.w)) < 1 && std::fabs(dst.h - float(src.h)) < 1)
        dst = {std::round(dst.x + (dst.w - float(src.w)) / 2), std::round(dst.y + (dst.h - float(src.h)) / 2),
               float(src.w), float(src.h)};
    return dst;
}

// Only pixels well inside the rectangle, `margin` from each edge (scaled output rounds).
SDL_Rect inward(float x0, float y0, float x1, float y1, int margin) {
    // With margin 1, the span 10.2 to 20.8 becomes x 12 and width 7. A span too small for its
    // margins gets size 0.
    int ix0 = int(std::ceil(x0)) + margin, iy0 = int(std::ceil(y0)) + margin;
    return {ix0, iy0, std::max(0, int(std::floor(x1)) - margin - ix0), std::max(0, int(std::floor(y1)) - margin - iy0)};
}
}  // namespace

// Finds a rectangle of fully opaque pixels by growing a cross from the centre pixel along its row
// and column, then testing the box the cross spans. The result may be smaller than the largest
// such rectangle; an empty one means nothing is known to be opaque, so the texture hides nothing.
SDL_Rect opaqueCore(SDL_Surface* s) {
    if (!s || s->w <= 0 || s->h <= 0 || s->format->BytesPerPixel != 4) return {};
    // Without an alpha channel every pixel is opaque.
    if (!s->format->Amask) return {0, 0, s->w, s->h};
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return {};
    const Uint32 amask = s->format->Amask;
    auto solid = [&](int x, int y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        return (row[x] & amask) == amask;
    };
    auto holds = [&](const SDL_Rect& r) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (!solid(x, y)) return false;
        return true;
    };
    SDL_Rect found{};
    int cx = s->w / 2, cy = s->h / 2;
    if (solid(cx, cy)) {
        int x0 = cx, x1 = cx, y0 = cy, y1 = cy;
        while (x0 > 0 && solid(x0 - 1, cy)) --x0;
        while (x1 + 1 < s->w && solid(x1 + 1, cy)) ++x1;
        while (y0 > 0 && solid(cx, y0 - 1)) --y0;
        while (y1 + 1 < s->h && solid(cx, y1 + 1)) ++y1;
        SDL_Rect r{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        // Rounded corners fail the first try; a few shrinks toward the centre pass them.
        for (int tries = 0; tries < 5 && !empty(r); ++tries) {
            if (holds(r)) {
                found = r;
                break;
            }
            // Each side gives up a sixteenth, at least one pixel: 160 wide shrinks to 140, then to
            // 124.
            int dx = std::max(1, r.w / 16), dy = std::max(1, r.h / 16);
            r = {r.x + dx, r.y + dy, r.w - 2 * dx, r.h - 2 * dy};
        }
    }
    // Reached on every path after the lock; the returns above come before it or when it failed.
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return found;
}

// Clamps before scaling, so values outside 0 to 1 cannot wrap round in the byte; 0.5 gives 128.
std::uint8_t channel(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// Corners, and the few shapes drawn turned or swept whole.
Draw::Draw(SDL_Renderer* r) : r_(r), shapes_(1u << 18) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        *static_cast<Uint32*>(s->pixels) = 0xffffffffu;
        // The other methods know a plain shape by the address of white_, so callers must pass this
        // very object, not a copy.
        white_ = {SDL_CreateTextureFromSurface(r_, s), 1, 1, {{0, 0, 1, 1}, {}}};
        SDL_FreeSurface(s);
    }
    if (white_.texture) SDL_SetTextureBlendMode(white_.texture, SDL_BLENDMODE_BLEND);
}

Draw::~Draw() {
    for (Turned& t : turned_) dropTurned(t);
    for (Colours& k : colours_) SDL_DestroyTexture(k.colour);
    shapes_.clear();
    if (stretched_) SDL_DestroyTexture(stretched_);
    if (white_.texture) SDL_DestroyTexture(white_.texture);
}

// The scale must be known before anything is recorded: hides takes its margin from it, and
// roundedRect and opaqueArea choose by it.
void Draw::begin(float scaleX, float scaleY) {
    frame_.clear();
    frame_.scaleX = scaleX;
    frame_.scaleY = scaleY;
    clipped_ = false;
    // Colours are packed as red, green, blue, alpha from the top byte down, so this is opaque
    // black.
    add(Op::Clear).rgba = 0x000000ffu;
}

// Compares bytes, padding included, which works because add zeroes each command. A difference that
// does not show only costs a needless send. The empty test keeps null data pointers out of memcmp.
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
    // The room for stretched copies is as large as the largest animation drawn yet (a
    // panel opening): given back once no animation has used it for a few seconds.
    constexpr int kStretchedIdleFrames = 180;
    if (stretched_ && ++stretchedIdle_ > kStretchedIdleFrames) {
        SDL_DestroyTexture(stretched_);
        stretched_ = nullptr;
        stretchedW_ = stretchedH_ = 0;
    }
    shapes_.endFrame();
    // A turned pose no frame has drawn for a while is given back.
    constexpr int kTurnedIdleFrames = 30;
    // So is one of a texture that may be gone: a texture made since may sit at its
    // address.
    const std::uint64_t made = texturesMade();
    auto fresh = [&](SDL_Texture* t) {
        bool is = made - coloursChecked_ > kRecentlyMade;
        for (std::uint64_t n = coloursChecked_ + 1; n <= made && !is; ++n)
            is = recentlyMade()[n % kRecentlyMade].texture == t;
        return is;
    };
    for (std::size_t i = turned_.size(); i-- > 0;)
        if (++turned_[i].idle > kTurnedIdleFrames || fresh(turned_[i].texture)) {
            dropTurned(turned_[i]);
            turned_.erase(turned_.begin() + long(i));
        }
    // And a picture's colours no pose was made from for as long.
    for (std::size_t i = colours_.size(); i-- > 0;)
        if (++colours_[i].idle > kTurnedIdleFrames || fresh(colours_[i].texture)) {
            SDL_DestroyTexture(colours_[i].colour);
            colours_.erase(colours_.begin() + long(i));
        }
    coloursChecked_ = made;
    const bool sameTextures = sentGeneration_ == texturesMade();
    if (!stale_ && sameTextures && frame_.sameAs(sent_)) return false;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(r_, &outW, &outH) != 0) outW = outH = 0;
    // In parts only over the last frame's own pixels, at the output's scale, and
    // knowing which textures are new: one made since may sit where a dropped one was.
    const bool newKnown = texturesMade() - sentGeneration_ <= kRecentlyMade;
    bool parts = keepsPixels_ && !stale_ && newKnown && outW == sentW_ && outH == sentH_ && outW > 0 &&
                 frame_.scaleX == 1 && frame_.scaleY == 1 && sent_.scaleX == 1 && sent_.scaleY == 1;
    if (parts) {
        cull(frame_);
        parts = findChanges(frame_);
        if (parts && dirty_.empty()) {
            // New textures, none of them drawn: the picture is the same.
            sentGeneration_ = texturesMade();
            std::swap(frame_, sent_);
            return false;
        }
    }
    if (parts)
        sendParts(frame_);
    else
        send(frame_);
    sentWhole_ = !parts;
    sentW_ = outW;
    sentH_ = outH;
    std::swap(frame_, sent_);
    sentGeneration_ = texturesMade();
    stale_ = false;
    return true;
}

// The reference is good only until the next add, which may move the vector's storage.
Draw::Command& Draw::add(Op op) {
    Command& c = frame_.commands.emplace_back();
    // Zeroing also sets the padding, which sameAs compares, and leaves opaque empty, so a command
    // hides nothing unless its caller says so.
    std::memset(&c, 0, sizeof c);
    c.op = op;
    c.clip = clip_;
    c.clipped = clipped_ ? 1 : 0;
    return c;
}

// Applies to the commands recorded after it; each carries its own copy. Without an area the stored
// rectangle is zeroed, so unclipped commands stay equal from frame to frame.
void Draw::clip(const SDL_Rect* area) {
    clipped_ = area != nullptr;
    clip_ = area ? *area : SDL_Rect{};
}

// Overwrites what lies beneath: the colour's alpha is ignored and written as 255. Red 1, green
// 0.5, blue 0 packs to 0xff8000ff.
void Draw::fill(const SDL_Rect* area, Color c) {
    Command& cmd = add(Op::Fill);
    cmd.rgba = Uint32(channel(c.r)) << 24 | Uint32(channel(c.g)) << 16 | Uint32(channel(c.b)) << 8 | 0xffu;
    cmd.blend = SDL_BLENDMODE_NONE;
    if (area) {
        cmd.dst = {float(area->x), float(area->y), float(area->w), float(area->h)};
        cmd.opaque[0] = clipped_ ? intersect(*area, clip_) : *area;
    } else {
        // A negative width stands for the whole target; run turns it into SDL's null rectangle,
        // and cull takes such a fill as reaching everywhere.
        cmd.dst = {-1, -1, -1, -1};
        cmd.opaque[0] = clipped_ ? clip_ : SDL_Rect{-(1 << 20), -(1 << 20), 1 << 21, 1 << 21};
    }
}

// Carries the texture's opaque rectangles over to the destination, so that cull can drop what lies
// under them. Call it only for a copy at full alpha, once dst, flip and clip are set. There are
// two rectangles because a rounded mask is opaque in an upright band and a level one.
void Draw::hides(Command& c, const SDL_Rect& src, const CachedTexture& tex) {
    float sx = c.dst.w / float(src.w), sy = c.dst.h / float(src.h);
    float scale = std::min(frame_.scaleX, frame_.scaleY);
    // One output pixel's worth of drawing units: at scale 0.25 the margin is 4. Rounding at the
    // edges then cannot make a cover claim a pixel that was not painted.
    int margin = scale > 0 ? std::max(1, int(std::ceil(1 / scale))) : 1;
    for (int i = 0; i < 2; ++i) {
        SDL_Rect o = intersect(tex.opaque[i], src);
        if (empty(o)) continue;
        // Relative to the destination's left edge. With src from 10, 20 wide, drawn 40 wide,
        // opaque texels 10 to 25 cover 0 to 30, or 10 to 40 when flipped.
        float x0 = float(o.x - src.x) * sx, x1 = float(o.x + o.w - src.x) * sx;
        float y0 = float(o.y - src.y) * sy, y1 = float(o.y + o.h - src.y) * sy;
        // Mirroring swaps the roles of the two edges; the pair is built whole before tie writes,
        // so both read the old values.
        if (c.flip & SDL_FLIP_HORIZONTAL) std::tie(x0, x1) = std::pair{c.dst.w - x1, c.dst.w - x0};
        if (c.flip & SDL_FLIP_VERTICAL) std::tie(y0, y1) = std::pair{c.dst.h - y1, c.dst.h - y0};
        SDL_Rect r = inward(c.dst.x + x0, c.dst.y + y0, c.dst.x + x1, c.dst.y + y1, margin);
        c.opaque[i] = c.clipped ? intersect(r, c.clip) : r;
    }
}

void Draw::cull(const Frame& f) {
    const std::size_t n = f.commands.size();
    hidden_.assign(n, 0);
    parted_.assign(n, 0);
    extents_.resize(n);
    covers_.clear();
    constexpr int kFar = 1 << 20;
    for (std::size_t k = n; k-- > 0;) {
        const Command& c = f.commands[k];
        SDL_Rect extent{-kFar, -kFar, 2 * kFar, 2 * kFar};
        extents_[k] = extent;
        if (c.op == Op::Clear) continue;
        extent = extents_[k] = extentOf(f, c);
        bool hidden = empty(extent);
        for (std::size_t i = 0; !hidden && i < covers_.size(); ++i) hidden = contains(covers_[i], extent);
        if (hidden) {
            hidden_[k] = 1;
            continue;
        }
        // A fill or an unscaled copy with its middle hidden draws only around it: clipped
        // parts of it are the same pixels as the whole.
        bool unscaled = (c.op == Op::Fill && c.dst.w >= 0) || (c.op == Op::Copy && float(c.src.w) == c.dst.w &&
                                             float(c.src.h) == c.dst.h && c.dst.x == std::floor(c.dst.x) &&
                                             c.dst.y == std::floor(c.dst.y));
        if (unscaled) {
            constexpr int kWorthParting = 128 * 128;
            int best = 0;
            for (std::size_t i = 0; i < covers_.size(); ++i) {
                SDL_Rect o = intersect(covers_[i], extent);
                if (o.w * o.h >= kWorthParting && o.w * o.h * 4 >= extent.w * extent.h &&
                    (best == 0 || o.w * o.h > intersect(covers_[std::size_t(best - 1)], extent).w *
                                                  intersect(covers_[std::size_t(best - 1)], extent).h))
                    best = int(i) + 1;
            }
            if (best != 0) parted_[k] = best;
        }
        // Small covers hide little and cost a test for every command beneath them.
        constexpr int kSmallest = 32 * 32;
        for (const SDL_Rect& o : c.opaque)
            if (!empty(o) && o.w * o.h >= kSmallest && covers_.size() < 64) covers_.push_back(o);
    }
}

SDL_Rect Draw::extentOf(const Frame& f, const Command& c) {
    constexpr int kFar = 1 << 20;
    SDL_Rect extent{-kFar, -kFar, 2 * kFar, 2 * kFar};
    switch (c.op) {
    case Op::Clear:
        break;
    case Op::Fill:
        if (c.dst.w >= 0) extent = outward(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h);
        break;
    case Op::Copy:
        extent = outward(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h);
        break;
    case Op::CopyEx: {
        // Turned about its centre: within the circle through its corners.
        float cx = c.dst.x + c.dst.w / 2, cy = c.dst.y + c.dst.h / 2;
        float rad = c.angle == 0 ? 0 : std::hypot(c.dst.w, c.dst.h) / 2;
        // Within its picture's reach, if that is nearer (a round picture in a square).
        if (c.reach > 0) rad = std::min(rad, c.reach);
        float hw = c.angle == 0 ? c.dst.w / 2 : rad, hh = c.angle == 0 ? c.dst.h / 2 : rad;
        extent = outward(cx - hw, cy - hh, cx + hw, cy + hh);
        break;
    }
    case Op::Geometry: {
        if (c.vertexCount <= 0) break;
        const SDL_Vertex* v = f.vertices.data() + c.firstVertex;
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (int i = 1; i < c.vertexCount; ++i) {
            x0 = std::min(x0, v[i].position.x);
            x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            y1 = std::max(y1, v[i].position.y);
        }
        extent = outward(x0, y0, x1, y1);
        break;
    }
    }
    return c.clipped ? intersect(extent, c.clip) : extent;
}

bool Draw::drawnWholeOnly(const Command& c) {
    switch (c.op) {
    case Op::Clear:
    case Op::Fill:
        return false;
    case Op::Copy:
        return float(c.src.w) != c.dst.w || float(c.src.h) != c.dst.h || c.dst.x != std::floor(c.dst.x) ||
               c.dst.y != std::floor(c.dst.y);
    case Op::CopyEx:
        // Turned whole and then copied unscaled, so clipped it gives the same pixels.
        return false;
    case Op::Geometry:
        return true;
    }
    return true;
}

void Draw::addDirty(SDL_Rect r) {
    if (empty(r)) return;
    auto bounds = [](const SDL_Rect& a, const SDL_Rect& b) {
        int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return SDL_Rect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
    };
    auto area = [](const SDL_Rect& a) { return long(a.w) * long(a.h); };
    // A pixel more each way: the software renderer rounds where a turned copy lands.
    dirty_.push_back({r.x - 1, r.y - 1, r.w + 2, r.h + 2});
    // Rectangles that overlap become one (a place is drawn once), and so do the two
    // that grow least together while there are too many.
    constexpr std::size_t kMostParts = 6;
    auto merge = [&](std::size_t i, std::size_t j) {
        dirty_[i] = bounds(dirty_[i], dirty_[j]);
        dirty_.erase(dirty_.begin() + long(j));
    };
    while (dirty_.size() > 1) {
        bool merged = false;
        for (std::size_t i = 0; i < dirty_.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < dirty_.size() && !merged; ++j)
                if (!empty(intersect(dirty_[i], dirty_[j]))) {
                    merge(i, j);
                    merged = true;
                }
        if (merged) continue;
        if (dirty_.size() <= kMostParts) return;
        std::size_t bi = 0, bj = 1;
        long best = -1;
        for (std::size_t i = 0; i < dirty_.size(); ++i)
            for (std::size_t j = i + 1; j < dirty_.size(); ++j) {
                long growth = area(bounds(dirty_[i], dirty_[j])) - area(dirty_[i]) - area(dirty_[j]);
                if (best < 0 || growth < best) {
                    best = growth;
                    bi = i;
                    bj = j;
                }
            }
        merge(bi, bj);
    }
}

bool Draw::findChanges(const Frame& f) {
    dirty_.clear();
    const Frame& old = sent_;
    const std::uint64_t made = texturesMade();
    auto isNew = [&](SDL_Texture* t) {
        if (!t || made == sentGeneration_) return false;
        for (std::uint64_t n = sentGeneration_ + 1; n <= made; ++n)
            if (recentlyMade()[n % kRecentlyMade].texture == t) return true;
        return false;
    };
    auto same = [&](std::size_t i, std::size_t j) {
        const Command& a = f.commands[i];
        const Command& b = old.commands[j];
        if (std::memcmp(&a, &b, sizeof a) != 0 || isNew(a.texture)) return false;
        if (a.op != Op::Geometry) return true;
        return std::memcmp(f.vertices.data() + a.firstVertex, old.vertices.data() + b.firstVertex,
                           std::size_t(a.vertexCount) * sizeof(SDL_Vertex)) == 0 &&
               std::memcmp(f.indices.data() + a.firstIndex, old.indices.data() + b.firstIndex,
                           std::size_t(a.indexCount) * sizeof(int)) == 0;
    };
    const std::size_t n = f.commands.size(), m = old.commands.size();
    std::size_t head = 0;
    while (head < n && head < m && same(head, head)) ++head;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
    // What changed between the same commands before and after: in pairs when as many
    // commands stand there as before, else everything between.
    const std::size_t newEnd = n - tail, oldEnd = m - tail;
    const bool paired = newEnd - head == oldEnd - head;
    for (std::size_t i = head; i < newEnd; ++i)
        if (!paired || !same(i, i)) addDirty(extents_[i]);
    for (std::size_t j = head; j < oldEnd; ++j)
        if (!paired || !same(j, j)) addDirty(extentOf(old, old.commands[j]));
    // A copy that is drawn only whole and reaches into a changed place is drawn whole.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t k = 0; k < n; ++k) {
            if (hidden_[k] || !drawnWholeOnly(f.commands[k])) continue;
            const SDL_Rect& e = extents_[k];
            bool touches = false, inside = false;
            for (const SDL_Rect& d : dirty_) {
                touches = touches || !empty(intersect(d, e));
                inside = inside || contains(d, e);
            }
            if (touches && !inside) {
                addDirty(e);
                grew = true;
            }
        }
    }
    // Much of the output changed: drawn whole.
    long changed = 0;
    for (const SDL_Rect& d : dirty_) changed += long(d.w) * long(d.h);
    return changed * 4 < long(sentW_) * long(sentH_) * 3;
}

void Draw::sendParts(const Frame& f) {
    SDL_RenderSetScale(r_, 1, 1);
    const SDL_Rect output{0, 0, sentW_, sentH_};
    for (SDL_Rect& d : dirty_) d = intersect(d, output);
    for (const SDL_Rect& part : dirty_) {
        if (empty(part)) continue;
        for (std::size_t k = 0; k < f.commands.size(); ++k) {
            const Command& c = f.commands[k];
            if (hidden_[k]) continue;
            if (c.op == Op::Clear) {
                // Clearing ignores the clip: the part is filled instead.
                SDL_RenderSetClipRect(r_, nullptr);
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r_, Uint8(c.rgba >> 24), Uint8(c.rgba >> 16), Uint8(c.rgba >> 8), Uint8(c.rgba));
                SDL_RenderFillRect(r_, &part);
                continue;
            }
            const SDL_Rect& e = extents_[k];
            if (empty(intersect(e, part))) continue;
            auto drawIn = [&](const SDL_Rect& area) {
                SDL_Rect in = intersect(area, part);
                if (empty(in)) return;
                SDL_RenderSetClipRect(r_, &in);
                run(f, c);
            };
            if (parted_[k] == 0) {
                drawIn(c.clipped ? c.clip : part);
                continue;
            }
            for (const SDL_Rect& a : around(e, covers_[std::size_t(parted_[k] - 1)]))
                if (!empty(a)) drawIn(a);
        }
    }
    SDL_RenderSetClipRect(r_, nullptr);
}

void Draw::send(const Frame& f) {
    cull(f);
    SDL_RenderSetScale(r_, f.scaleX, f.scaleY);
    bool clipped = true;  // unknown until the first command sets it
    SDL_Rect clip{-1, -1, -1, -1};
    auto setClip = [&](bool on, const SDL_Rect& area) {
        if (on == clipped && (!on || std::memcmp(&area, &clip, sizeof clip) == 0)) return;
        SDL_RenderSetClipRect(r_, on ? &area : nullptr);
        clipped = on;
        clip = area;
    };
    for (std::size_t k = 0; k < f.commands.size(); ++k) {
        const Command& c = f.commands[k];
        if (hidden_[k]) continue;
        if (parted_[k] == 0) {
            setClip(c.clipped != 0, c.clip);
            run(f, c);
            continue;
        }
        // Only the parts around the cover that hides its middle.
        for (const SDL_Rect& part : around(extents_[k], covers_[std::size_t(parted_[k] - 1)])) {
            if (empty(part)) continue;
            setClip(true, part);
            run(f, c);
        }
    }
    SDL_RenderSetClipRect(r_, nullptr);
}

void Draw::run(const Frame& f, const Command& c) {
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
        if ((c.flip & kStretchFirst) && stretchedCopy(f, c)) break;
        [[fallthrough]];
    case Op::CopyEx:
        if (c.op == Op::CopyEx && c.angle != 0 && turnedCopy(c)) break;
        SDL_SetTextureColorMod(c.texture, cr, cg, cb);
        SDL_SetTextureAlphaMod(c.texture, ca);
        SDL_SetTextureBlendMode(c.texture, SDL_BlendMode(c.blend));
        if (c.op == Op::Copy)
            SDL_RenderCopyF(r_, c.texture, &c.src, &c.dst);
        else
            SDL_RenderCopyExF(r_, c.texture, &c.src, &c.dst, double(c.angle), nullptr,
                              SDL_RendererFlip(c.flip & ~kStretchFirst));
        break;
    case Op::Geometry:
        if (c.texture) {
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(r_, c.texture, f.vertices.data() + c.firstVertex, c.vertexCount,
                           f.indices.data() + c.firstIndex, c.indexCount);
        break;
    }
}

bool Draw::sizeHeld(const Command& c) {
    for (Sized& k : sized_)
        if (k.texture == c.texture && std::memcmp(&k.src, &c.src, sizeof k.src) == 0) {
            // (a turn's own rounding moves its size by far less than a pixel)
            const bool held = std::fabs(k.w - c.dst.w) < 0.5f && std::fabs(k.h - c.dst.h) < 0.5f;
            if (!held) {
                k.w = c.dst.w;
                k.h = c.dst.h;
                for (std::size_t i = turned_.size(); i-- > 0;)
                    if (turned_[i].texture == c.texture && std::memcmp(&turned_[i].src, &c.src, sizeof c.src) == 0) {
                        dropTurned(turned_[i]);
                        turned_.erase(turned_.begin() + long(i));
                    }
            }
            return held;
        }
    if (sized_.size() >= 8) sized_.erase(sized_.begin());
    sized_.push_back({c.texture, c.src, c.dst.w, c.dst.h});
    return true;
}

bool Draw::turnedCopy(const Command& c) {
    if (!keepsPixels_) return false;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(r_, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1 || c.blend != SDL_BLENDMODE_BLEND) return false;
    if (!sizeHeld(c)) return false;
    // The pose holds the whole upright rectangle and what the turned picture reaches, a
    // margin more: SDL rounds where the turned picture lands, and places it from the
    // same whole pixels as on the output only where its corner lies right of and below
    // the pose's.
    Command upright = c;
    upright.clipped = 0;
    SDL_Rect at = extentOf(Frame{}, upright);
    const SDL_Rect box = outward(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h);
    {
        int x0 = std::min(at.x, box.x) - 2, y0 = std::min(at.y, box.y) - 2;
        int x1 = std::max(at.x + at.w, box.x + box.w) + 2, y1 = std::max(at.y + at.h, box.y + box.h) + 2;
        at = {x0, y0, x1 - x0, y1 - y0};
    }
    // A picture many times the screen is turned as it is drawn.
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(r_, &outW, &outH) != 0 || long(at.w) * at.h > long(outW) * outH) return false;
    const float fx = c.dst.x - std::floor(c.dst.x), fy = c.dst.y - std::floor(c.dst.y);
    Turned* t = nullptr;
    for (Turned& k : turned_)
        if (k.texture == c.texture && std::memcmp(&k.src, &c.src, sizeof k.src) == 0 && k.w == c.dst.w &&
            k.h == c.dst.h && k.fx == fx && k.fy == fy && k.angle == c.angle && k.flip == c.flip &&
            k.reach == c.reach)
            t = &k;
    if (!t) {
        Turned made{c.texture, c.src, c.dst.w, c.dst.h, fx, fy, c.angle, c.flip, c.reach, at.w, at.h, nullptr, 0};
        // A turning picture takes a new pose now and then: the pose drawn longest ago
        // gives its texture, if one of the same size is not drawn this frame; else, with
        // as many kept as there may be, the one drawn longest ago gives its room.
        auto sameSize = turned_.end();
        for (auto k = turned_.begin(); k != turned_.end(); ++k)
            if (k->idle > 0 && k->outW == at.w && k->outH == at.h &&
                (sameSize == turned_.end() || k->idle > sameSize->idle))
                sameSize = k;
        if (sameSize != turned_.end()) {
            made.pose = sameSize->pose;
            turned_.erase(sameSize);
        } else if (turned_.size() >= kTurnedKept) {
            auto unused = std::max_element(turned_.begin(), turned_.end(),
                                           [](const Turned& a, const Turned& b) { return a.idle < b.idle; });
            dropTurned(*unused);
            turned_.erase(unused);
        }
        if (!made.pose) made.pose = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
        if (!made.pose) return false;
        // Turned once, as SDL turns it onto the output, over nothing: its cover blended
        // with its colours made black, then its colours added. That leaves the turned
        // picture's own colours and cover, which SDL's blend then lays on the output
        // exactly as its direct turned copy does.
        SDL_Texture* colour = coloursOf(c.texture, c.src);
        if (!colour) {
            dropTurned(made);
            return false;
        }
        SDL_Texture* target = SDL_GetRenderTarget(r_);
        const SDL_FRect inside{float(c.dst.x - float(at.x)), float(c.dst.y - float(at.y)), c.dst.w, c.dst.h};
        SDL_SetRenderTarget(r_, made.pose);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
        SDL_SetTextureColorMod(c.texture, 0, 0, 0);
        SDL_SetTextureAlphaMod(c.texture, 255);
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyExF(r_, c.texture, &c.src, &inside, double(c.angle), nullptr, SDL_RendererFlip(c.flip));
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureBlendMode(colour, SDL_BLENDMODE_ADD);
        SDL_RenderCopyExF(r_, colour, nullptr, &inside, double(c.angle), nullptr, SDL_RendererFlip(c.flip));
        SDL_SetRenderTarget(r_, target);
        turned_.push_back(made);
        t = &turned_.back();
    }
    t->idle = 0;
    const SDL_Rect whole{0, 0, t->outW, t->outH};
    SDL_SetTextureBlendMode(t->pose, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t->pose, Uint8(c.rgba >> 24), Uint8(c.rgba >> 16), Uint8(c.rgba >> 8));
    SDL_SetTextureAlphaMod(t->pose, Uint8(c.rgba));
    SDL_RenderCopy(r_, t->pose, &whole, &at);
    return true;
}

void Draw::dropTurned(Turned& t) {
    if (t.pose) SDL_DestroyTexture(t.pose);
    t.pose = nullptr;
}

SDL_Texture* Draw::coloursOf(SDL_Texture* texture, const SDL_Rect& src) {
    for (Colours& k : colours_)
        if (k.texture == texture && std::memcmp(&k.src, &src, sizeof src) == 0) {
            k.idle = 0;
            return k.colour;
        }
    // Its colours copied without alpha, then back into a texture with alpha, opaque
    // throughout: SDL turns that as it is, where it would convert one without alpha at
    // every turn.
    SDL_Texture* rgb = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
    SDL_Texture* colour = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
    if (!rgb || !colour) {
        if (rgb) SDL_DestroyTexture(rgb);
        if (colour) SDL_DestroyTexture(colour);
        return nullptr;
    }
    SDL_Texture* target = SDL_GetRenderTarget(r_);
    const SDL_Rect part{0, 0, src.w, src.h};
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(r_, rgb);
    SDL_RenderCopy(r_, texture, &src, &part);
    SDL_SetRenderTarget(r_, colour);
    SDL_SetTextureBlendMode(rgb, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, rgb, nullptr, nullptr);
    SDL_SetRenderTarget(r_, target);
    SDL_DestroyTexture(rgb);
    colours_.push_back({texture, src, colour, 0});
    return colour;
}

long Draw::colourPixels() const {
    long n = 0;
    for (const Colours& k : colours_) n += long(k.src.w) * k.src.h;
    return n;
}

long Draw::posePixels() const {
    long n = 0;
    for (const Turned& t : turned_) n += long(t.outW) * t.outH;
    return n;
}

float Draw::reachOf(SDL_Texture* texture, const SDL_Rect& src) {
    // A texture made since the last look may sit where a measured one was.
    const std::uint64_t made = texturesMade();
    if (made - reachesChecked_ > kRecentlyMade) {
        reaches_.clear();
    } else {
        for (std::uint64_t n = reachesChecked_ + 1; n <= made; ++n) {
            SDL_Texture* fresh = recentlyMade()[n % kRecentlyMade].texture;
            std::erase_if(reaches_, [&](const Reach& k) { return k.texture == fresh; });
        }
    }
    reachesChecked_ = made;
    for (const Reach& k : reaches_)
        if (k.texture == texture && std::memcmp(&k.src, &src, sizeof src) == 0) return k.radius;
    // Copied upright into a texture of its own and read back: the farthest corner of a
    // pixel with any cover.
    float radius = 0;
    SDL_Texture* scratch = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
    std::vector<Uint32> pixels(std::size_t(src.w) * std::size_t(src.h));
    SDL_Texture* target = SDL_GetRenderTarget(r_);
    bool read = false;
    if (scratch && SDL_SetRenderTarget(r_, scratch) == 0) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const SDL_Rect part{0, 0, src.w, src.h};
        read = SDL_RenderCopy(r_, texture, &src, &part) == 0 &&
               SDL_RenderReadPixels(r_, &part, SDL_PIXELFORMAT_ARGB8888, pixels.data(), src.w * 4) == 0;
        SDL_SetRenderTarget(r_, target);
    }
    if (scratch) SDL_DestroyTexture(scratch);
    if (!read) return 0;
    const float cx = float(src.w) / 2, cy = float(src.h) / 2;
    float far2 = 0;
    for (int y = 0; y < src.h; ++y) {
        const Uint32* row = pixels.data() + std::size_t(y) * std::size_t(src.w);
        const float dy = std::max(std::fabs(float(y) - cy), std::fabs(float(y + 1) - cy));
        for (int x = 0; x < src.w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            const float dx = std::max(std::fabs(float(x) - cx), std::fabs(float(x + 1) - cx));
            far2 = std::max(far2, dx * dx + dy * dy);
        }
    }
    // Nothing shows: a pixel's reach, so that it is never taken for "unknown".
    radius = far2 > 0 ? std::sqrt(far2) : 1;
    reaches_.push_back({texture, src, radius});
    return radius;
}

// Draws in two steps: the source is stretched unblended into a spare texture, then that is blended
// onto the output at its own size with the tint. Every refusal comes before the output is touched,
// so run can fall back.
bool Draw::stretchedCopy(const Frame& f, const Command& c) {
    // The software renderer copies at the whole part of the destination's size.
    const int w = int(c.dst.w), h = int(c.dst.h);
    // A copy without blending or already at its own size has nothing to gain, and one under a
    // pixel has nothing to stretch.
    if (c.blend == SDL_BLENDMODE_NONE || (w == c.src.w && h == c.src.h) || w <= 0 || h <= 0) return false;
    if (f.scaleX != 1 || f.scaleY != 1) return false;
    // Only a copy that shows whole: a clipped stretch steps through its source from the
    // clipped edge.
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(r_, &outW, &outH) != 0) return false;
    const SDL_Rect at{int(c.dst.x), int(c.dst.y), w, h};
    const SDL_Rect output{0, 0, outW, outH};
    if (!contains(c.clipped ? intersect(c.clip, output) : output, at)) return false;
    if (w > stretchedW_ || h > stretchedH_) {
        if (stretched_) SDL_DestroyTexture(stretched_);
        // Grows each side on its own: after 300 by 100, a copy of 200 by 250 makes the texture 300
        // by 250, so both then fit.
        stretchedW_ = std::max(w, stretchedW_);
        stretchedH_ = std::max(h, stretchedH_);
        stretched_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, stretchedW_, stretchedH_);
        if (!stretched_) {
            // Zero sizes make the next call try again instead of using a missing texture.
            stretchedW_ = stretchedH_ = 0;
            return false;
        }
    }
    stretchedIdle_ = 0;
    SDL_Texture* target = SDL_GetRenderTarget(r_);
    if (SDL_SetRenderTarget(r_, stretched_) != 0) return false;
    // The tint waits for the second step, or it would apply twice. Without blending, the copy also
    // replaces all that an earlier use left in this part, alpha included.
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect part{0, 0, w, h};
    SDL_RenderCopy(r_, c.texture, &c.src, &part);
    // Back on the output with its own clip, which the target kept aside.
    SDL_SetRenderTarget(r_, target);
    SDL_SetTextureColorMod(stretched_, Uint8(c.rgba >> 24), Uint8(c.rgba >> 16), Uint8(c.rgba >> 8));
    SDL_SetTextureAlphaMod(stretched_, Uint8(c.rgba));
    SDL_SetTextureBlendMode(stretched_, SDL_BlendMode(c.blend));
    SDL_RenderCopy(r_, stretched_, &part, &at);
    return true;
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
        if (c.blend == SDL_BLENDMODE_NONE) hides(c, {0, 0, 1, 1}, white_);
        return;
    }

    SDL_Rect src{int(std::lround(uv.x * float(tex.w))), int(std::lround(uv.y * float(tex.h))),
                 std::max(1, int(std::lround(uv.w * float(tex.w)))), std::max(1, int(std::lround(uv.h * float(tex.h))))};
    src.w = std::min(src.w, tex.w - src.x);
    src.h = std::min(src.h, tex.h - src.y);
    if (src.w <= 0 || src.h <= 0) return;

    if (axisAligned(m)) {
        SDL_FRect dst = placed(topLeft, bottomRight, src);
        int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d > 0 ? SDL_FLIP_VERTICAL : 0);
        // A whole mask opaque and unscaled is drawn the same way: its inside hides what
        // lies beneath, and only its corners blend.
        const bool solidWhole = tex.corner > 0 && (rgba & 0xffu) == 0xffu && src.w == tex.w && src.h == tex.h &&
                                dst.w == float(src.w) && dst.h == float(src.h) && dst.x == std::floor(dst.x) &&
                                dst.y == std::floor(dst.y) && 2 * tex.corner <= tex.w && 2 * tex.corner <= tex.h;
        if (tex.sliced || solidWhole) {
            slicedRounded(tex, src, dst, flip, rgba);
            return;
        }
        Command& c = add(flip == 0 ? Op::Copy : Op::CopyEx);
        c.texture = tex.texture;
        c.src = src;
        c.dst = dst;
        c.flip = flip | (stretchThenBlend_ ? kStretchFirst : 0);
        c.rgba = rgba;
        c.blend = SDL_BLENDMODE_BLEND;
        if ((rgba & 0xffu) == 0xffu) {
            hides(c, src, tex);
            // A wholly opaque texture copied at full alpha needs no blending.
            const SDL_Rect& o = tex.opaque[0];
            if (o.x == 0 && o.y == 0 && o.w == tex.w && o.h == tex.h) c.blend = SDL_BLENDMODE_NONE;
        }
        return;
    }

    // Rotated: SDL turns the rectangle clockwise on screen about its centre. A sliced
    // rounded rectangle is asked for whole when turned.
    if (tex.sliced) return;
    Vec2 centre = m.apply({local.x + local.w / 2, local.y + local.h / 2});
    Vec2 scale = m.scale();
    float w = local.w * scale.x, h = local.h * scale.y;
    bool mirrored = m.a * m.d - m.b * m.c > 0;  // y up to y down flips once already
    float angle = mirrored ? std::atan2(-m.c, -m.a) : std::atan2(m.c, m.a);
    Command& c = add(Op::CopyEx);
    c.texture = tex.texture;
    c.blend = SDL_BLENDMODE_BLEND;
    c.src = src;
    c.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
    c.angle = angle * 180 / kPi;
    c.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    c.rgba = rgba;
    // Drawn in parts, a turned picture changes only the pixels its picture reaches. A
    // pixel more for SDL's smoothing, one for where it places the turned picture, one
    // for where it takes the centre.
    if (keepsPixels_ && frame_.scaleX == 1 && frame_.scaleY == 1) {
        const float radius = reachOf(tex.texture, src);
        if (radius > 0) c.reach = radius * std::max(w / float(src.w), h / float(src.h)) + 3;
    }
}

// Pixels that quad would surely paint opaque with the whole texture, or none in any doubt. It sees
// neither tint nor clip, so the answer holds only at full alpha and inside the clip.
SDL_Rect Draw::opaqueArea(const CachedTexture& tex, const Affine& m, const Rect& local) const {
    if (frame_.scaleX != 1 || frame_.scaleY != 1 || !tex.texture || !axisAligned(m) || local.w <= 0 || local.h <= 0)
        return {};
    Vec2 topLeft = m.apply({local.x, local.y + local.h});
    Vec2 bottomRight = m.apply({local.x + local.w, local.y});
    SDL_FRect dst{std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                  std::fabs(bottomRight.x - topLeft.x), std::fabs(bottomRight.y - topLeft.y)};
    if (&tex != &white_) {
        const SDL_Rect& o = tex.opaque[0];
        if (tex.corner > 0 || o.x != 0 || o.y != 0 || o.w != tex.w || o.h != tex.h) return {};
        // Must place the texture just as quad does, or the answer would not match what is drawn.
        dst = placed(topLeft, bottomRight, {0, 0, tex.w, tex.h});
    }
    // The software renderer fills from the whole part of each coordinate.
    SDL_Rect px{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    bool whole = dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y) && dst.w == std::floor(dst.w) &&
                 dst.h == std::floor(dst.h);
    // Gives up a pixel on every side: x 10.4 and width 20.5 become 11 and 18, which lies inside
    // the true span.
    if (!whole) px = {px.x + 1, px.y + 1, px.w - 2, px.h - 2};
    return empty(px) ? SDL_Rect{} : px;
}

// Draws a rounded rectangle as three fills and four corner copies, so only the corners need
// blending when the colour is opaque. Pieces are laid out in the pixels of the whole rectangle,
// cut to src, then scaled to dst.
void Draw::slicedRounded(const CachedTexture& tex, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                         Uint32 rgba) {
    const int r = tex.corner, w = tex.w, h = tex.h;
    // Where the right and bottom corners sit in the texture: beside the left and top
    // ones in a texture of corners alone, at the far edges in a whole mask.
    const int right = tex.sliced ? r : w - r, bottom = tex.sliced ? r : h - r;
    // The pieces of the whole rectangle, and where each corner sits in the texture.
    struct Piece {
        SDL_Rect at;
        SDL_Point mask;  // x < 0: a plain fill
    };
    // At 200 by 100 with corner 10: a middle 180 by 100, two sides 10 by 80 and four corners 10 by
    // 10. They do not overlap, so a translucent tint is not laid twice anywhere.
    const Piece pieces[7] = {{{r, 0, w - 2 * r, h}, {-1, 0}},         {{0, r, r, h - 2 * r}, {-1, 0}},
                             {{w - r, r, r, h - 2 * r}, {-1, 0}},     {{0, 0, r, r}, {0, 0}},
                             {{w - r, 0, r, r}, {right, 0}},          {{0, h - r, r, r}, {0, bottom}},
                             {{w - r, h - r, r, r}, {right, bottom}}};
    // Piece edges land on whole pixels, so that the pieces tile without a seam.
    const float kx = dst.w / float(src.w), ky = dst.h / float(src.h);
    const float ox = std::floor(dst.x), oy = std::floor(dst.y);
    // Pieces that meet pass the same x and so get the same pixel. Flipped, x 190 of 200 lies 10
    // from the left.
    auto edgeX = [&](int x) {
        float t = float((flip & SDL_FLIP_HORIZONTAL) ? src.x + src.w - x : x - src.x);
        return ox + std::round(t * kx);
    };
    auto edgeY = [&](int y) {
        float t = float((flip & SDL_FLIP_VERTICAL) ? src.y + src.h - y : y - src.y);
        return oy + std::round(t * ky);
    };
    const bool opaque = (rgba & 0xffu) == 0xffu;
    for (const Piece& p : pieces) {
        SDL_Rect part = intersect(p.at, src);
        if (empty(part)) continue;
        float x0 = edgeX(part.x), x1 = edgeX(part.x + part.w), y0 = edgeY(part.y), y1 = edgeY(part.y + part.h);
        SDL_FRect to{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
        // A small destination can round a piece away to nothing.
        if (to.w <= 0 || to.h <= 0) continue;
        if (p.mask.x < 0) {
            Command& c = add(Op::Fill);
            c.dst = to;
            c.rgba = rgba;
            c.blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            // At scale 1 the edges are whole output pixels, so the cover needs no margin as it
            // does in hides.
            if (opaque && frame_.scaleX == 1 && frame_.scaleY == 1) {
                SDL_Rect area{int(to.x), int(to.y), int(to.w), int(to.h)};
                c.opaque[0] = clipped_ ? intersect(area, clip_) : area;
            }
            continue;
        }
        Command& c = add(flip == 0 ? Op::Copy : Op::CopyEx);
        c.texture = tex.texture;
        c.blend = SDL_BLENDMODE_BLEND;
        c.rgba = rgba;
        c.flip = flip;
        // What src cuts from a corner is skipped in the mask too: losing its left 4 pixels moves
        // the start 4 to the right.
        c.src = {p.mask.x + part.x - p.at.x, p.mask.y + part.y - p.at.y, part.w, part.h};
        c.dst = to;
    }
}

// Draws the share `amount` of a rectangle centred on the local origin, swept clockwise from the
// top, as a fan of triangles around the centre.
void Draw::radial(const CachedTexture& tex, const Affine& m, Vec2 size, float amount, Color tint) {
    if (!tex.texture || amount <= 0 || size.x <= 0 || size.y <= 0 || tint.a <= 0) return;
    float hw = size.x / 2, hh = size.y / 2;
    float end = std::min(amount, 1.f) * 2 * kPi;

    // Clockwise from the top: angle t points along (sin t, cos t).
    auto edgePoint = [&](float t) {
        // Stretches the direction until it meets the nearer side. The small limit avoids dividing
        // by almost 0: with half sizes 50 and 30, a quarter turn gives the point (50, 0).
        float dx = std::sin(t), dy = std::cos(t);
        float k = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        return Vec2{dx * k, dy * k};
    };
    // The angle from the top to the upper right corner, 45 degrees in a square. The others follow
    // by symmetry in rising order, so the outline is built in sweep order.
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
    // Taken before the first vertex is added, as the count below is measured from it.
    c.firstVertex = std::int32_t(verts.size());
    c.firstIndex = std::int32_t(frame_.indices.size());
    vertex({0, 0});
    vertex({0, hh});
    for (int i = 0; i < 4; ++i)
        if (cornerAngles[i] < end) vertex(corners[i]);
    vertex(edgePoint(end));
    c.vertexCount = std::int32_t(verts.size()) - c.firstVertex;
    // Indices count from the command's first vertex, because run passes a pointer to it. A quarter
    // of a square has the centre, top, one corner and the end: triangles 0 1 2 and 0 2 3.
    for (int i = 1; i + 1 < c.vertexCount; ++i) {
        frame_.indices.push_back(0);
        frame_.indices.push_back(i);
        frame_.indices.push_back(i + 1);
    }
    c.indexCount = std::int32_t(frame_.indices.size()) - c.firstIndex;
}

// Makes a white mask whose alpha is the coverage, so the tint gives the colour and one texture
// serves every colour. Textures are cached by size and radius.
std::optional<CachedTexture> Draw::roundedRect(float w, float h, float radius, bool whole) {
    int iw = int(std::lround(w)), ih = int(std::lround(h));
    // The limit also keeps each size within its 20 bits of the key.
    if (iw <= 0 || ih <= 0 || iw > 4096 || ih > 4096) return std::nullopt;
    // At most half the shorter side: radius 30 on 100 by 40 becomes 20.
    float r = std::clamp(radius, 0.f, float(std::min(iw, ih)) / 2);
    const int ri = int(std::ceil(r));
    // A panel's whole mask would cost as many pixels as the panel: its corners alone are
    // the same pixels as the corners of a rectangle 2 ri on a side with this radius.
    if (!whole && ri > 0 && 2 * ri <= iw && 2 * ri <= ih && frame_.scaleX == 1 && frame_.scaleY == 1) {
        // An 800 by 600 panel with radius 12 needs only a 24 by 24 texture. Passing true for
        // `whole` ends the recursion after one step.
        auto corners = roundedRect(float(2 * ri), float(2 * ri), r, true);
        if (!corners) return std::nullopt;
        // The size is now the panel's and no longer the texture's, so only slicedRounded can draw
        // it. The opaque areas described the small texture and are dropped.
        corners->w = iw;
        corners->h = ih;
        corners->opaque[0] = corners->opaque[1] = {};
        corners->sliced = true;
        return corners;
    }
    // The radius counts in quarter pixels, so 8 and 8.1 share the mask made first.
    std::uint64_t key = std::uint64_t(iw) << 40 | std::uint64_t(ih) << 20 | std::uint64_t(std::lround(r * 4));
    if (const CachedTexture* hit = shapes_.find(key)) return *hit;

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, iw, ih, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return std::nullopt;
    for (int y = 0; y < ih; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < iw; ++x) {
            // Distance outside the rounded outline, sampled at the pixel centre.
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // The nearest point of the rectangle inset by the radius. Only near a corner do both
            // coordinates differ from the pixel's, which makes the distance round there and
            // straight along the sides.
            float cx = std::clamp(px, r, float(iw) - r), cy = std::clamp(py, r, float(ih) - r);
            float d = std::hypot(px - cx, py - cy) - r;
            // Fades over one pixel across the outline: a centre on it gets half, one half a pixel
            // inside gets full.
            float coverage = r <= 0 ? 1.f : std::clamp(0.5f - d, 0.f, 1.f);
            row[x] = Uint32(channel(coverage)) << 24 | 0x00ffffffu;
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (!tex) return std::nullopt;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Pixels at least the radius from the left and right (or top and bottom) edge are
    // fully covered.
    return *shapes_.put(key, {tex, iw, ih, {{ri, 0, iw - 2 * ri, ih}, {0, ri, iw, ih - 2 * ri}}, ri});
}

}  // namespace fh::render
