#pragma once
// Textures by key, least recently used dropped first once the pixel budget is spent.
// A texture drawn this frame or the last is never dropped, from the very first frame:
// a screen that needs more than the budget keeps what it draws rather than making it
// again every frame, and a frame never loses a texture it still holds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

#include <SDL.h>

namespace fh::render {

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    // Parts of the texture whose every pixel is fully opaque (texture pixels; empty:
    // none): what a copy of it at full alpha hides of what lies beneath.
    SDL_Rect opaque[2]{};
    int corner = 0;  // a rounded rectangle's mask: the side of its corner squares
    // A rounded rectangle w x h drawn from its four corners alone (the texture holds
    // them, 2 corner x 2 corner) and plain fills between them.
    bool sliced = false;
};

// The largest rectangle about the centre of a surface whose pixels are all opaque,
// found by growing a cross from the centre and shrinking it until it holds.
SDL_Rect opaqueCore(SDL_Surface* s);

// Counts textures taken by any cache: a frame that names the same texture pointers as
// the last one shows the same pixels only if none was made in between (a new texture
// may sit where a dropped one was).
inline std::uint64_t& texturesMade() {
    static std::uint64_t made = 0;
    return made;
}
// The last textures made, by their count: a frame drawn in parts tells a new texture
// from an old one at the same address.
struct MadeTexture {
    std::uint64_t count = 0;
    SDL_Texture* texture = nullptr;
};
constexpr std::size_t kRecentlyMade = 64;
inline MadeTexture* recentlyMade() {
    static MadeTexture made[kRecentlyMade];
    return made;
}
inline void noteTextureMade(SDL_Texture* t) {
    const std::uint64_t n = ++texturesMade();
    recentlyMade()[n % kRecentlyMade] = {n, t};
}

template <class Key, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class TextureLru {
public:
    explicit TextureLru(std::size_t pixelBudget) : budget_(pixelBudget) {}
    ~TextureLru() { clear(); }
    TextureLru(const TextureLru&) = delete;
    TextureLru& operator=(const TextureLru&) = delete;

    // The texture for a key, marked as just used; none when not held.
    template <class Ask>
    const CachedTexture* find(const Ask& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        it->second->used = now_;
        return &it->second->tex;
    }

    // Whether a key is held, leaving the order as it is.
    bool peek(const Key& key) const { return index_.count(key) != 0; }

    // Takes ownership of the texture.
    const CachedTexture* put(const Key& key, CachedTexture tex) {
        noteTextureMade(tex.texture);
        if (auto it = index_.find(key); it != index_.end()) drop(it->second);
        order_.push_front({key, tex, now_});
        index_.emplace(key, order_.begin());
        used_ += pixels(tex);
        // Never drop the entry just made, even when it alone is over budget.
        trim();
        return &order_.front().tex;
    }

    // Drops a key's texture at once, if held.
    void erase(const Key& key) {
        if (auto it = index_.find(key); it != index_.end()) drop(it->second);
    }

    void clear() {
        for (Entry& e : order_) SDL_DestroyTexture(e.tex.texture);
        order_.clear();
        index_.clear();
        used_ = 0;
    }

    std::size_t size() const { return order_.size(); }
    std::size_t budget() const { return budget_; }
    void setBudget(std::size_t pixels) {
        budget_ = pixels;
        trim();
    }
    std::size_t pixelsUsed() const { return used_; }
    // Of those, the pixels the last two frames drew: what the screen needs now.
    std::size_t pixelsDrawn() const {
        std::size_t n = 0;
        for (const Entry& e : order_) {
            if (e.used + 1 < now_) break;  // the rest were drawn earlier still
            n += pixels(e.tex);
        }
        return n;
    }
    // Pixels given back since the start: dropped over budget, replaced or erased.
    std::size_t pixelsDropped() const { return dropped_; }
    // Counts a frame: what was drawn in the last two is kept over budget.
    void endFrame() { ++now_; }

private:
    struct Entry {
        Key key;
        CachedTexture tex;
        std::uint64_t used;  // the frame it was last asked for
    };
    void trim() {
        while (used_ > budget_ && order_.size() > 1) {
            auto last = std::prev(order_.end());
            if (last->used + 1 >= now_) break;  // the rest were drawn later still
            drop(last);
        }
    }
    static std::size_t pixels(const CachedTexture& t) { return std::size_t(t.w) * std::size_t(t.h); }
    void drop(typename std::list<Entry>::iterator it) {
        used_ -= pixels(it->tex);
        dropped_ += pixels(it->tex);
        SDL_DestroyTexture(it->tex.texture);
        index_.erase(it->key);
        order_.erase(it);
    }

    std::size_t budget_;
    std::size_t used_ = 0;
    std::size_t dropped_ = 0;
    std::uint64_t now_ = 0;
    std::list<Entry> order_;
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash, Equal> index_;
};

}  // namespace fh::render
