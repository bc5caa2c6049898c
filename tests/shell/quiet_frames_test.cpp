// The home screen at rest: frames keep stepping, but only a changed picture is drawn
// and presented.
#include <gtest/gtest.h>

#include "platform/renderer.h"
#include "fern_hollow.h"
#include "shell_fixture.h"

namespace fh::testing {
namespace {

// Counts what the engine presents through the renderer it is given.
class CountingRenderer : public Renderer {
public:
    explicit CountingRenderer(std::unique_ptr<Renderer> inner) : inner_(std::move(inner)) {}
    bool render(Scene& scene, const Screen& screen) override { return inner_->render(scene, screen); }
    void invalidate() override { inner_->invalidate(); }
    bool savePng(const std::string& file) override { return inner_->savePng(file); }
    void present() override {
        ++presents;
        inner_->present();
    }
    int presents = 0;

private:
    std::unique_ptr<Renderer> inner_;
};

class QuietFrames : public ShellScene {
protected:
    void watchPresents() {
        Engine& e = app->engine();
        counting = std::make_unique<CountingRenderer>(
            makeOffscreenRenderer(e.screen().width, e.screen().height, e.services().resources, fernHollow().fonts));
        e.services().renderer = counting.get();
        e.setRenderEveryFrame(true);
    }
    void TearDown() override {
        app->engine().services().renderer = nullptr;
        ShellScene::TearDown();
    }
    std::unique_ptr<CountingRenderer> counting;
};

TEST_F(QuietFrames, HomeAtRestPresentsOnlyWhatChanges) {
    options.width = 540;
    options.height = 960;
    startHome();
    watchPresents();
    frames(30);
    EXPECT_GT(counting->presents, 0);  // the first picture

    counting->presents = 0;
    frames(600);  // ten seconds of an unchanged home screen
    EXPECT_EQ(counting->presents, 0);

    setDia(dia() + 5);  // the diamond count on the top bar changes
    frames(1);
    EXPECT_EQ(counting->presents, 1);
    frames(30);
    EXPECT_LE(counting->presents, 4) << "settled after the change";
    int settled = counting->presents;
    frames(60);
    EXPECT_EQ(counting->presents, settled);
}

// Past the tutorial the quest bar shows and the full roulette keys light the roulette
// button: both settle, so an idle player's home screen rests as a fresh one does.
TEST_F(QuietFrames, HomePastTheTutorialRestsOnceItsGlowHasPulsed) {
    options.width = 540;
    options.height = 960;
    {
        SqlitePrefs prefs(dir.str() + "/prefs.sqlite");
        prefs.setInt("TutoCheck_Fernhollow", 1);
    }
    startHome();
    ASSERT_TRUE(scene().find("/Canvas/Home/RouletteButton/Glow")->activeInHierarchy());
    ASSERT_TRUE(scene().find("/Canvas/Home/MainQuest/Root")->activeInHierarchy());
    watchPresents();
    frames(300);  // the glow's pulses as it shows
    counting->presents = 0;
    frames(600);
    EXPECT_EQ(counting->presents, 0);
}

}  // namespace
}  // namespace fh::testing
