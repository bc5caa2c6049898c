#pragma once
// Rendered texts, kept by what makes them look different.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math.h"
#include "platform/render/texture_lru.h"
#include "platform/renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace fh::render {

// How a text looks, besides its characters.
struct TextLook {
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0: lines break only at "\n"
    int align = 0;      // TextAlign of the lines within the block
    std::uint32_t color = 0, outline = 0;  // 0xRRGGBB, 0xRRGGBBAA (alpha 0: none)
    bool operator==(const TextLook&) const = default;
};

// A text as asked for: its characters stay where they are, so a frame's asks copy
// no string.
struct TextAsk {
    std::string_view text;
    TextLook look;
};

struct TextKey {
    std::string text;
    TextLook look;
};

// Keys and asks hash and compare alike, so an ask finds its key without a copy.
struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(const TextAsk& k) const;
    std::size_t operator()(const TextKey& k) const { return (*this)(TextAsk{k.text, k.look}); }
};

struct TextKeyEqual {
    using is_transparent = void;
    static TextAsk ask(const TextKey& k) { return {k.text, k.look}; }
    static TextAsk ask(const TextAsk& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        TextAsk x = ask(a), y = ask(b);
        return x.text == y.text && x.look == y.look;
    }
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontFiles fonts, std::size_t pixelBudget = 4u << 20);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The rendered text, or none for blank text or without a font (logged once).
    const CachedTexture* get(const TextAsk& ask);
    // How wide, in pixels, `ask` renders on one line with its outline; 0 for blank text or
    // without a font. Measures are kept, so a steady frame asks the font nothing.
    int width(const TextAsk& ask);
    // The pixel size at which one line of `ask` fits `widthPixels`: its own size when it
    // fits, else the largest that fits, never below `minScale` of its own size.
    int fittedPixelSize(const TextAsk& ask, int widthPixels, float minScale);

    static std::uint32_t rgb(Color c);
    static std::uint32_t rgba(Color c);
    std::size_t rendered() const { return rendered_; }
    // The most pixels of texts kept, beyond those of the last two frames.
    void setPixelBudget(std::size_t pixels) { lru_.setBudget(pixels); }
    std::size_t pixelBudget() const { return lru_.budget(); }
    // Pixels of texts held, of those the last two frames drew, and given back so far.
    std::size_t pixelsHeld() const { return lru_.pixelsUsed(); }
    std::size_t pixelsDrawn() const { return lru_.pixelsDrawn(); }
    std::size_t pixelsDropped() const { return lru_.pixelsDropped(); }
    // Called after each frame.
    void endFrame() { lru_.endFrame(); }

private:
    TTF_Font* font(bool bold);

    SDL_Renderer* renderer_;
    FontFiles fonts_;
    TextureLru<TextKey, TextKeyHash, TextKeyEqual> lru_;
    std::unordered_map<TextKey, int, TextKeyHash, TextKeyEqual> widths_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    bool fontsTried_ = false;
    std::size_t rendered_ = 0;
};

}  // namespace fh::render
