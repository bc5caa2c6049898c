/*
 * Picks the pictures a loaded scene will show first, works out the raster size each needs, and
 * makes those rasters on worker threads for a later caller to collect. openingPictures() gives the
 * sprites and sizes, rasteriseAhead() starts a thread for each entry it takes on, and takeAhead()
 * waits for one result and hands over its surface. The last two meet in one process-wide map
 * guarded by a mutex, while a future in each entry tells when its worker has finished writing
 * there.
 */
#include "platform/render/raster_ahead.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/render/context.h"
#include "platform/render/raster_store.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/ui_tree.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/ui.h"

namespace fh::render {

namespace {
constexpr int kLargestRaster = 4096;  // as the sprite cache's

struct Made {
    std::shared_future<void> done;
    SDL_Surface* surface = nullptr;
    std::uint64_t fingerprint = 0;
    bool fromDisk = false;
};

// Rasters being made ahead. Its threads are joined at exit, so none outlives what it
// writes to.
struct Ahead {
    std::mutex mutex;
    // Width 0 marks a raster that is not stretched, kept apart from a stretched one of the same
    // height. Workers hold references to the entries, which a map leaves in place when others are
    // added.
    std::map<std::tuple<std::string, int, int>, Made> made;
    std::vector<std::thread> threads;
    ~Ahead() {
        // Joined before the surfaces are freed, as a running worker may still be storing one.
        for (auto& t : threads) t.join();
        for (auto& [key, m] : made) SDL_FreeSurface(m.surface);
    }
};

Ahead& ahead() {
    static Ahead a;
    return a;
}

std::optional<std::string> readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

std::vector<AheadPicture> openingPictures(Scene& scene, const Screen& screen, const Resources& res) {
    FrameScope scope(&scene, &screen, &res);
    std::vector<UiNode> nodes;
    DrawPlan plan = drawPlan(scene);
    for (std::size_t i = 0; i < plan.cameras.size(); ++i)
        for (Canvas* canvas : plan.canvasesOfCamera[i]) collectCanvas(*canvas, nodes);
    for (Canvas* canvas : plan.freeCanvases) collectCanvas(*canvas, nodes);

    const Rect frame = screen.frame();  // the game's area, letterboxed on other aspects
    struct Found {
        const Image* img;
        Vec2 pixels;
        bool covers;
    };
    std::vector<Found> found;
    for (const UiNode& node : nodes) {
        auto* img = node.obj->getEnabledComponent<Image>();
        if (!img || img->sprite.empty() || img->preserveAspect || img->color.a <= 0) continue;
        const Vec2 size = node.obj->transform.size;
        const Vec2 scale = node.toScreen.scale();
        const Vec2 pixels{size.x * scale.x, size.y * scale.y};
        const Vec2 a = node.toScreen.apply({-size.x / 2, -size.y / 2}), b = node.toScreen.apply({size.x / 2, size.y / 2});
        constexpr float kSlack = 0.5f;  // of a pixel, for the rounding of the layout
        const bool covers = std::min(a.x, b.x) <= frame.x + kSlack && std::min(a.y, b.y) <= frame.y + kSlack &&
                            std::max(a.x, b.x) >= frame.x + frame.w - kSlack &&
                            std::max(a.y, b.y) >= frame.y + frame.h - kSlack;
        found.push_back({img, pixels, covers});
    }
    // Stays at the end when nothing covers the frame, so the list comes out empty; otherwise the
    // last covering picture wins. With covers at 0 and 3 of 5, entries 3 and 4 are kept.
    std::size_t from = found.size();
    for (std::size_t i = 0; i < found.size(); ++i)
        if (found[i].covers) from = i;
    std::vector<AheadPicture> out;
    for (std::size_t i = from; i < found.size(); ++i) {
        auto natural = res.spriteSize(found[i].img->sprite.name);
        if (!natural || natural->x <= 0 || natural->y <= 0) continue;
        // As the sprite cache asks: a sprite's first raster is of the exact drawn size,
        // stretched to it when the rectangle has another aspect, else of the SVG's
        // aspect covering the drawn size both ways.
        const Vec2 px = found[i].pixels;
        const int width = SpriteCache::stretchedWidth(*natural, px);
        // With width 0, a 200 by 100 sprite drawn 300 by 120 needs max(120, 300 * 100 / 200) = 150
        // rows.
        const float want = width ? std::fabs(px.y) : std::max(std::fabs(px.y), std::fabs(px.x) * natural->y / natural->x);
        out.push_back({found[i].img->sprite.name, std::min(kLargestRaster, std::max(1, int(std::lround(want)))), width});
    }
    return out;
}

void rasteriseAhead(const std::vector<AheadPicture>& pictures, const Resources& res, const std::string& cacheDir) {
    if (cacheDir.empty()) return;
    RasterStore store(cacheDir);
    Ahead& a = ahead();
    std::lock_guard lock(a.mutex);
    for (const AheadPicture& p : pictures) {
        auto key = std::tuple{p.sprite, p.height, p.width};
        // A key already started is skipped without reading its file again, and so is a sprite
        // whose file cannot be opened.
        auto svg = a.made.count(key) ? std::nullopt : readText(res.spriteFile(p.sprite));
        if (!svg) continue;
        const auto natural = res.spriteSize(p.sprite);
        // A 200 by 100 sprite at height 300 gives 600; an unknown size gives 0, which stays under
        // the limit below.
        const long width = p.width ? p.width
                           : natural && natural->y > 0 ? std::lround(float(p.height) * natural->x / natural->y)
                                                       : 0;
        const bool stored = std::filesystem::exists(store.fileOf(p.sprite, p.height, p.width));
        // The sprite cache streams rasters this large from the store into their textures.
        if (stored && width * p.height >= 1L << 20) continue;
        std::promise<void> promise;
        Made& m = a.made[key];
        m.done = promise.get_future().share();
        m.fingerprint = svgFingerprint(*svg);
        // The fingerprint is taken above, before the text is moved away here.
        a.threads.emplace_back([&m, stored, cacheDir, sprite = p.sprite, height = p.height, width = p.width,
                                svg = std::move(*svg), promise = std::move(promise)]() mutable {
            if (stored) {
                m.surface = RasterStore(cacheDir).load(sprite, height, m.fingerprint, width);
                m.fromDisk = m.surface != nullptr;
            }
            if (!m.surface) m.surface = SpriteCache::rasterOfSvg(svg, height, width);
            // Set last: the surface and fromDisk are written without the mutex, and this is what
            // lets a waiter read them.
            promise.set_value();
        });
    }
}

SDL_Surface* takeAhead(const std::string& sprite, int height, std::uint64_t fingerprint, bool& fromDisk, int width) {
    Ahead& a = ahead();
    std::shared_future<void> done;
    {
        std::lock_guard lock(a.mutex);
        auto it = a.made.find({sprite, height, width});
        if (it == a.made.end()) return nullptr;
        done = it->second.done;
    }
    // Waits without the mutex so that other pictures can be started or taken meanwhile; the entry
    // is looked up again afterwards, as another caller may have taken it.
    done.wait();
    std::lock_guard lock(a.mutex);
    auto it = a.made.find({sprite, height, width});
    if (it == a.made.end()) return nullptr;
    // Erasing the entry does not free its surface, so from here it belongs to the caller, or is
    // freed below when the fingerprints differ.
    SDL_Surface* s = std::exchange(it->second.surface, nullptr);
    fromDisk = it->second.fromDisk;
    const bool same = it->second.fingerprint == fingerprint;
    a.made.erase(it);
    if (!same) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace fh::render
