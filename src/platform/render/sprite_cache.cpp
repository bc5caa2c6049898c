#include "platform/render/sprite_cache.h"

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <tuple>
#include <cmath>
#include <string_view>
#include <fstream>
#include <sstream>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/render/image_library.h"
#include "platform/render/raster_ahead.h"
#include "platform/render/raster_pool.h"
#include "platform/render/raster_store.h"
#include "platform/resources.h"

namespace fh::render {

namespace {
constexpr int kLargestRaster = 4096;
// Drawn frames in a row at one exact size before it gets its own raster.
constexpr int kSteadyFrames = 30;
constexpr std::size_t kAskedLimit = 4096;
// New rasters in one frame that make the next one worth planning.
constexpr std::size_t kColdMisses = 2;
// A part of a large picture is made of tiles of its whole raster, kept on disk: about
// as tall as the bands it was rasterised in, and narrow enough that a band of whole
// tiles is not much wider than the part.
constexpr int kTileW = 128, kTileH = 512;
// Room for the tiles around a few views of the garden at the largest phone sizes.
constexpr std::uintmax_t kTileBytes = 48u << 20;

// The name a tile of a sprite's part is kept under: tiles of another grid never match.
std::string tileName(const std::string& sprite, int tx, int ty) {
    return fmt::format("{}#tile{}x{}-{}-{}", sprite, kTileW, kTileH, tx, ty);
}

// The value of a root attribute written as a whole number of pixels ("120", "120px").
std::optional<int> wholePixels(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t i = at + name.size();
        if (i + 1 >= tag.size() || tag[i] != '=' || (tag[i + 1] != '"' && tag[i + 1] != '\'')) continue;
        const char quote = tag[i + 1];
        std::size_t end = tag.find(quote, i + 2);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view v = tag.substr(i + 2, end - i - 2);
        if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
        if (v.empty() || v.size() > 5) return std::nullopt;
        int n = 0;
        for (char c : v) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        return n > 0 ? std::optional<int>(n) : std::nullopt;
    }
    return std::nullopt;
}

// The natural size without rasterising, when the root element states it in whole
// pixels (every sprite of the game does); anything else is left to the rasteriser.
std::optional<std::pair<int, int>> statedSize(std::string_view svg) {
    std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos || open + 4 >= svg.size()) return std::nullopt;
    if (!std::isspace(static_cast<unsigned char>(svg[open + 4]))) return std::nullopt;
    std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view tag = svg.substr(open, close - open);
    auto w = wholePixels(tag, "width"), h = wholePixels(tag, "height");
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

// The root tag's attribute `name` as written, with the space before it: [at, end).
std::optional<std::pair<std::size_t, std::size_t>> attributeSpan(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t i = at + name.size();
        if (i + 1 >= tag.size() || tag[i] != '=' || (tag[i + 1] != '"' && tag[i + 1] != '\'')) continue;
        std::size_t end = tag.find(tag[i + 1], i + 2);
        if (end == std::string_view::npos) return std::nullopt;
        return std::pair{at - 1, end + 1};
    }
    return std::nullopt;
}

