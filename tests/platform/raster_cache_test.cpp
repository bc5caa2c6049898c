// Sprite rasters kept on disk and made on several threads: the pixels must be the ones
// a fresh rasterisation gives, and a changed or damaged file must never be served.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/raster_pool.h"
#include "platform/render/raster_store.h"
#include "platform/render/sprite_cache.h"
#include "platform/resources.h"
#include "support/temp_folder.h"

namespace fh {
namespace {

namespace fs = std::filesystem;
using render::CachedTexture;
using render::RasterStore;
using render::SpriteCache;

// Soft edges, a gradient and transparency: pixels that differ if anything is off.
std::string svgOf(const char* a, const char* b, int w = 120, int h = 80) {
    // The viewBox stays at 120 by 80 whatever w and h are, so those change the stated size and not
    // the coordinates of the shapes. Colours of equal length, such as #ff0000 and #00ff00, give
    // texts of equal length, which lets a test change the drawing without changing the file's
    // size.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 120 80\"><defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
           "<stop offset=\"0\" stop-color=\"" + a + "\"/><stop offset=\"1\" stop-color=\"" + b + "\"/></linearGradient></defs>"
           "<circle cx=\"45\" cy=\"40\" r=\"33\" fill=\"url(#g)\"/>"
           "<rect x=\"70\" y=\"10\" width=\"40\" height=\"55\" rx=\"9\" fill=\"" + b + "\" fill-opacity=\"0.5\"/></svg>";
}

// Truncation makes a second write replace the first. The stream is a temporary, so it is flushed
// and closed by the end of the statement and the next line can read the file.
void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The reference raster, made by SDL_image without the store or the cache. Only the height is given
// and the width follows: the 120x80 drawing at height 40 is 60 wide. The caller frees the surface.
SDL_Surface* rasterOf(const std::string& svg, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, height);
    SDL_RWclose(rw);
    return s;
}

// Every pixel as 0xAARRGGBB, row by row.
std::vector<std::uint32_t> argbOf(SDL_Surface* s) {
    std::vector<std::uint32_t> out;
    // A null surface becomes an empty list, so a failed load shows up as a mismatch against real
    // pixels instead of a crash.
    if (!s) return out;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!c) return out;
    for (int y = 0; y < c->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond its w pixels.
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch);
        out.insert(out.end(), row, row + c->w);
    }
    SDL_FreeSurface(c);
    return out;
}

// Counts the files directly in the folder and does not descend. The folder must exist, or the
// iterator throws.
std::uintmax_t folderBytes(const fs::path& dir) {
    std::uintmax_t total = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

// Each test gets its own temporary folder and a software renderer that draws into a plain surface.
// No window is needed, and what was drawn can be read straight from the surface's memory.
class RasterCacheTest : public ::testing::Test {
protected:
    // Declared first because res and cacheDir are built from its path, and members are initialised
    // in the order they are declared.
    testing::TempFolder folder;
    Resources res{folder.path().string()};
    fs::path cacheDir = folder.path() / "cache";
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;

    // A failed assertion here keeps the test body from running, so the tests use sdl and target
    // without checking them.
    void SetUp() override {
        // Room for a raster large enough to go through the disk on its way to a texture.
        target = SDL_CreateRGBSurfaceWithFormat(0, 1600, 1100, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr);
        sdl = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(sdl, nullptr);
    }
    // The renderer goes before the surface it draws on. Both are checked because this also runs
    // when SetUp stopped halfway.
    void TearDown() override {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (target) SDL_FreeSurface(target);
    }

    fs::path spriteFile(const std::string& name) { return folder.path() / "sprites" / (name + ".svg"); }

    // The texture's pixels, copied unblended onto the cleared target and read back.
    std::vector<std::uint32_t> pixelsOf(const CachedTexture* t) {
        std::vector<std::uint32_t> out;
        // No texture, or one larger than the target, gives an empty list rather than a cropped
        // picture. Two empty lists compare equal, so a test that compares two results should also
        // know that one of them has pixels.
        if (!t || t->w > target->w || t->h > target->h) return out;
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        // Without blending the texture's alpha and colours land as they are; with it, soft edges
        // would be mixed with the cleared target. The mode is put back below because the texture
        // belongs to the cache and may be drawn again.
        SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_NONE);
        SDL_Rect dst{0, 0, t->w, t->h};
        SDL_RenderCopy(sdl, t->texture, nullptr, &dst);
        SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
        for (int y = 0; y < t->h; ++y) {
            auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(target->pixels) +
                                                               y * target->pitch);
            out.insert(out.end(), row, row + t->w);
        }
        return out;
    }
};

