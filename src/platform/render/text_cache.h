#pragma once
// Rendered texts, kept by what makes them look different.
#include <string>

#include "platform/math.h"
#include "platform/render/texture_lru.h"

typedef struct _TTF_Font TTF_Font;

namespace fh::render {

struct TextKey {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0: lines break only at "\n"
    int align = 0;      // TextAlign of the lines within the block
    std::uint32_t color = 0, outline = 0;  // 0xRRGGBB, 0xRRGGBBAA (alpha 0: none)
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const;
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, std::size_t pixelBudget = 4u << 20);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The rendered text, or none for blank text or without a font (logged once).
    const CachedTexture* get(const TextKey& key);

    static std::uint32_t rgb(Color c);
    static std::uint32_t rgba(Color c);
    std::size_t rendered() const { return rendered_; }

private:
    TTF_Font* font(bool bold);

    SDL_Renderer* renderer_;
    TextureLru<TextKey, TextKeyHash> lru_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    bool fontsTried_ = false;
    std::size_t rendered_ = 0;
};

}  // namespace fh::render
