// A frame that changes in a few places is drawn again only there: the picture must be
// the same as the whole frame drawn anew, pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "fern_hollow.h"
#include "grow/plants_auto_ctrl.h"
#include "platform/renderer.h"
#include "shell_fixture.h"
#include "support/temp_folder.h"

namespace fh::testing {
namespace {

// The first pixel (x, y) where two PNGs differ; (-1, -1) when they are the same.
SDL_Point firstDifference(const std::string& a, const std::string& b) {
    SDL_Surface* sa = IMG_Load(a.c_str());
    SDL_Surface* sb = IMG_Load(b.c_str());
    SDL_Point at{-2, -2};
    if (sa && sb && sa->w == sb->w && sa->h == sb->h) {
        SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_ARGB8888, 0);
        at = {-1, -1};
        for (int y = 0; y < ca->h && at.x < 0; ++y) {
            auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ca->pixels) + y * ca->pitch);
            auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(cb->pixels) + y * cb->pitch);
            for (int x = 0; x < ca->w; ++x)
                if (ra[x] != rb[x]) {
                    at = {x, y};
                    break;
                }
        }
        SDL_FreeSurface(ca);
        SDL_FreeSurface(cb);
    }
    if (sa) SDL_FreeSurface(sa);
    if (sb) SDL_FreeSurface(sb);
    return at;
}

class PartsRedraw : public ShellScene {};

// Auto-grow on under the new-collection popup: drops fall, the STOP icon and the rays
// turn, counters tick. One renderer draws each frame in parts where it can; its twin
// draws every frame whole.
TEST_F(PartsRedraw, AChangedFrameDrawnInPartsIsTheWholeFrame) {
    options.width = 540;
    options.height = 960;
    {
        SqlitePrefs prefs(dir.str() + "/prefs.sqlite");
        prefs.setInt("TutoCheck_Fernhollow", 1);
        prefs.setInt("maxenergyFernhollow", 100000);
        prefs.setInt("currentenergyFernhollow", 100000);
        prefs.setInt("GrowMax_Fernhollow", 4);
    }
    startHome();
    run("press PlantsAutoCtrl.AutoStartBtn");
    Engine& e = app->engine();
    auto parts = makeOffscreenRenderer(540, 960, e.services().resources, fernHollow().fonts);
    auto whole = makeOffscreenRenderer(540, 960, e.services().resources, fernHollow().fonts);
    TempFolder shots;
    int compared = 0;
    for (int i = 0; i < 360; ++i) {
        frames(1);
        parts->render(e.scene(), e.screen());
        whole->invalidate();
        whole->render(e.scene(), e.screen());
        if (i % 15 != 14) continue;
        ASSERT_TRUE(parts->savePng(shots.file("parts.png")));
        ASSERT_TRUE(whole->savePng(shots.file("whole.png")));
        SDL_Point at = firstDifference(shots.file("parts.png"), shots.file("whole.png"));
        ASSERT_EQ(at.x, -1) << "frame " << i << " differs at " << at.x << ", " << at.y;
        ++compared;
    }
    EXPECT_TRUE(active("/Canvas/PopupPlantsPanel")) << "the popup's rays turned over the falling drops";
    EXPECT_EQ(compared, 24);
}

}  // namespace
}  // namespace fh::testing