TEST_F(RasterCacheTest, StoredRasterReadsBackAsTheFreshOne) {
    const std::string svg = svgOf("#ff8000", "#2040c0");
    SDL_Surface* fresh = rasterOf(svg, 61);
    ASSERT_NE(fresh, nullptr);
    RasterStore store(cacheDir);
    const auto print = render::svgFingerprint(svg);
    // Nothing has been saved yet, so a missing entry must read as null.
    EXPECT_EQ(store.load("ui/badge", 61, print), nullptr);
    store.save("ui/badge", 61, print, fresh);
    SDL_Surface* back = store.load("ui/badge", 61, print);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, fresh->w);
    EXPECT_EQ(back->h, fresh->h);
    EXPECT_EQ(back->format->format, fresh->format->format);
    EXPECT_EQ(argbOf(back), argbOf(fresh));
    // Another size, another sprite or another SVG is not this entry.
    EXPECT_EQ(store.load("ui/badge", 62, print), nullptr);
    // The slash is not kept in file names: garden/map is looked for below as garden_map. A name
    // that differs only there must still not be given this raster.
    EXPECT_EQ(store.load("ui_badge", 61, print), nullptr);
    EXPECT_EQ(store.load("ui/badge", 61, render::svgFingerprint(svgOf("#ff8001", "#2040c0"))), nullptr);
    // Nothing is left beside the entry: no half-written files.
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(cacheDir)) names.push_back(e.path().filename().string());
    // Comparing the whole listing checks two things at once: the entry has the name fileOf gives,
    // and no other file is in the folder.
    EXPECT_EQ(names, std::vector<std::string>{store.fileOf("ui/badge", 61).filename().string()});
    SDL_FreeSurface(back);
    SDL_FreeSurface(fresh);
}

// Three caches in turn: one without a disk for the reference, one that finds the folder empty and
// fills it, and one that must read what the second left. Each is new, so a raster held in memory
// can't pass for one from disk.
TEST_F(RasterCacheTest, SpriteFromDiskDrawsLikeAFreshRaster) {
    writeFile(spriteFile("ui/badge"), svgOf("#ff8000", "#2040c0"));
    std::vector<std::uint32_t> fresh, kept;
    {
        SpriteCache cache(sdl, res);  // no disk
        fresh = pixelsOf(cache.get("ui/badge", {90, 60}));
    }
    {
        SpriteCache cache(sdl, res);
        cache.useDiskCache(cacheDir.string());
        EXPECT_EQ(pixelsOf(cache.get("ui/badge", {90, 60})), fresh);
        // The folder was empty, so this raster was made, not read.
        EXPECT_EQ(cache.fromDisk(), 0u);
    }
    SpriteCache cache(sdl, res);
    cache.useDiskCache(cacheDir.string());
    ASSERT_TRUE(cache.naturalSize("ui/badge").has_value());
    // The size the SVG states, not the 90x60 asked for next. It is asked for before any raster,
    // and the count of exactly one below shows that asking adds no disk read.
    EXPECT_EQ(*cache.naturalSize("ui/badge"), (Vec2{120, 80}));
    const CachedTexture* t = cache.get("ui/badge", {90, 60});
    EXPECT_EQ(cache.fromDisk(), 1u);
    // Guards the comparison below, which two empty lists would pass.
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(pixelsOf(t), fresh);
}