// Whether the SVG's user units are its pixels: no viewBox, or one of "0 0 width height".
bool plainRoot(std::string_view svg, std::pair<int, int> size) {
    std::size_t open = svg.find("<svg");
    std::size_t close = svg.find('>', open);
    if (open == std::string_view::npos || close == std::string_view::npos) return false;
    std::string_view tag = svg.substr(open, close - open);
    auto span = attributeSpan(tag, "viewBox");
    if (!span) return true;
    std::string box(tag.substr(span->first, span->second - span->first));
    double x = -1, y = -1, w = -1, h = -1;
    if (std::sscanf(box.c_str(), " viewBox=%*c%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &x, &y, &w, &h) != 4) return false;
    return x == 0 && y == 0 && w == size.first && h == size.second;
}

// The same picture seen through a window on it: the rectangle of user units from
// (x, y), w x h, as the whole image.
std::string croppedSvg(const std::string& svg, double x, double y, double w, double h) {
    std::size_t open = svg.find("<svg");
    std::size_t close = svg.find('>', open);
    std::string tag = svg.substr(open, close - open);
    for (const char* name : {"width", "height", "viewBox"})
        if (auto span = attributeSpan(tag, name)) tag.erase(span->first, span->second - span->first);
    tag += fmt::format(" width=\"{:.4f}\" height=\"{:.4f}\" viewBox=\"{:.4f} {:.4f} {:.4f} {:.4f}\"", w, h, x, y, w, h);
    return svg.substr(0, open) + tag + svg.substr(close);
}

// The same picture drawn to a w x h rectangle of whatever aspect: its viewBox (or its
// own size, with none) spread over the rectangle both ways.
std::string stretchedSvg(const std::string& svg, std::pair<int, int> size, int w, int h) {
    std::size_t open = svg.find("<svg");
    std::size_t close = svg.find('>', open);
    std::string tag = svg.substr(open, close - open);
    for (const char* name : {"width", "height", "preserveAspectRatio"})
        if (auto span = attributeSpan(tag, name)) tag.erase(span->first, span->second - span->first);
    if (!attributeSpan(tag, "viewBox")) tag += fmt::format(" viewBox=\"0 0 {} {}\"", size.first, size.second);
    tag += fmt::format(" width=\"{}\" height=\"{}\" preserveAspectRatio=\"none\"", w, h);
    return svg.substr(0, open) + tag + svg.substr(close);
}

SDL_Surface* rasterOf(const std::string& svg, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = rasteriseSvg(rw, height);
    SDL_RWclose(rw);
    return s;
}

// A picture this large is rasterised in bands side by side: the opening screen's
// background alone would otherwise hold back the first frame of a first start.
constexpr long kBandedPixels = 1L << 18;
constexpr unsigned kMostBands = 4;

// The SVG at `height`, its rows made in bands on the raster threads and laid into one
// surface; null when the picture cannot be cut so (user units not its pixels) or a band
// comes out of another size than its share of the whole.
SDL_Surface* rasterInBands(const std::string& svg, std::pair<int, int> size, int height, unsigned bands) {
    const double scale = double(height) / size.second;
    std::vector<SDL_Surface*> made(bands, nullptr);
    auto top = [&](std::size_t i) { return int(std::lround(double(height) * double(i) / bands)); };
    runParallel(bands, bands - 1, [&](std::size_t i) {
        const int y0 = top(i), rows = top(i + 1) - y0;
        made[i] = rasterOf(croppedSvg(svg, 0, y0 / scale, size.first, rows / scale), rows);
    });
    SDL_Surface* whole = nullptr;
    bool ok = made[0] != nullptr;
    if (ok) whole = SDL_CreateRGBSurfaceWithFormat(0, made[0]->w, height, 32, made[0]->format->format);
    ok = ok && whole;
    for (std::size_t i = 0; i < bands; ++i) {
        SDL_Surface* band = made[i];
        const int y0 = top(i), rows = top(i + 1) - y0;
        ok = ok && band && band->w == whole->w && band->h == rows && band->format->format == whole->format->format;
        if (ok) {
            SDL_Rect to{0, y0, band->w, rows};
            SDL_SetSurfaceBlendMode(band, SDL_BLENDMODE_NONE);
            ok = SDL_BlitSurface(band, nullptr, whole, &to) == 0;
        }
        if (band) SDL_FreeSurface(band);
    }
    if (!ok && whole) {
        SDL_FreeSurface(whole);
        whole = nullptr;
    }
    return whole;
}
}  // namespace

SDL_Surface* SpriteCache::rasterOfSvg(const std::string& svg, int height, int width) {
    if (width <= 0) {
        const unsigned bands = std::min(kMostBands, rasterWorkers() + 1);
        auto size = statedSize(svg);
        if (bands > 1 && size && height > 0 && plainRoot(svg, *size) &&
            long(height) * height * size->first / size->second >= kBandedPixels)
            if (SDL_Surface* s = rasterInBands(svg, *size, height, bands)) return s;
        return rasterOf(svg, height);
    }
    auto size = statedSize(svg);
    if (!size || height <= 0) return nullptr;
    SDL_Surface* s = rasterOf(stretchedSvg(svg, *size, width, height), height);
    // Exactly the rectangle, or not this raster.
    if (s && (s->w != width || s->h != height)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return s;
}

int SpriteCache::stretchedWidth(Vec2 natural, Vec2 pixels) {
    const float px = std::fabs(pixels.x), py = std::fabs(pixels.y);
    if (natural.x <= 0 || natural.y <= 0 || px < 1 || py < 1) return 0;
    const float height = std::min(float(kLargestRaster), std::round(std::max(py, px * natural.y / natural.x)));
    // The raster of the SVG's aspect that covers the rectangle is copied unscaled when
    // it is within a pixel of the rectangle both ways.
    if (std::fabs(height * natural.x / natural.y - px) < 1 && std::fabs(height - py) < 1) return 0;
    return std::min(kLargestRaster, std::max(1, int(std::lround(px))));
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, const Resources& res, std::size_t pixelBudget)
    : renderer_(renderer), res_(res), lru_(pixelBudget) {}

SpriteCache::~SpriteCache() = default;

void SpriteCache::useDiskCache(const std::string& dir) {
    store_ = dir.empty() ? nullptr : std::make_unique<RasterStore>(dir);
    tiles_ = dir.empty() ? nullptr : std::make_unique<RasterStore>(std::filesystem::path(dir) / "parts", kTileBytes);
}

int SpriteCache::heightStep(float pixels) {
    int h = std::max(1, int(std::ceil(pixels)));
    int step = h <= 128 ? 8 : h <= 512 ? 16 : 32;
    return std::min(kLargestRaster, (h + step - 1) / step * step);
}

SpriteCache::Loaded SpriteCache::readSource(const std::string& sprite) const {
    Loaded out;
    std::ifstream in(res_.spriteFile(sprite), std::ios::binary);
    if (!in) {
        out.problem = fmt::format("sprite '{}' not found ({})", sprite, res_.spriteFile(sprite));
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto src = std::make_unique<Source>();
    src->svg = text.str();
    src->fingerprint = svgFingerprint(src->svg);
    if (auto size = statedSize(src->svg)) {
        src->size = Vec2{float(size->first), float(size->second)};
        src->partable = plainRoot(src->svg, *size);
        src->stretchable = true;
    }
    if (!src->size && store_)
        if (auto size = store_->loadSize(sprite, src->fingerprint)) src->size = Vec2{float(size->first), float(size->second)};
    // The natural size from a rasterisation at scale 1.
    if (!src->size) {
        if (SDL_Surface* s = rasterOf(src->svg, 0)) {
            src->size = Vec2{float(s->w), float(s->h)};
            if (store_) store_->saveSize(sprite, src->fingerprint, s->w, s->h);
            SDL_FreeSurface(s);
        }
    }
    if (!src->size) {
        out.problem = fmt::format("sprite '{}' is not a readable SVG", sprite);
        return out;
    }
    out.src = std::move(src);
    return out;
}

const SpriteCache::Source* SpriteCache::keep(const std::string& sprite, Loaded loaded) {
    if (!loaded.src) {
        missing_.insert(sprite);
        logf("{}", loaded.problem);
        return nullptr;
    }
    loaded.src->id = ++sourceCount_;
    return sources_.emplace(sprite, std::move(loaded.src)).first->second.get();
}

const SpriteCache::Source* SpriteCache::source(const std::string& sprite) {
    auto it = sources_.find(sprite);
    if (it != sources_.end()) return it->second.get();
    if (missing_.count(sprite)) return nullptr;
    return keep(sprite, readSource(sprite));
}

void SpriteCache::loadSources(const std::vector<std::string>& sprites) {
    std::vector<std::string> unread;
    for (const std::string& s : sprites)
        if (!sources_.count(s) && !missing_.count(s) && std::find(unread.begin(), unread.end(), s) == unread.end())
            unread.push_back(s);
    std::vector<Loaded> loaded(unread.size());
    runParallel(unread.size(), workers_, [&](std::size_t i) { loaded[i] = readSource(unread[i]); });
    for (std::size_t i = 0; i < unread.size(); ++i) keep(unread[i], std::move(loaded[i]));
}

std::optional<Vec2> SpriteCache::naturalSize(const std::string& sprite) {
    const Source* src = source(sprite);
    if (!src) return std::nullopt;
    return src->size;
}

std::uint64_t SpriteCache::keyOf(const Source& src, int height, bool exact, int width) {
    // Parts use the top bit: a sprite's id stays far below it.
    return src.id << 32 | std::uint64_t(width & 0xffff) << 16 | std::uint64_t(height) << 1 | (exact ? 1u : 0u);
}

Vec2 SpriteCache::rasterSize(const Source& src, int height, int width) {
    if (width > 0) return {float(width), float(height)};
    const Vec2 natural = src.size.value_or(Vec2{1, 1});
    return {natural.y > 0 ? float(height) * natural.x / natural.y : float(height), float(height)};
}

bool SpriteCache::near(Vec2 raster, Vec2 pixels, float up, float down) {
    const float px = std::fabs(pixels.x), py = std::fabs(pixels.y);
    return raster.x * up >= px && raster.y * up >= py && raster.x <= px * down && raster.y <= py * down;
}

SpriteCache::Choice SpriteCache::choose(const Source& src, Vec2 pixels, const std::function<bool(std::uint64_t)>& held,
                                        std::unordered_map<std::uint64_t, Steady>& asked, bool ever,
                                        bool moving) const {
    const float wantH = wantedHeight(src, pixels);
    // Its exact raster: of the drawn rectangle's own shape when that is another aspect
    // than the SVG's (a card or a bar laid out taller or wider), so that it is copied
    // unscaled rather than stretched in every frame. Not while a scale moves.
    const int width = moving || !src.stretchable ? 0 : stretchedWidth(*src.size, pixels);
    int exact = std::min(kLargestRaster, std::max(1, int(std::lround(width ? std::fabs(pixels.y) : wantH))));
    std::uint64_t exactKey = keyOf(src, exact, true, width);
    if (held(exactKey)) return {exactKey, exact, false, width};
    if (moving) {
        // A size drawn frame after frame gets a raster of its own, as below.
        Steady& st = asked[exactKey];
        if (st.frame != frame_) {
            st.runs = st.frame + 1 == frame_ ? st.runs + 1 : 1;
            st.frame = frame_;
        }
        // Else scaled down from a larger raster it has, up to this much.
        constexpr float kMostDown = 2.5f;
        if (st.runs < kSteadyFrames)
            for (auto [key, height, w] : {std::tuple{src.lastKey, src.lastHeight, src.lastWidth},
                                          std::tuple{src.largestKey, src.largestHeight, src.largestWidth}})
                if (key && near(rasterSize(src, height, w), pixels, 1.1f, kMostDown) && held(key))
                    return {key, height, false, w};
        if (st.runs < kSteadyFrames) {
            // Its own size, once that is near enough to serve the rest of a growing
            // animation scaled down: one raster rather than one at every step.
            const int natural = std::min(kLargestRaster, int(std::lround(src.size ? src.size->y : 0.f)));
            int height = float(natural) >= wantH && float(natural) <= wantH * kMostDown ? natural : heightStep(wantH);
            std::uint64_t key = keyOf(src, height, false);
            return {key, height, !held(key)};
        }
        asked.erase(exactKey);
        return {exactKey, exact, true};
    }
    // The first raster of a sprite is exact too, and so is one after its last was
    // dropped: a single frame (a screenshot) looks right.
    if (!ever || !src.lastKey || !held(src.lastKey)) return {exactKey, exact, true, width};
    // A size drawn frame after frame gets a raster of its own, copied unscaled.
    Steady& st = asked[exactKey];
    if (st.frame != frame_) {
        st.runs = st.frame + 1 == frame_ ? st.runs + 1 : 1;
        st.frame = frame_;
    }
    if (st.runs >= kSteadyFrames) {
        asked.erase(exactKey);
        return {exactKey, exact, true, width};
    }
    // A size that keeps changing (a plant breathing, a bounce) scales the sprite's last
    // raster while it is near enough, else the raster of its size step. Any raster
    // stretched to the rectangle is the same picture, whatever aspect it was made at.
    if (src.lastKey && held(src.lastKey) && near(rasterSize(src, src.lastHeight, src.lastWidth), pixels, 1.1f, 1.25f))
        return {src.lastKey, src.lastHeight, false, src.lastWidth};
    int height = heightStep(wantH);
    std::uint64_t key = keyOf(src, height, false);
    return {key, height, !held(key)};
}

float SpriteCache::wantedHeight(const Source& src, Vec2 pixels) {
    Vec2 natural = *src.size;
    // The raster keeps the SVG's aspect; it must cover the drawn size both ways.
    return std::max(std::fabs(pixels.y), std::fabs(pixels.x) * natural.y / natural.x);
}

const CachedTexture* SpriteCache::get(const std::string& sprite, Vec2 pixels, bool moving) {
    const Source* src = source(sprite);
    if (!src) return nullptr;
    Vec2 natural = *src->size;
    if (natural.x <= 0 || natural.y <= 0) return nullptr;
    if (exactAsked_.size() > kAskedLimit) exactAsked_.clear();
    auto held = [&](std::uint64_t key) { return lru_.peek(key); };
    Choice c = choose(*src, pixels, held, exactAsked_, src->everRasterised, moving);
    if (!c.make) return lru_.find(c.key);
    return rasterise(sprite, *src, c);
}

bool SpriteCache::partable(const std::string& sprite) {
    const Source* src = source(sprite);
    return src && src->partable;
}

const CachedTexture* SpriteCache::part(const std::string& sprite, float wantH, const Rect& view, Rect& got) {
    const Source* src = source(sprite);
    if (!src || !src->partable || wantH < 1 || view.w <= 0 || view.h <= 0) return nullptr;
    const Vec2 natural = *src->size;
    const int exact = std::min(kLargestRaster, int(std::lround(wantH)));
    // A zoom in progress scales the part held while it is near enough; a size held for
    // a while gets a part of its own.
    if (src->partWanted != exact) src->partRuns = 0;
    src->partWanted = exact;
    if (src->partFrame != frame_) {
        src->partFrame = frame_;
        ++src->partRuns;
    }
    const int h = src->partHeight;
    const bool near = h == exact || (float(h) * 1.1f >= wantH && float(h) <= wantH * 1.25f && src->partRuns < kSteadyFrames);
    auto inside = [](const Rect& in, const Rect& out) {
        return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
    };
    if (src->partKey && near && inside(view, src->part))
        if (const CachedTexture* held = lru_.find(src->partKey)) {
            got = src->part;
            return held;
        }
    const int height = exact;
    const int fullW = std::max(1, int(std::lround(float(height) * natural.x / natural.y)));
    // A margin on a coarse grid, in raster pixels: a camera panning a little keeps its part.
    constexpr int kGrid = 64, kMargin = 64;
    auto down = [](float v) { return int(std::floor(v / kGrid)) * kGrid; };
    auto up = [](float v) { return int(std::ceil(v / kGrid)) * kGrid; };
    int x0 = std::max(0, down(view.x * float(fullW) - kMargin)), y0 = std::max(0, down(view.y * float(height) - kMargin));
    int x1 = std::min(fullW, up((view.x + view.w) * float(fullW) + kMargin));
    int y1 = std::min(height, up((view.y + view.h) * float(height) + kMargin));
    if (x1 <= x0 || y1 <= y0) return nullptr;
    // The part it replaces goes first: the two are never held together.
    if (src->partKey) lru_.erase(src->partKey);
    src->partKey = 0;
    // Made from tiles of the whole raster, each read from disk when it is kept there and
    // else rasterised with its neighbours in a band and kept: opening the garden again
    // rasterises nothing. Only a tile or a band is held beside the texture, never the
    // part twice, which would raise the peak by as much again each time the garden opens.
    const double unit = double(natural.y) / double(height);  // user units a raster pixel
    const int pw = x1 - x0, ph = y1 - y0;
    SDL_Texture* tex = nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    std::uint32_t format = 0;
    SDL_Surface* scratch = nullptr;  // a tile read from disk
    bool fromSvg = false;
    auto fail = [&](SDL_Surface* band) {
        logf("sprite '{}' failed to rasterise a part at {} px: {}", sprite, height, SDL_GetError());
        if (band) SDL_FreeSurface(band);
        if (scratch) SDL_FreeSurface(scratch);
        if (tex) SDL_DestroyTexture(tex);
        return nullptr;
    };
    // The part's texture, in the pixel format of the first pixels that reach it.
    auto target = [&](std::uint32_t f) {
        if (!tex) {
            format = f;
            tex = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, pw, ph);
            if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) pixels = nullptr;
        }
        return pixels != nullptr && f == format;
    };
    // Copies what of `from` (whose first pixel is the raster's at sx, sy) lies in the part.
    auto place = [&](const SDL_Surface* from, int sx, int sy) {
        const int ax = std::max(sx, x0), bx = std::min(sx + from->w, x1);
        const int ay = std::max(sy, y0), by = std::min(sy + from->h, y1);
        for (int y = ay; y < by; ++y)
            std::memcpy(static_cast<std::uint8_t*>(pixels) + std::ptrdiff_t(y - y0) * pitch + std::ptrdiff_t(ax - x0) * 4,
                        static_cast<const std::uint8_t*>(from->pixels) + std::ptrdiff_t(y - sy) * from->pitch +
                            std::ptrdiff_t(ax - sx) * 4,
                        std::size_t(std::max(0, bx - ax)) * 4);
    };
    for (int ty = y0 / kTileH; ty * kTileH < y1; ++ty) {
        const int top = ty * kTileH, rows = std::min(kTileH, height - top);
        const int firstTx = x0 / kTileW, endTx = (x1 + kTileW - 1) / kTileW;
        std::vector<bool> missing(std::size_t(endTx - firstTx), true);
        for (int tx = firstTx; tiles_ && tx < endTx; ++tx) {
            const int left = tx * kTileW, cols = std::min(kTileW, fullW - left);
            bool ok = tiles_->read(tileName(sprite, tx, ty), height, src->fingerprint,
                                   [&](int tw, int th, std::uint32_t f, int& rowPitch) -> void* {
                                       if (tw != cols || th != rows || !target(f)) return nullptr;
                                       if (!scratch) scratch = SDL_CreateRGBSurfaceWithFormat(0, kTileW, kTileH, 32, f);
                                       if (!scratch || scratch->format->format != f) return nullptr;
                                       rowPitch = scratch->pitch;
                                       return scratch->pixels;
                                   });
            if (!ok) continue;
            SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormatFrom(scratch->pixels, cols, rows, 32, scratch->pitch, format);
            if (!tile) continue;
            place(tile, left, top);
            SDL_FreeSurface(tile);
            missing[std::size_t(tx - firstTx)] = false;
        }
        // Each run of missing tiles in one band: one reading of the SVG for them all.
        for (int a = firstTx; a < endTx;) {
            if (!missing[std::size_t(a - firstTx)]) {
                ++a;
                continue;
            }
            int b = a;
            while (b + 1 < endTx && missing[std::size_t(b + 1 - firstTx)]) ++b;
            // Whole tiles to keep them; without a disk, only what the part holds.
            const int bx0 = tiles_ ? a * kTileW : std::max(x0, a * kTileW);
            const int bx1 = tiles_ ? std::min(fullW, (b + 1) * kTileW) : std::min(x1, (b + 1) * kTileW);
            const int by0 = tiles_ ? top : std::max(y0, top), by1 = tiles_ ? top + rows : std::min(y1, top + rows);
            SDL_Surface* band = rasterOf(croppedSvg(src->svg, bx0 * unit, by0 * unit, (bx1 - bx0) * unit, (by1 - by0) * unit),
                                         by1 - by0);
            if (!band || band->w < bx1 - bx0 || band->h < by1 - by0 || !target(band->format->format) ||
                SDL_LockSurface(band) != 0)
                return fail(band);
            fromSvg = true;
            for (int tx = a; tx <= b; ++tx) {
                const int left = std::max(bx0, tx * kTileW), right = std::min(bx1, (tx + 1) * kTileW);
                SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormatFrom(
                    static_cast<std::uint8_t*>(band->pixels) + std::ptrdiff_t(left - bx0) * 4, right - left, by1 - by0, 32,
                    band->pitch, band->format->format);
                if (!tile) continue;
                if (tiles_) tiles_->save(tileName(sprite, tx, ty), height, src->fingerprint, tile);
                place(tile, left, by0);
                SDL_FreeSurface(tile);
            }
            SDL_UnlockSurface(band);
            SDL_FreeSurface(band);
            a = b + 1;
        }
    }
    if (scratch) SDL_FreeSurface(scratch);
    scratch = nullptr;
    if (!tex || !pixels) return fail(nullptr);
    CachedTexture entry{tex, pw, ph, {}};
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(pixels, pw, ph, 32, pitch, format);
    entry.opaque[0] = opaqueCore(whole);
    SDL_FreeSurface(whole);
    SDL_UnlockTexture(tex);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (smooth_) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    ++rasterised_;
    ++madeThisFrame_;
    if (!fromSvg) ++fromDisk_;
    // Parts have keys of their own, apart from whole rasters.
    src->partKey = std::uint64_t(1) << 63 | src->id << 16 | (++partCount_ & 0xffff);
    src->partHeight = height;
    src->part = got = {float(x0) / float(fullW), float(y0) / float(height), float(entry.w) / float(fullW),
                       float(entry.h) / float(height)};
    return lru_.put(src->partKey, entry);
}

void SpriteCache::prepare(const std::vector<Ask>& asks) {
    // get() is played through on a copy of what it decides by, so that the rasters made
    // here are exactly the ones it would make, in order, while drawing.
    struct Job {
        std::string sprite;
        const Source* src;
        int height;
        Choice choice;
    };
    std::vector<Job> jobs;
    std::set<std::uint64_t> made;
    std::set<const Source*> rasterisedSprites;
    std::unordered_map<const Source*, std::tuple<std::uint64_t, int, int>> last;
    auto asked = exactAsked_;
    auto held = [&](std::uint64_t key) { return made.count(key) || lru_.peek(key); };
    for (const Ask& ask : asks) {
        const Source* src = source(ask.sprite);
        if (!src) continue;
        Vec2 natural = *src->size;
        if (natural.x <= 0 || natural.y <= 0) continue;
        Source probe = *src;
        if (auto it = last.find(src); it != last.end())
            std::tie(probe.lastKey, probe.lastHeight, probe.lastWidth) = it->second;
        bool ever = src->everRasterised || rasterisedSprites.count(src);
        Choice c = choose(probe, ask.pixels, held, asked, ever);
        if (!c.make) continue;
        made.insert(c.key);
        rasterisedSprites.insert(src);
        last[src] = {c.key, c.height, c.width};
        jobs.push_back({ask.sprite, src, c.height, c});
    }

    std::vector<Raster> rasters(jobs.size());
    runParallel(jobs.size(), workers_, [&](std::size_t i) {
        rasters[i] = makeRaster(jobs[i].sprite, *jobs[i].src, jobs[i].height, jobs[i].choice.width, false);
    });
    // Written to disk in a round of their own: a surface's pixel format is SDL's, shared
    // between surfaces, and read here only once the threads that made it are joined.
    const bool fresh = std::any_of(rasters.begin(), rasters.end(), [](const Raster& r) { return r.surface && !r.fromDisk; });
    if (store_ && fresh)
        runParallel(jobs.size(), workers_, [&](std::size_t i) {
            Raster& r = rasters[i];
            if (!r.surface || r.fromDisk) return;
            bool saved =
                store_->save(jobs[i].sprite, jobs[i].height, jobs[i].src->fingerprint, r.surface, jobs[i].choice.width);
            if (saved && streamed(r.surface->w, r.surface->h)) {
                SDL_FreeSurface(r.surface);
                r.surface = nullptr;
                r.onDisk = true;
            }
        });
    // Textures only on this thread: the renderer is not shared.
    for (std::size_t i = 0; i < jobs.size(); ++i)
        toTexture(jobs[i].sprite, *jobs[i].src, jobs[i].choice, std::move(rasters[i]));
}

bool SpriteCache::streamed(int w, int h) const {
    constexpr long kStreamedPixels = 1 << 20;
    return store_ && long(w) * long(h) >= kStreamedPixels;
}

void SpriteCache::endFrame() {
    cold_ = madeThisFrame_ >= kColdMisses;
    madeThisFrame_ = 0;
    ++frame_;
    lru_.endFrame();
}

SpriteCache::Raster SpriteCache::makeRaster(const std::string& sprite, const Source& src, int height, int width,
                                            bool save) const {
    Raster out;
    // About the size it will have.
    const Vec2 size = rasterSize(src, height, width);
    if (streamed(int(std::lround(size.x)), height) && std::filesystem::exists(store_->fileOf(sprite, height, width))) {
        out.onDisk = out.fromDisk = true;
        return out;
    }
    // Read or made while the window opened, else here.
    out.surface = takeAhead(sprite, height, src.fingerprint, out.fromDisk, width);
    if (out.surface && out.fromDisk) return out;
    if (!out.surface && store_) {
        out.surface = store_->load(sprite, height, src.fingerprint, width);
        out.fromDisk = out.surface != nullptr;
        if (out.surface) return out;
    }
    if (!out.surface) out.surface = rasterOfSvg(src.svg, height, width);
    if (!out.surface) {
        out.problem = fmt::format("sprite '{}' failed to rasterise at {} px: {}", sprite, height, SDL_GetError());
        return out;
    }
    if (store_ && save && store_->save(sprite, height, src.fingerprint, out.surface, width) &&
        streamed(out.surface->w, out.surface->h)) {
        SDL_FreeSurface(out.surface);
        out.surface = nullptr;
        out.onDisk = true;
    }
    return out;
}

const CachedTexture* SpriteCache::rasterise(const std::string& sprite, const Source& src, const Choice& c) {
    return toTexture(sprite, src, c, makeRaster(sprite, src, c.height, c.width, true));
}

SDL_Texture* SpriteCache::textureFromDisk(const std::string& sprite, const Source& src, int height, int width,
                                          CachedTexture& entry) {
    SDL_Texture* tex = nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    std::uint32_t format = 0;
    bool ok = store_->read(sprite, height, src.fingerprint, [&](int w, int h, std::uint32_t f, int& rowPitch) -> void* {
        tex = SDL_CreateTexture(renderer_, f, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!tex || SDL_LockTexture(tex, nullptr, &pixels, &rowPitch) != 0) return nullptr;
        entry.w = w;
        entry.h = h;
        pitch = rowPitch;
        format = f;
        return pixels;
    }, width);
    if (ok) {
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, entry.w, entry.h, 32, pitch, format);
        entry.opaque[0] = opaqueCore(view);
        SDL_FreeSurface(view);
    }
    if (tex && pixels) SDL_UnlockTexture(tex);
    if (!ok && tex) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    return tex;
}

