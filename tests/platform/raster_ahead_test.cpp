// The opening screen's large pictures, rasterised while the window opens: they must be
// exactly the rasters the first frame makes, and be handed over once, unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL_image.h>

#include "platform/render/raster_ahead.h"
#include "platform/render/raster_store.h"
#include "support/scene_fixture.h"

namespace fh {
namespace {

using render::AheadPicture;

struct ScreenCase {
    int width, height;
};

// Each case runs on the scene fixture with one ScreenCase as its parameter, so every size starts
// its own game.
class OpeningPictures : public testing::SceneFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(OpeningPictures, AreRastersTheFirstFrameMakes) {
    // The size has to be in the options before startGame(), because the pictures are worked out
    // from the running engine's screen.
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.sizeGiven = true;
    startGame();
    const auto pictures = render::openingPictures(scene(), app->engine().screen(), app->engine().services().resources);
    ASSERT_FALSE(pictures.empty()) << "the loading picture covers the screen";

    // The list is taken before the first frame is drawn; the cache then goes to a directory of
    // this test's own, so the files found below can be matched to that list.
    const std::string cache = dir.str() + "/rasters";
    setenv("FERNHOLLOW_CACHE_DIR", cache.c_str(), 1);
    frames(1);
    app->saveScreenshot(dir.str() + "/first.png");
    // The variable belongs to the whole process, so it is cleared before later tests can pick up
    // this directory.
    unsetenv("FERNHOLLOW_CACHE_DIR");
    // What the first frame made, at the same height; a hidden picture would not be there.
    render::RasterStore store(cache);
    // fileOf takes the height before the width. EXPECT rather than ASSERT lets one run report
    // every missing picture.
    for (const AheadPicture& p : pictures)
        EXPECT_TRUE(std::filesystem::exists(store.fileOf(p.sprite, p.height, p.width)))
            << p.sprite << " at " << p.width << "x" << p.height;
}

// Two portrait screens at 9:16, a wider portrait one and a landscape one. Sizes must differ, since
// names such as 540x960 have to be unique.
INSTANTIATE_TEST_SUITE_P(Screens, OpeningPictures,
                         ::testing::Values(ScreenCase{540, 960}, ScreenCase{1080, 1920}, ScreenCase{720, 1000},
                                           ScreenCase{900, 700}),
                         [](const auto& p) { return std::to_string(p.param.width) + "x" + std::to_string(p.param.height); });

// Binary mode keeps the bytes as stored, so the fingerprint is taken from the exact contents. A
// file that can't be opened gives an empty string.
std::string fileText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RasteriseAhead, HandsOverTheRasterOnceAndOnlyForTheSameSvg) {
    testing::TempDir dir;
    const Resources res(FH_SOURCE_RESOURCES);
    const std::string svg = fileText(res.spriteFile("ui/logo"));
    const auto fingerprint = render::svgFingerprint(svg);

    // The second name has no sprite, which checks that a failed entry leaves the other one usable.
    render::rasteriseAhead({{"ui/logo", 150}, {"ui/no_such_sprite", 100}}, res, dir.str());
    // Starts as true so that the EXPECT_FALSE below proves the call wrote to it.
    bool fromDisk = true;
    SDL_Surface* made = render::takeAhead("ui/logo", 150, fingerprint, fromDisk);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(fromDisk);
    // The stream reads svg's memory without copying it, so svg must outlive it. The loader leaves
    // the stream open, hence the separate close. A width of 0 lets the height of 150 set the width
    // in proportion.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* own = IMG_LoadSizedSVG_RW(rw, 0, 150);
    SDL_RWclose(rw);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(made->w, own->w);
    ASSERT_EQ(made->h, own->h);
    ASSERT_EQ(made->format->format, own->format->format);
    // Compared row by row because each surface has its own pitch, and padding past the w * 4 pixel
    // bytes may differ.
    for (int y = 0; y < own->h; ++y)
        ASSERT_EQ(std::memcmp(static_cast<Uint8*>(made->pixels) + y * made->pitch,
                              static_cast<Uint8*>(own->pixels) + y * own->pitch, std::size_t(own->w) * 4),
                  0)
            << "row " << y;
    SDL_FreeSurface(made);
    EXPECT_EQ(render::takeAhead("ui/logo", 150, fingerprint, fromDisk), nullptr) << "handed over once";
    EXPECT_EQ(render::takeAhead("ui/no_such_sprite", 100, 1, fromDisk), nullptr);
    EXPECT_EQ(render::takeAhead("ui/logo", 160, fingerprint, fromDisk), nullptr) << "another height was not made";

    // Made from an SVG that has changed since: not handed over.
    render::rasteriseAhead({{"ui/logo", 150}}, res, dir.str());
    // A fingerprint off by one stands for an edited SVG without touching the resource file.
    EXPECT_EQ(render::takeAhead("ui/logo", 150, fingerprint + 1, fromDisk), nullptr);

    // A raster the store holds is read from it, not made again: a changed pixel shows
    // which.
    static_cast<Uint8*>(own->pixels)[0] ^= 0xff;
    // Opened on the directory that rasteriseAhead is given, and saved under the same name, height
    // and fingerprint, so the altered raster is the one found. Flipping all bits guarantees a
    // different byte: 0x00 becomes 0xff.
    render::RasterStore store(dir.str());
    ASSERT_TRUE(store.save("ui/logo", 150, fingerprint, own));
    render::rasteriseAhead({{"ui/logo", 150}}, res, dir.str());
    SDL_Surface* read = render::takeAhead("ui/logo", 150, fingerprint, fromDisk);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(fromDisk);
    EXPECT_EQ(static_cast<Uint8*>(read->pixels)[0], static_cast<Uint8*>(own->pixels)[0]);
    SDL_FreeSurface(read);
    SDL_FreeSurface(own);
}

}  // namespace
}  // namespace fh