// A raster of a million pixels or more is read from disk straight into its texture,
// never held twice: made fresh, kept from before, or its file damaged in between.
TEST_F(RasterCacheTest, ALargeRasterReachesItsTextureThroughTheDiskUnchanged) {
    writeFile(spriteFile("garden/map"), svgOf("#40a040", "#c0a060", 1500, 1000));
    // 1500 * 1000 is 1.5 million pixels, past the million at which the disk route is taken, and
    // still within the 1600x1100 target.
    const Vec2 size{1500, 1000};
    std::vector<std::uint32_t> fresh;
    {
        SpriteCache cache(sdl, res);  // no disk
        fresh = pixelsOf(cache.get("garden/map", size));
    }
    // Shows that the reference is a full picture, so the cases below are not compared with an
    // empty list.
    ASSERT_EQ(fresh.size(), 1500u * 1000u);
    // The cases share one folder and depend on their order: the first leaves the file that the
    // second reads, and the third cuts that same file in half. The fromDisk field is the count
    // expected afterwards.
    struct Case {
        const char* what;
        std::function<void()> before;
        std::size_t fromDisk;
    };
    const Case cases[] = {
        {"made fresh", [] {}, 0},
        {"kept from before", [] {}, 1},
        {"its file damaged",
         [&] {
             // The file is found by its prefix and by the height in its name, since only the
             // raster of height 1000 is the one to damage.
             for (auto& e : fs::directory_iterator(cacheDir))
                 if (e.path().filename().string().rfind("garden_map", 0) == 0 && e.path().string().find("-1000.") != std::string::npos)
                     fs::resize_file(e.path(), e.file_size() / 2);
         },
         0},
    };
    for (const Case& c : cases) {
        c.before();
        // A new cache for each case, or the texture already in memory would answer without
        // touching the disk.
        SpriteCache cache(sdl, res);
        cache.useDiskCache(cacheDir.string());
        EXPECT_EQ(pixelsOf(cache.get("garden/map", size)), fresh) << c.what;
        EXPECT_EQ(cache.fromDisk(), c.fromDisk) << c.what;
        // Read through the store itself: after each case a whole file must be there. For the
        // damaged one this means it was written again. SDL_FreeSurface accepts the null that a
        // failed check would leave.
        SDL_Surface* kept =
            cache.diskCache()->load("garden/map", 1000, render::svgFingerprint(svgOf("#40a040", "#c0a060", 1500, 1000)));
        EXPECT_NE(kept, nullptr) << c.what << ": kept on disk";
        SDL_FreeSurface(kept);
    }
}

TEST_F(RasterCacheTest, ChangedSvgIsRasterisedAgain) {
    writeFile(spriteFile("Leaf/leaf_1"), svgOf("#ff0000", "#ff0000"));
    std::vector<std::uint32_t> red;
    {
        SpriteCache cache(sdl, res);
        cache.useDiskCache(cacheDir.string());
        red = pixelsOf(cache.get("Leaf/leaf_1", {60, 40}));
    }
    // Same length, same file name, other colours.
    writeFile(spriteFile("Leaf/leaf_1"), svgOf("#00ff00", "#00ff00"));
    std::vector<std::uint32_t> green;
    {
        // Without a disk cache this can only come from the new SVG, which makes it the reference
        // for the cache below.
        SpriteCache cache(sdl, res);
        green = pixelsOf(cache.get("Leaf/leaf_1", {60, 40}));
    }
    // If both drawings gave the same pixels, serving the old raster would go unnoticed.
    ASSERT_NE(red, green);
    SpriteCache cache(sdl, res);
    cache.useDiskCache(cacheDir.string());
    EXPECT_EQ(pixelsOf(cache.get("Leaf/leaf_1", {60, 40})), green);
    // The red raster is still on disk for the same sprite and size, but its fingerprint is that of
    // the old text, so it must not count as a hit.
    EXPECT_EQ(cache.fromDisk(), 0u);
    // A changed size of the drawing is taken from the SVG too, not from the old entry.
    writeFile(spriteFile("Leaf/leaf_1"), svgOf("#00ff00", "#00ff00", 60, 80));
    // Another new cache, so that no source or size held in memory from the earlier drawing can
    // answer.
    SpriteCache resized(sdl, res);
    resized.useDiskCache(cacheDir.string());
    ASSERT_TRUE(resized.naturalSize("Leaf/leaf_1").has_value());
    EXPECT_EQ(*resized.naturalSize("Leaf/leaf_1"), (Vec2{60, 80}));
}