const CachedTexture* SpriteCache::toTexture(const std::string& sprite, const Source& src, const Choice& c,
                                            Raster raster) {
    const int height = c.height, width = c.width;
    const std::uint64_t key = c.key;
    SDL_Texture* tex = nullptr;
    CachedTexture entry{};
    if (raster.onDisk) {
        tex = textureFromDisk(sprite, src, height, width, entry);
        // A file gone or damaged since: made again from the SVG.
        if (!tex) {
            raster.surface = rasterOfSvg(src.svg, height, width);
            raster.fromDisk = false;
            if (raster.surface) store_->save(sprite, height, src.fingerprint, raster.surface, width);
            else
                raster.problem = fmt::format("sprite '{}' failed to rasterise at {} px: {}", sprite, height, SDL_GetError());
        }
    }
    if (!tex) {
        if (!raster.surface) {
            logf("{}", raster.problem.empty() ? fmt::format("sprite '{}' has no raster at {} px", sprite, height)
                                              : raster.problem);
            return nullptr;
        }
        SDL_Surface* surface = raster.surface;
        tex = SDL_CreateTextureFromSurface(renderer_, surface);
        entry = {tex, surface->w, surface->h, {opaqueCore(surface), {}}};
        SDL_FreeSurface(surface);
    }
    entry.texture = tex;
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (smooth_) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    ++rasterised_;
    ++madeThisFrame_;
    if (raster.fromDisk) ++fromDisk_;
    src.everRasterised = true;
    src.lastKey = key;
    src.lastHeight = height;
    src.lastWidth = width;
    if (height >= src.largestHeight || !lru_.peek(src.largestKey)) {
        src.largestKey = key;
        src.largestHeight = height;
        src.largestWidth = width;
    }
    return lru_.put(key, entry);
}

}  // namespace fh::render
