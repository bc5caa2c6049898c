// The texture caches over the game's own screens at phone size: what each screen
// draws is held, and what it no longer draws is given back down to the budget.
#include <gtest/gtest.h>

#include <string>

#include "fern_hollow.h"
#include "platform/render/ui_tree.h"
#include "platform/renderer.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "shell/shell_fixture.h"

namespace fh::testing {
namespace {

constexpr int kW = 1080, kH = 1920;
constexpr std::size_t kScreen = std::size_t(kW) * kH;

class TextureBudget : public ShellScene {
protected:
    void SetUp() override {
        options.width = kW;
        options.height = kH;
        startHome();
        Engine& e = app->engine();
        renderer = makeOffscreenRenderer(kW, kH, e.services().resources, fernHollow().fonts);
        e.services().renderer = renderer.get();
        e.setRenderEveryFrame(true);
    }
    void TearDown() override {
        if (app) app->engine().services().renderer = nullptr;
        ShellScene::TearDown();
    }
    // The close button of the panel shown on top: the last active one in scene order.
    void closePanel() {
        Button* close = nullptr;
        render::forEachActiveObject(scene().roots(), [&](GameObject& o) {
            if (o.name == "Close" || o.name == "CloseButton")
                if (auto* b = o.getEnabledComponent<Button>()) close = b;
        });
        ASSERT_NE(close, nullptr) << "no panel to close";
        close->click();
    }
    // Held beyond what the last frames drew only up to the budget.
    void expectWithinBudget(const std::string& where) {
        Renderer::CacheUse u = renderer->cacheUse();
        EXPECT_GT(u.spriteDrawn, 0u) << where;
        EXPECT_LE(u.spritePixels, std::max(u.spriteBudget, u.spriteDrawn)) << where;
        EXPECT_LE(u.textPixels, std::max(u.textBudget, u.textDrawn)) << where;
    }
    std::unique_ptr<Renderer> renderer;
};

// Home, each panel opened and closed twice, the garden, home again.
TEST_F(TextureBudget, EachScreenKeepsWhatItDrawsAndGivesBackTheRestWhenItCloses) {
    frames(60);
    expectWithinBudget("home");
    const std::size_t homeDrawn = renderer->cacheUse().spriteDrawn;
    const char* panels[][2] = {{"book", "/Canvas/Home/BookButton"}, {"collect", "/Canvas/BottomBar/Tab2"},
                               {"draw", "/Canvas/BottomBar/Tab3"},   {"shop", "/Canvas/BottomBar/Tab4"},
                               {"upgrades", "/Canvas/Home/UpgradeButton"}};
    for (int round = 0; round < 2; ++round)
        for (auto& p : panels) {
            run(std::string("press ") + p[1]);
            frames(90);
            expectWithinBudget(p[0]);
            const Renderer::CacheUse open = renderer->cacheUse();
            EXPECT_GT(open.spriteDrawn, homeDrawn) << p[0] << ": its pictures drawn over the home screen";
            closePanel();
            frames(60);
            expectWithinBudget(std::string("after ") + p[0]);
            const Renderer::CacheUse closed = renderer->cacheUse();
            EXPECT_EQ(closed.spriteDrawn, homeDrawn) << "after " << p[0];
            // A panel that took the pictures past their budget gives that much back.
            if (open.spritePixels > open.spriteBudget) {
                EXPECT_LE(closed.spritePixels, closed.spriteBudget) << "after " << p[0];
            }
        }
    run("press /Canvas/BottomBar/Tab1");
    frames(90);
    expectWithinBudget("garden");
    run("press /Canvas/BottomBar/Tab0");
    frames(60);
    expectWithinBudget("home again");
}

// The meter's percentage and the counters make a new text at each value: past values
// are not kept beyond a part of a screen.
TEST_F(TextureBudget, CountersPastValuesAreGivenBack) {
    frames(2);
    Renderer::CacheUse u = renderer->cacheUse();
    EXPECT_LE(u.textBudget, kScreen / 4);
    std::size_t most = 0;
    for (int i = 0; i < 150; ++i) {
        run("press PlantsGrowCtrl.MainPot");
        setDia(1000 + i);
        frames(2);
        u = renderer->cacheUse();
        most = std::max(most, u.textPixels);
        ASSERT_LE(u.textPixels, std::max(u.textBudget, u.textDrawn)) << "tap " << i;
    }
    EXPECT_LE(most, std::max<std::size_t>(kScreen / 4, u.textDrawn));
}

}  // namespace
}  // namespace fh::testing