// Each kind of damage is met twice: by the store, which must return null, and by a cache, which
// must then make the raster afresh and leave a whole file behind.
TEST_F(RasterCacheTest, DamagedFileIsIgnoredAndReplaced) {
    const std::string svg = svgOf("#ff8000", "#2040c0");
    writeFile(spriteFile("ui/badge"), svg);
    SDL_Surface* fresh = rasterOf(svg, 40);
    ASSERT_NE(fresh, nullptr);
    const auto freshPixels = argbOf(fresh);
    const auto print = render::svgFingerprint(svg);

    struct Damage {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing and work only on the
        // path they are given.
        void (*apply)(const fs::path&);
    };
    const Damage damages[] = {
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"header cut", [](const fs::path& f) { fs::resize_file(f, 20); }},
        {"pixels cut", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 5); }},
        {"longer", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "xyz"; }},
        {"bad magic",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(0);
             io << "JUNK";
         }},
        {"huge size",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(12);  // width
             // Read as a little-endian number these bytes are 0x7fffffff, or 2147483647, a width
             // that the length of the file can't match.
             const char big[4] = {char(0xff), char(0xff), char(0xff), char(0x7f)};
             io.write(big, 4);
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Every kind of damage starts from an empty folder, so no file repaired in an earlier
        // round can help.
        fs::remove_all(cacheDir);
        RasterStore store(cacheDir);
        store.save("ui/badge", 40, print, fresh);
        const fs::path file = store.fileOf("ui/badge", 40);
        // Without a file there would be nothing to damage, and the null expected below would come
        // from a missing entry instead.
        ASSERT_TRUE(fs::exists(file));
        d.apply(file);
        EXPECT_EQ(store.load("ui/badge", 40, print), nullptr);

        SpriteCache cache(sdl, res);
        cache.useDiskCache(cacheDir.string());
        // 60x40 keeps the drawing's 3:2 shape and so asks for height 40, the same entry that was
        // just damaged.
        const CachedTexture* t = cache.get("ui/badge", {60, 40});
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->h, 40);
        EXPECT_EQ(cache.fromDisk(), 0u);
        EXPECT_EQ(pixelsOf(t), freshPixels);
        // Written again, whole.
        SDL_Surface* back = store.load("ui/badge", 40, print);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(argbOf(back), freshPixels);
        SDL_FreeSurface(back);
    }
    SDL_FreeSurface(fresh);
}

TEST_F(RasterCacheTest, FolderStaysWithinItsBudget) {
    const std::string svg = svgOf("#ff8000", "#2040c0");
    SDL_Surface* s = rasterOf(svg, 100);  // 150x100: 60 kB a file
    ASSERT_NE(s, nullptr);
    // A file holds 150 * 100 * 4 = 60,000 bytes of pixels and a header, so five come to just over
    // 300,000 and four fit. Twenty saves therefore force older files out many times.
    const std::uintmax_t budget = 300'000;
    RasterStore store(cacheDir, budget);
    for (int i = 0; i < 20; ++i) {
        // The fingerprint is just a key here, so any number will do as long as load is given the
        // same one.
        store.save("Flower/flower_" + std::to_string(i), 100, 1, s);
        // Measured after every save, because the limit must hold all along and not only at the
        // end.
        EXPECT_LE(folderBytes(cacheDir), budget) << i;
    }
    // The newest is kept.
    SDL_Surface* last = store.load("Flower/flower_19", 100, 1);
    EXPECT_NE(last, nullptr);
    if (last) SDL_FreeSurface(last);
    // What a killed writer left behind goes once it is old; a fresh one may still be
    // being written by another launch.
    const fs::path stale = cacheDir / "Flower_x-0-100.raster.tmp.1.0", fresh = cacheDir / "Flower_x-0-100.raster.tmp.2.0";
    writeFile(stale, "half");
    writeFile(fresh, "half");
    // Only the age of the two leftovers differs; setting the time back an hour avoids waiting for
    // one to grow old.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // A second store on the same folder stands for a later launch. One save through it is enough
    // to clear the old leftover.
    RasterStore later(cacheDir, budget);
    later.save("Flower/flower_20", 100, 1, s);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    // One raster over the whole budget is not written at all.
    RasterStore tiny(folder.path() / "tiny", 1000);
    // About 60,000 bytes against a budget of 1,000: making room can't help, so the save must leave
    // no entry.
    tiny.save("Flower/flower_0", 100, 1, s);
    EXPECT_EQ(tiny.load("Flower/flower_0", 100, 1), nullptr);
    SDL_FreeSurface(s);
}

