// Sound and dark mode in the real scene: every button clicks, panels and warnings chime,
// the option panel's switches show their state, dark mode darkens the home screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "shell/shell_fixture.h"
#include "shell/sound_ctrl.h"

namespace fh::testing {
namespace {

// Tests here mark the length of the played list, act, and compare only what was added, so sounds
// from start-up and earlier presses do not matter.
class SoundSceneTest : public ShellScene {
protected:
    // Looked up on each call and not kept, so that after app->restart() it gives the device then
    // in use. The reference cast throws if that device is not a SilentAudio.
    SilentAudio& sound() { return dynamic_cast<SilentAudio&>(fh::audio()); }
    // `from` must be an earlier played.size() of the same list. With 4 sounds before a press and 6
    // after it, playedSince(4) gives the last two in the order they were played.
    std::vector<std::string> playedSince(std::size_t from) {
        return {sound().played.begin() + std::ptrdiff_t(from), sound().played.end()};
    }
    bool soundExists(const std::string& name) { return std::filesystem::exists(fh::resources().soundFile(name)); }
};

TEST_F(SoundSceneTest, EveryButtonButThePotClicksWithASoundThatShips) {
    startGame();
    int buttons = 0;
    scene().forEachObject([&](GameObject& o) {
        if (!o.getComponent<Button>()) return;
        ++buttons;
        auto* click = o.getComponent<KeyButtonListener>();
        // the tutorial's first tap lands beside the pot and taps it
        if (o.path() == "/Canvas/Home/Pot" || o.path() == "/Canvas/Home/Guide/Guide0/TapPot") {
            // These two must have no listener at all, otherwise a tap would give a click on top of
            // the rain drop.
            EXPECT_EQ(click, nullptr) << "the pot's sound is the rain drop";
            return;
        }
        // Inside the lambda a failed ASSERT leaves only this call. It keeps the next line from
        // reading a null listener, and the scan goes on with the next object.
        ASSERT_NE(click, nullptr) << o.path() << " has no click";
        EXPECT_TRUE(soundExists(click->aclip)) << o.path() << ": '" << click->aclip << "'";
    });
    // Guards against an empty pass: if the scan found no buttons, the checks above would never run
    // and the test would still succeed.
    EXPECT_GT(buttons, 20);

    // and every sound the scene names is a file of the game
    scene().forEachObject([&](GameObject& o) {
        auto* source = o.getComponent<AudioSource>();
        if (source && !source->clip.empty()) {
            EXPECT_TRUE(soundExists(source->clip)) << o.path() << ": '" << source->clip << "'";
        }
    });
    BGSoundCtrl& ctrl = *BGSoundCtrl::instance.get();
    EXPECT_EQ(ctrl.gameObject().name, "SoundCtrl");
    for (const std::string* clip : {&ctrl.clip_A, &ctrl.Raindrop, &ctrl.CoinSound, &ctrl.RandomResultSound})
        EXPECT_TRUE(soundExists(*clip)) << *clip;
}

TEST_F(SoundSceneTest, MusicPlaysButtonsClickAndPanelsAndWarningsChime) {
    startHome();
    EXPECT_EQ(sound().music, "bgm_main");
    EXPECT_TRUE(sound().musicLoops);
    std::size_t from = sound().played.size();
    run("press /Canvas/TopBar/OptionButton");
    // The order matters: the click comes as the pointer goes down, before the press is complete
    // and the panel opens with its chime.
    EXPECT_EQ(playedSince(from), (std::vector<std::string>{"button", "popup"}));
    from = sound().played.size();
    run("press /Canvas/OptionPanel/Card/Close");
    EXPECT_EQ(playedSince(from), (std::vector<std::string>{"button"}));
    from = sound().played.size();
    run("press /Canvas/BottomBar/Tab2");
    EXPECT_EQ(playedSince(from), (std::vector<std::string>{"button", "popup"})) << "the book opens";
    run("press /Canvas/CollectionPanel/Card/CloseButton");
    // Marked only after the book is closed, so the click of its close button is not taken for part
    // of the warning.
    from = sound().played.size();
    showWarning(3);
    EXPECT_EQ(playedSince(from), (std::vector<std::string>{"warning"}));
}

TEST_F(SoundSceneTest, ADrawChimesItsResult) {
    startHome();
    DataController::Instance().setPearl(90);
    run("press /Canvas/BottomBar/Tab3");
    // Marked after the draw panel has opened, which leaves out the sounds of the tab press.
    std::size_t from = sound().played.size();
    run("press /Canvas/DrawPlantsPanel/Card/PearlDraw");
    EXPECT_EQ(playedSince(from), (std::vector<std::string>{"button", "draw_result"}));
}

TEST_F(SoundSceneTest, TheOptionPanelShowsWhichSwitchIsOnAndMutedEffectsSilenceTheClicks) {
    startHome();
    const std::string card = "/Canvas/OptionPanel/Card/";
    // Reads the switches in the order music on, music off, effects on, effects off. "0101" means
    // both are muted.
    auto shown = [&] {
        std::string s;
        for (const char* b : {"MusicToggle/On", "MusicToggle/Off", "EffectToggle/On", "EffectToggle/Off"})
            s += active(card + b) ? "1" : "0";
        return s;
    };
    run("press /Canvas/TopBar/OptionButton");
    EXPECT_EQ(shown(), "1010");
    run("press " + card + "MusicToggle/On");
    EXPECT_TRUE(sound().musicMuted);
    EXPECT_EQ(shown(), "0110");
    run("press " + card + "EffectToggle/On");
    EXPECT_TRUE(sound().effectsMuted);
    EXPECT_EQ(shown(), "0101");
    std::size_t from = sound().played.size();
    run("press /Canvas/OptionPanel/Card/Close");
    // Closing the panel gave one click in the test above; with the effects muted the list must not
    // grow.
    EXPECT_TRUE(playedSince(from).empty());

    app->restart();
    run("wait 2.1");
    closeDailyPanel();
    run("press /Canvas/TopBar/OptionButton");
    EXPECT_EQ(shown(), "0101") << "both switches are kept";
    run("press " + card + "EffectToggle/Off");
    run("press " + card + "MusicToggle/Off");
    EXPECT_EQ(shown(), "1010");
    EXPECT_FALSE(sound().musicMuted);
    EXPECT_EQ(sound().music, "bgm_main");
}

TEST_F(SoundSceneTest, DarkModeTintsTheHomeSkyAndComesBackAfterARestart) {
    startHome();
    Camera& cam = *target("/HomeCamera")->getComponent<Camera>();
    Image& sky = *target("/Canvas/Home/Background")->getComponent<Image>();
    const std::string toggle = "/Canvas/OptionPanel/Card/DarkModeToggle";
    EXPECT_EQ(sky.color, (Color{1, 1, 1, 1}));
    run("press /Canvas/TopBar/OptionButton");
    // The icon shows the mode a press leads to: the moon while the screen is light, the sun once
    // it is dark.
    EXPECT_TRUE(active(toggle + "/Moon"));
    EXPECT_FALSE(active(toggle + "/Sun"));
    run("press " + toggle);
    // White adds up to 3, so a sum below 2 means the channels average less than two thirds. The
    // exact tint stays free to change.
    EXPECT_LT(sky.color.r + sky.color.g + sky.color.b, 2.f) << "a night tint";
    EXPECT_LT(cam.backgroundColor.r + cam.backgroundColor.g + cam.backgroundColor.b, 0.6f);
    EXPECT_TRUE(active(toggle + "/Sun"));
    EXPECT_FALSE(active(toggle + "/Moon"));

    app->restart();
    run("wait 2.1");
    closeDailyPanel();
    // Fetched anew because the restart builds the scene again; `sky` and `cam` belong to the one
    // before and must not be used from here on.
    Image& skyAgain = *target("/Canvas/Home/Background")->getComponent<Image>();
    EXPECT_LT(skyAgain.color.r + skyAgain.color.g + skyAgain.color.b, 2.f);
    run("press /Canvas/TopBar/OptionButton");
    run("press " + toggle);
    EXPECT_EQ(skyAgain.color, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace fh::testing
