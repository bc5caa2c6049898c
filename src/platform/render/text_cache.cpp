/*
 * Turns texts into textures and keeps them, so that a text drawn again in the same look costs a
 * lookup. A draw request goes through the texture store first; on a miss the shared font is set
 * up, the text is rendered to a surface, given its outline and uploaded. Measuring takes a
 * separate path with its own table of widths, which the search for a fitting size calls
 * repeatedly. Both paths change the size and outline of the same two font handles, so each sets
 * what it needs before using them.
 */
#include "platform/render/text_cache.h"

#include <algorithm>
#include <cmath>

#include <SDL_ttf.h>

#include "platform/log.h"

namespace fh::render {

namespace {
constexpr int kLargestText = 512;

// Clamped before scaling, since a value outside 0 to 1 would wrap around in the byte; 0.5 gives
// 127.5, rounded to 128.
std::uint8_t channel(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

SDL_Color sdlColor(std::uint32_t rgb, std::uint8_t a = 255) {
    return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), a};
}

// An empty text counts as blank too.
bool blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; });
}

int wrappedAlign(int align) {
    switch (align) {
    case 0: return TTF_WRAPPED_ALIGN_LEFT;
    case 2: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_CENTER;
    }
}
}  // namespace

// Every field that TextLook compares is mixed in, and the characters are hashed as a view so that
// a stored key and an ask give the same hash.
std::size_t TextKeyHash::operator()(const TextAsk& a) const {
    std::size_t h = std::hash<std::string_view>()(a.text);
    const TextLook& k = a.look;
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::size_t(k.pixelSize));
    mix(std::size_t(k.bold));
    mix(std::size_t(k.wrapWidth));
    mix(std::size_t(k.align));
    mix(k.color);
    mix(k.outline);
    return h;
}

std::uint32_t TextCache::rgb(Color c) {
    return std::uint32_t(channel(c.r)) << 16 | std::uint32_t(channel(c.g)) << 8 | channel(c.b);
}

std::uint32_t TextCache::rgba(Color c) { return rgb(c) << 8 | channel(c.a); }

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts, std::size_t pixelBudget)
    : renderer_(renderer), fonts_(std::move(fonts)), lru_(pixelBudget) {}

TextCache::~TextCache() {
    lru_.clear();
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
}

// The files are opened on the first call only, so a failure is neither retried nor logged again.
// When one weight is missing the other stands in for it.
TTF_Font* TextCache::font(bool bold) {
    if (!fontsTried_) {
        fontsTried_ = true;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            logf("text: TTF_Init failed: {}", TTF_GetError());
            return nullptr;
        }
        regular_ = TTF_OpenFont(fonts_.regular.c_str(), 32);
        if (!regular_) logf("text: cannot open {}: {}", fonts_.regular, TTF_GetError());
        bold_ = TTF_OpenFont(fonts_.bold.c_str(), 32);
        if (!bold_) logf("text: cannot open {}: {}", fonts_.bold, TTF_GetError());
    }
    if (bold && bold_) return bold_;
    return regular_ ? regular_ : bold_;
}

int TextCache::width(const TextAsk& ask) {
    if (ask.look.pixelSize <= 0 || blank(ask.text)) return 0;
    // only what changes the width tells measures apart
    TextAsk plain{ask.text, TextLook{ask.look.pixelSize, ask.look.bold, 0, 0, 0, ask.look.outline & 0xff ? 1u : 0u}};
    if (auto hit = widths_.find(plain); hit != widths_.end()) return hit->second;
    TTF_Font* f = font(plain.look.bold);
    if (!f) return 0;
    TextKey key{std::string(plain.text), plain.look};
    TTF_SetFontSize(f, std::min(plain.look.pixelSize, kLargestText));
    TTF_SetFontOutline(f, 0);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, key.text.c_str(), &w, &h) != 0) return 0;
    // The rim adds its thickness on both sides, by the same formula as in get(): 48 pixels high
    // gives 3, so 6 more in width.
    if (plain.look.outline) w += 2 * std::max(1, plain.look.pixelSize / 16);
    if (widths_.size() >= 4096) widths_.clear();  // texts that change every second come and go
    widths_.emplace(std::move(key), w);
    return w;
}

int TextCache::fittedPixelSize(const TextAsk& ask, int widthPixels, float minScale) {
    const int own = ask.look.pixelSize;
    if (minScale >= 1 || own <= 0) return own;
    // Rounded up so that the result stays at or above the allowed scale: 25 at 0.5 gives 13.
    const int least = std::max(1, int(std::ceil(float(own) * std::max(minScale, 0.f))));
    TextAsk at = ask;
    const int whole = width(at);
    if (whole <= widthPixels || whole <= 0) return own;
    // the width grows about as the size does: start near the answer and step down
    int px = std::clamp(int(float(own) * float(widthPixels) / float(whole)) + 1, least, own);
    for (; px > least; --px) {
        at.look.pixelSize = px;
        if (width(at) <= widthPixels) break;
    }
    return px;
}

const CachedTexture* TextCache::get(const TextAsk& ask) {
    if (ask.look.pixelSize <= 0 || blank(ask.text)) return nullptr;
    if (const CachedTexture* hit = lru_.find(ask)) return hit;
    TTF_Font* f = font(ask.look.bold);
    if (!f) return nullptr;
    TextKey key{std::string(ask.text), ask.look};
    const TextLook& look = key.look;

    TTF_SetFontSize(f, std::min(look.pixelSize, kLargestText));
    TTF_SetFontWrappedAlign(f, wrappedAlign(look.align));
    TTF_SetFontOutline(f, 0);
    Uint32 wrap = Uint32(std::max(0, look.wrapWidth));
    SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), sdlColor(look.color), wrap);
    if (!body) {
        logf("text: cannot render '{}': {}", key.text, TTF_GetError());
        return nullptr;
    }
    SDL_Surface* surface = body;
    if ((look.outline & 0xff) != 0) {
        // The outline is the same text drawn fatter behind the body.
        int width = std::max(1, look.pixelSize / 16);
        TTF_SetFontOutline(f, width);
        // The shift drops the alpha byte, leaving the colour. A wrap of 0 stays 0, as adding the
        // rim to it would turn wrapping on.
        SDL_Surface* rim = TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(),
                                                          sdlColor(look.outline >> 8, std::uint8_t(look.outline)),
                                                          wrap ? wrap + Uint32(2 * width) : 0);
        TTF_SetFontOutline(f, 0);
        if (rim) {
            SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
            // The rim surface extends past the letters by its thickness, so the body is shifted by
            // as much to sit in the middle.
            SDL_Rect at{width, width, body->w, body->h};
            SDL_BlitSurface(body, nullptr, rim, &at);
            SDL_FreeSurface(body);
            surface = rim;
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    CachedTexture entry{tex, surface->w, surface->h};
    SDL_FreeSurface(surface);
    // Checked after the surface is freed, so that a failed upload leaks nothing; it is not stored
    // either, and the next call tries again.
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++rendered_;
    return lru_.put(key, entry);
}

}  // namespace fh::render