TEST_F(RasterCacheTest, NaturalSizeIsTheRasterisersOwn) {
    // Sizes read straight from the root tag where it states whole pixels; the others
    // come from the rasteriser. Either way they must be what it makes at scale 1.
    const char* roots[] = {
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80\">",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" height='33' width='7'>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64px\" height=\"48px\" viewBox=\"0 0 32 24\">",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12.5\" height=\"9.25\">",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 90 30\">",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2in\" height=\"1in\">",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" stroke-width=\"3\" width=\"40\" height=\"20\">",
        "<?xml version=\"1.0\"?>\n<svg\n  width=\"50\"\n  height=\"60\">",
    };
    // Among the roots are single quotes, height before width, a px suffix, fractions, inches, no
    // size at all, and a stroke-width that must not be taken for the width. Each gets its own
    // sprite name, so each is a separate file.
    int i = 0;
    for (const char* root : roots) {
        SCOPED_TRACE(root);
        const std::string svg = std::string(root) + "<rect width=\"10\" height=\"10\" fill=\"#f00\"/></svg>";
        const std::string name = "test/size_" + std::to_string(i++);
        writeFile(spriteFile(name), svg);
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
        // Loaded without a size, the SVG is rasterised at scale 1, and the surface's dimensions
        // are the answer to match.
        SDL_Surface* s = IMG_LoadSVG_RW(rw);
        SDL_RWclose(rw);
        ASSERT_NE(s, nullptr);
        SpriteCache cache(sdl, res);
        auto natural = cache.naturalSize(name);
        ASSERT_TRUE(natural.has_value());
        // The surface has whole pixels, so for 12.5 by 9.25 the natural size must be the whole
        // numbers the rasteriser settles on, not the fractions in the tag.
        EXPECT_EQ(*natural, (Vec2{float(s->w), float(s->h)}));
        SDL_FreeSurface(s);
    }
}

// The same requests go through one cache singly and through another as a batch with four workers.
// Pixels and counts must agree, with and without the disk.
TEST_F(RasterCacheTest, ParallelBatchMakesTheSerialRasters) {
    const char* colours[] = {"#ff0000", "#00aa00", "#0000ff", "#aa00aa", "#00aaaa", "#888800"};
    std::vector<SpriteCache::Ask> asks;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "Rare/rare_" + std::to_string(i);
        writeFile(spriteFile(name), svgOf(colours[i], colours[5 - i]));
        // The sizes grow from 30x20 for the first sprite to 115x75 for the last, so the jobs take
        // unequal time and need not finish in the order they were asked for.
        asks.push_back({name, {float(30 + 17 * i), float(20 + 11 * i)}});
        asks.push_back({name, {float(50 + 9 * i), float(70 - 5 * i)}});  // a second size of the same sprite
    }
    asks.push_back({"Rare/rare_0", {30, 20}});  // asked twice in the frame
    asks.push_back({"Rare/none", {30, 20}});    // missing

    for (bool disk : {false, true}) {
        SCOPED_TRACE(disk ? "through the disk cache" : "in memory");
        fs::remove_all(cacheDir);
        // Has no disk cache in either round, so its count is the number of different rasters the
        // requests need.
        SpriteCache serial(sdl, res);
        std::vector<std::vector<std::uint32_t>> expected;
        for (const auto& a : asks) expected.push_back(pixelsOf(serial.get(a.sprite, a.pixels)));

        // The first pass fills the folder that was just removed; the second, with a new cache,
        // must find everything there.
        for (int pass = 0; pass < (disk ? 2 : 1); ++pass) {  // with the disk: cold, then warm
            SpriteCache batch(sdl, res);
            if (disk) batch.useDiskCache(cacheDir.string());
            batch.setWorkers(4);
            std::vector<std::string> names;
            for (const auto& a : asks) names.push_back(a.sprite);
            // The names are passed with their repeats and with the missing sprite, as a frame's
            // requests would be. The sources are loaded before prepare needs them.
            batch.loadSources(names);
            batch.prepare(asks);
            // Equal counts show that the raster asked for twice was made once.
            EXPECT_EQ(batch.rasterised(), serial.rasterised());
            if (disk && pass == 1) {
                // All of them came from disk, yet rasterised gives the same number, so that count
                // includes rasters read from the store.
                EXPECT_EQ(batch.fromDisk(), serial.rasterised());
            }
            // Drawing then finds every raster made.
            for (std::size_t i = 0; i < asks.size(); ++i)
                EXPECT_EQ(pixelsOf(batch.get(asks[i].sprite, asks[i].pixels)), expected[i]) << i;
            // Unchanged after the drawing loop, which shows that prepare had left nothing for get
            // to make.
            EXPECT_EQ(batch.rasterised(), serial.rasterised());
        }
    }
}

// The same shapes as svgOf's, laid out by hand `sx` times wider and `sy` times taller
// on a canvas of that size: what the SVG drawn stretched to that rectangle must give.
std::string shapesOf(float sx, float sy) {
    auto n = [](float v) { return std::to_string(v); };
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(120 * sx) + "\" height=\"" + n(80 * sy) +
           "\"><defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
           "<stop offset=\"0\" stop-color=\"#ff8000\"/><stop offset=\"1\" stop-color=\"#2040c0\"/></linearGradient></defs>"
           "<ellipse cx=\"" + n(45 * sx) + "\" cy=\"" + n(40 * sy) + "\" rx=\"" + n(33 * sx) + "\" ry=\"" + n(33 * sy) +
           "\" fill=\"url(#g)\"/><rect x=\"" + n(70 * sx) + "\" y=\"" + n(10 * sy) + "\" width=\"" + n(40 * sx) +
           "\" height=\"" + n(55 * sy) + "\" rx=\"" + n(9 * sx) + "\" ry=\"" + n(9 * sy) +
           "\" fill=\"#2040c0\" fill-opacity=\"0.5\"/></svg>";
}

// The largest difference of any channel between two pictures of the same size.
int largestStep(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size() || a.empty()) return 256;
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            most = std::max(most, std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
    return most;
}

// The same as seen once laid on anything: alpha, and each colour times its alpha (the
// colour of a pixel nothing covers does not show).
int largestSeenStep(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size() || a.empty()) return 256;
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int alphaA = int(a[i] >> 24), alphaB = int(b[i] >> 24);
        most = std::max(most, std::abs(alphaA - alphaB));
        for (int shift : {0, 8, 16})
            most = std::max(most, std::abs(int((a[i] >> shift) & 0xff) * alphaA - int((b[i] >> shift) & 0xff) * alphaB) / 255);
    }
    return most;
}

// A large picture is rasterised in bands side by side; laid together they are the
// picture rasterised whole, and one whose units are not its pixels is rasterised whole
// as before.
TEST(LargeRasters, BandsLaidTogetherAreThePictureRasterisedWhole) {
    struct Case {
        const char* what;
        std::string svg;
        int height;
    } const cases[] = {
        {"units are pixels, a full screen", svgOf("#ff8000", "#2040c0"), 960},
        {"an odd height, bands of unequal rows", svgOf("#10a060", "#c02080"), 721},
        {"units are not pixels", svgOf("#ff8000", "#2040c0", 240, 160), 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* whole = rasterOf(c.svg, c.height);
        SDL_Surface* made = SpriteCache::rasterOfSvg(c.svg, c.height);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->w, whole->w);
        EXPECT_EQ(made->h, whole->h);
        // Edges where a band meets the next may round their cover a little otherwise:
        // a few pixels, a few steps.
        const auto seen = argbOf(made), plain = argbOf(whole);
        EXPECT_LE(largestSeenStep(seen, plain), 16);
        std::size_t off = 0;
        for (std::size_t i = 0; i < seen.size() && i < plain.size(); ++i) off += largestSeenStep({seen[i]}, {plain[i]}) > 2;
        EXPECT_LT(off, seen.size() / 10000) << off << " pixels differ by more than 2 steps";
        SDL_FreeSurface(whole);
        SDL_FreeSurface(made);
    }
}

// A sprite laid out in a rectangle of another aspect than its SVG (a card made
// shorter, a bar made narrower) gets a raster of the rectangle's own shape, so that it
// is copied unscaled, and that raster is the SVG drawn at that size.
TEST_F(RasterCacheTest, ARasterOfAnotherAspectIsTheSvgDrawnAtThatSize) {
    writeFile(spriteFile("ui/card"), svgOf("#ff8000", "#2040c0"));
    struct Case {
        Vec2 pixels;
        int width, height;  // of the texture
    };
    const Case cases[] = {
        {{90, 100}, 90, 100},     // taller than the SVG
        {{300, 120}, 300, 120},   // wider
        {{119.6f, 80.3f}, 120, 80},  // its own aspect but for the layout's rounding: no stretch
        {{150, 100}, 150, 100},   // its own aspect, larger
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixels.x) + "x" + std::to_string(c.pixels.y));
        SpriteCache cache(sdl, res);
        const CachedTexture* t = cache.get("ui/card", c.pixels);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->w, c.width);
        EXPECT_EQ(t->h, c.height);
        SDL_Surface* drawn = rasterOf(shapesOf(float(c.width) / 120.f, float(c.height) / 80.f), c.height);
        ASSERT_NE(drawn, nullptr);
        EXPECT_LE(largestStep(pixelsOf(t), argbOf(drawn)), 4);
        SDL_FreeSurface(drawn);
        EXPECT_EQ(SpriteCache::stretchedWidth({120, 80}, c.pixels), c.width == 150 || c.width == 120 ? 0 : c.width);
    }
}

// Rasters of the SVG's own aspect and rasters stretched to a rectangle live side by
// side on disk; neither is ever read as the other, even from a file put in its place.
TEST_F(RasterCacheTest, AStoredRasterOfAnotherAspectIsNeverTakenForIt) {
    const std::string svg = svgOf("#ff8000", "#2040c0");
    const auto print = render::svgFingerprint(svg);
    SDL_Surface* own = rasterOf(svg, 100);  // 150x100
    SDL_Surface* stretched = SpriteCache::rasterOfSvg(svg, 100, 90);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(stretched, nullptr);
    ASSERT_EQ(own->w, 150);
    ASSERT_EQ(stretched->w, 90);
    ASSERT_EQ(stretched->h, 100);
    {
        RasterStore store(cacheDir);
        EXPECT_TRUE(store.save("ui/card", 100, print, own));
        EXPECT_EQ(store.load("ui/card", 100, print, 90), nullptr);
        EXPECT_TRUE(store.save("ui/card", 100, print, stretched, 90));
        // A surface of another shape than the one it is stored as is refused.
        EXPECT_FALSE(store.save("ui/card", 100, print, own, 91));
        EXPECT_NE(store.fileOf("ui/card", 100), store.fileOf("ui/card", 100, 90));
        for (auto [width, expected] : {std::pair{0, own}, std::pair{90, stretched}}) {
            SDL_Surface* back = store.load("ui/card", 100, print, width);
            ASSERT_NE(back, nullptr) << width;
            EXPECT_EQ(argbOf(back), argbOf(expected)) << width;
            SDL_FreeSurface(back);
        }
        EXPECT_EQ(store.load("ui/card", 100, print, 91), nullptr);
        // Each file put under the other's name: not found, never misread.
        const fs::path ownFile = store.fileOf("ui/card", 100), stretchedFile = store.fileOf("ui/card", 100, 90);
        const fs::path aside = cacheDir / "aside";
        fs::copy_file(ownFile, aside);
        fs::copy_file(stretchedFile, ownFile, fs::copy_options::overwrite_existing);
        fs::copy_file(aside, stretchedFile, fs::copy_options::overwrite_existing);
        EXPECT_EQ(store.load("ui/card", 100, print), nullptr);
        EXPECT_EQ(store.load("ui/card", 100, print, 90), nullptr);
        fs::remove_all(cacheDir);
    }
    // Through the sprite cache: with only its own aspect's raster on disk, a stretched
    // one is made from the SVG, then read back the next time.
    writeFile(spriteFile("ui/card"), svg);
    {
        RasterStore(cacheDir).save("ui/card", 100, print, own);
    }
    for (std::size_t expectFromDisk : {0u, 1u}) {
        SpriteCache cache(sdl, res);
        cache.useDiskCache(cacheDir.string());
        const CachedTexture* t = cache.get("ui/card", {90, 100});
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->w, 90);
        EXPECT_EQ(cache.fromDisk(), expectFromDisk);
        EXPECT_EQ(pixelsOf(t), argbOf(stretched));
    }
    SDL_FreeSurface(own);
    SDL_FreeSurface(stretched);
}

// A map much larger than the screen, with shapes across the seams of its tiles.
std::string mapSvg(const char* colour) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"1000\" viewBox=\"0 0 2000 1000\">"
                      "<rect width=\"2000\" height=\"1000\" fill=\"#4f7d3f\"/>";
    for (int i = 0; i < 12; ++i)
        svg += "<circle cx=\"" + std::to_string(150 + 150 * i) + "\" cy=\"" + std::to_string(200 + 55 * i) +
               "\" r=\"" + std::to_string(60 + 7 * i) + "\" fill=\"" + colour + "\" fill-opacity=\"0.7\"/>";
    return svg + "</svg>";
}

// The part of a large picture that a camera sees is made of tiles kept on disk: the
// next time it is read back, not rasterised, and it is the same picture as one made
// without a disk. A damaged tile, or one of a changed SVG, is rasterised again.
TEST_F(RasterCacheTest, APartOfALargePictureIsReadBackFromItsTilesOnDisk) {
    writeFile(spriteFile("garden/map"), mapSvg("#e0c070"));
    const Rect view{0.45f, 0.4f, 0.15f, 0.3f};
    std::vector<std::uint32_t> plain;
    Rect plainGot;
    {
        SpriteCache cache(sdl, res);  // no disk
        plain = pixelsOf(cache.part("garden/map", 1000, view, plainGot));
    }
    ASSERT_FALSE(plain.empty());
    auto tileFiles = [&] {
        std::vector<fs::path> out;
        if (fs::exists(cacheDir / "parts"))
            for (auto& e : fs::directory_iterator(cacheDir / "parts"))
                if (e.path().filename().string().find("tile") != std::string::npos) out.push_back(e.path());
        return out;
    };
    struct Case {
        const char* what;
        std::function<void()> before;
        std::size_t fromDisk;
    };
    const Case cases[] = {
        {"made fresh", [] {}, 0},
        {"kept from before", [] {}, 1},
        {"a tile damaged", [&] { fs::resize_file(tileFiles().at(0), 100); }, 0},
        {"kept again", [] {}, 1},
        {"its SVG changed", [&] { writeFile(spriteFile("garden/map"), mapSvg("#e0c071")); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        SpriteCache cache(sdl, res);
        cache.useDiskCache(cacheDir.string());
        Rect got;
        const CachedTexture* part = cache.part("garden/map", 1000, view, got);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(got.x, plainGot.x);
        EXPECT_EQ(got.y, plainGot.y);
        EXPECT_EQ(got.w, plainGot.w);
        EXPECT_EQ(got.h, plainGot.h);
        EXPECT_LE(largestStep(pixelsOf(part), plain), 2);
        EXPECT_EQ(cache.rasterised(), 1u);
        EXPECT_EQ(cache.fromDisk(), c.fromDisk);
        // Only the tiles around the view are kept, not the whole picture, and in a
        // folder of their own: they never push the other rasters out.
        EXPECT_EQ(folderBytes(cacheDir), 0u);
        std::uintmax_t bytes = 0;
        for (const fs::path& f : tileFiles()) bytes += fs::file_size(f);
        EXPECT_GT(bytes, std::uintmax_t(part->w) * std::uintmax_t(part->h) * 4);
        EXPECT_LT(bytes, std::uintmax_t(2000) * 1000 * 4 / 2);
    }
}

TEST(RasterPoolTest, RunsEveryIndexOnce) {
    // 0 workers must still do all the work. 97 items leave one over when shared among 3 or 16, so
    // a remainder that was dropped would show as a 0.
    for (unsigned workers : {0u, 1u, 3u, 16u}) {
        std::vector<int> hits(97, 0);
        // No lock is needed, since each index has its own int. An index run twice would normally
        // leave a 2 there.
        render::runParallel(hits.size(), workers, [&](std::size_t i) { ++hits[i]; });
        EXPECT_EQ(hits, std::vector<int>(97, 1)) << workers;
    }
    EXPECT_GE(render::rasterWorkers(), 1u);
}

}  // namespace
}  // namespace fh
