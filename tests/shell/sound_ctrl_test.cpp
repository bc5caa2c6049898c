// Music and effects: the option panel's two on/off pairs, their saved flags, the effects
// the game plays, and the click of a button as the pointer goes down.
#include "shell/sound_ctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/shell_fixture.h"

namespace fh::testing {
namespace {

// A sound device that counts how often the music was started from its beginning.
class CountingAudio : public SilentAudio {
public:
    // Counts the start, then hands over to SilentAudio, which records the name and the loop flag
    // that the tests read from sound.music and sound.musicLoops.
    void playMusic(const std::string& s, bool loop) override {
        ++musicStarts;
        SilentAudio::playMusic(s, loop);
    }
    // Counts starts on this device only: open() puts a new device in place, so after a reopen()
    // the count begins at 0 again.
    int musicStarts = 0;
};

// The On and Off buttons of a pair lie on the same spot, so a press reaches the right one only
// while its twin is hidden. Pressing an On button calls the mute method: the button shows the
// present state and the press leaves it. Effects go through a source on a child object, apart from
// the music's channel. Close carries a label over its middle, which the pointer test needs.
constexpr const char* kSoundScene = R"({"objects": [
  {"name": "SoundCtrl", "components": [
     {"type": "AudioSource", "channel": "Music"},
     {"type": "BGSoundCtrl", "clip_A": "bgm_main", "Raindrop": "raindrop", "CoinSound": "coin",
      "RandomResultSound": "draw_result", "EFaudioSource": "./Effects",
      "soundOnBtn": "/Canvas/Option/MusicOn", "soundOffBtn": "/Canvas/Option/MusicOff",
      "EFsoundOnBtn": "/Canvas/Option/EffectsOn", "EFsoundOffBtn": "/Canvas/Option/EffectsOff"}],
   "children": [{"name": "Effects", "components": [{"type": "AudioSource", "channel": "Effects"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Option", "children": [
      {"name": "MusicOn", "pos": [-300, 0], "size": [150, 150], "components": [{"type": "Image"},
         {"type": "Button", "onClick": [{"target": "/SoundCtrl", "call": "BGSoundCtrl.Sound_MuteOn"}]},
         {"type": "KeyButtonListener", "aclip": "button"}]},
      {"name": "MusicOff", "pos": [-300, 0], "size": [150, 150], "components": [{"type": "Image"},
         {"type": "Button", "onClick": [{"target": "/SoundCtrl", "call": "BGSoundCtrl.Sound_MuteOff"}]},
         {"type": "KeyButtonListener", "aclip": "button"}]},
      {"name": "EffectsOn", "pos": [300, 0], "size": [150, 150], "components": [{"type": "Image"},
         {"type": "Button", "onClick": [{"target": "/SoundCtrl", "call": "BGSoundCtrl.EFSound_MuteOn"}]},
         {"type": "KeyButtonListener", "aclip": "button"}]},
      {"name": "EffectsOff", "pos": [300, 0], "size": [150, 150], "components": [{"type": "Image"},
         {"type": "Button", "onClick": [{"target": "/SoundCtrl", "call": "BGSoundCtrl.EFSound_MuteOff"}]},
         {"type": "KeyButtonListener", "aclip": "button"}]}]},
    {"name": "Close", "pos": [0, -500], "size": [150, 150], "components": [{"type": "Image"},
       {"type": "KeyButtonListener", "aclip": "button"}],
     "children": [{"name": "Label", "size": [120, 120], "components": [{"type": "Image", "color": "#ffffff80"}]}]}]}
]})";

class SoundCtrlTest : public ShellScene {
protected:
    // Opens the game on a fresh sound device and loads the sound scene.
    void open() {
        // Skipped when reopen() comes here, because the restarted app has to be kept along with
        // the flags it saved.
        if (!app) startGame();
        // The device is replaced before the scene loads, so the controller's first calls land on
        // it. After a reopen() any muting seen here must therefore come from the saved flags and
        // not from the old device.
        sound = CountingAudio();
        app->engine().services().audio = &sound;
        app->engine().loadSceneText("Sound", kSoundScene);
        frames(1);
        // Taken again on every open, so that a test going on after reopen() calls the controller
        // of the newly loaded scene.
        ctrl = BGSoundCtrl::instance.get();
        ASSERT_NE(ctrl, nullptr);
    }
    // Closes the game as a player would and opens it again.
    void reopen() {
        app->restart();
        open();
    }
    // Which of the four option buttons show, in the order on/off music, on/off effects.
    std::string shownButtons() {
        // Gives one digit per button. "1010" means both sounds are on, and "0110" means the music
        // is muted while the effects are on. activeSelf() reads the button's own switch, whatever
        // its parents do.
        std::string shown;
        for (const char* b : {"MusicOn", "MusicOff", "EffectsOn", "EffectsOff"})
            shown += scene().find(std::string("/Canvas/Option/") + b)->activeSelf() ? "1" : "0";
        return shown;
    }
    // Goes through the scripted pointer, so the onClick entries of the scene are tested along with
    // the controller.
    void press(const std::string& button) { run("press /Canvas/Option/" + button); }

    CountingAudio sound;
    BGSoundCtrl* ctrl = nullptr;
};

TEST_F(SoundCtrlTest, FreshInstallPlaysTheMusicLoopWithEffectsOn) {
    open();
    EXPECT_EQ(sound.music, "bgm_main");
    EXPECT_TRUE(sound.musicLoops);
    EXPECT_EQ(sound.musicStarts, 1);
    EXPECT_FALSE(sound.musicMuted);
    EXPECT_FALSE(sound.effectsMuted);
    EXPECT_EQ(shownButtons(), "1010");
    // The defaults are not written to the store: the key appears only once the player uses the
    // switch.
    EXPECT_FALSE(store().hasKey("soundMuteCheckFernhollow"));
}

TEST_F(SoundCtrlTest, MutedMusicStaysMutedAcrossARestartAndIsNotStarted) {
    open();
    press("MusicOn");
    // The saved flag means muted, so 1 is silence and 0 is sound.
    EXPECT_EQ(store().getInt("soundMuteCheckFernhollow"), 1);
    EXPECT_TRUE(sound.musicMuted);
    EXPECT_EQ(sound.music, "bgm_main") << "muting does not stop or rewind the music";
    EXPECT_EQ(shownButtons(), "0110");

    reopen();
    EXPECT_TRUE(sound.musicMuted);
    // Stricter than checking the mute: with the flag saved, the new device gets no playMusic call
    // at all.
    EXPECT_EQ(sound.musicStarts, 0);
    EXPECT_FALSE(sound.effectsMuted);
    EXPECT_EQ(shownButtons(), "0110");

    press("MusicOff");
    EXPECT_EQ(store().getInt("soundMuteCheckFernhollow"), 0);
    EXPECT_FALSE(sound.musicMuted);
    // The device made by reopen() had no start so far, so unmuting has to start the music itself
    // and takes the count from 0 to 1.
    EXPECT_EQ(sound.musicStarts, 1);
    EXPECT_EQ(sound.music, "bgm_main");
    EXPECT_EQ(shownButtons(), "1010");
    reopen();
    EXPECT_FALSE(sound.musicMuted);
    EXPECT_EQ(sound.musicStarts, 1);
}

TEST_F(SoundCtrlTest, MutedEffectsStayMutedAcrossARestartAndSilenceEveryEffect) {
    open();
    press("EffectsOn");
    EXPECT_EQ(store().getInt("soundEffectCheckFernhollow"), 1);
    EXPECT_EQ(shownButtons(), "1001");
    reopen();
    EXPECT_TRUE(sound.effectsMuted);
    EXPECT_FALSE(sound.musicMuted);
    EXPECT_EQ(sound.musicStarts, 1) << "the music is not touched by the effects switch";
    EXPECT_EQ(shownButtons(), "1001");

    ctrl->CoinSound_On();
    ctrl->RainDrop_On();
    ctrl->RandomResultSound_On();
    // The click of a plain button is an effect too, so it must be as silent as the three direct
    // calls above.
    run("press /Canvas/Close");
    EXPECT_TRUE(sound.played.empty());

    press("EffectsOff");
    EXPECT_EQ(store().getInt("soundEffectCheckFernhollow"), 0);
    // Emptied so that the comparison below sees the three direct calls alone, whatever the press
    // on the switch left behind.
    sound.played.clear();
    ctrl->CoinSound_On();
    ctrl->RainDrop_On();
    ctrl->RandomResultSound_On();
    EXPECT_EQ(sound.played, (std::vector<std::string>{"coin", "raindrop", "draw_result"}));
}

TEST_F(SoundCtrlTest, UnmutingEffectsStartsTheMusicOverWhenItIsOn) {
    open();
    ctrl->EFSound_MuteOn();
    EXPECT_EQ(sound.musicStarts, 1);
    ctrl->EFSound_MuteOff();
    // The first start came from open(). Muting the effects added none, and unmuting them called
    // playMusic again, which makes 2.
    EXPECT_EQ(sound.musicStarts, 2);
    EXPECT_EQ(sound.music, "bgm_main");

    // The music is muted first this time, so the same two effect calls must leave the count at 2.
    ctrl->Sound_MuteOn();
    ctrl->EFSound_MuteOn();
    ctrl->EFSound_MuteOff();
    EXPECT_EQ(sound.musicStarts, 2) << "muted music is not started by the effects switch";
    EXPECT_TRUE(sound.musicMuted);
    EXPECT_EQ(shownButtons(), "0110");
}

TEST_F(SoundCtrlTest, ButtonsClickAsThePointerGoesDownNotOnRelease) {
    open();
    GameObject* close = scene().find("/Canvas/Close");
    // The middle of Close is covered by its 120 by 120 label, so the press hits the child and has
    // to find the listener on the parent.
    Vec2 at = app->engine().ui().screenRect(*close).center();
    app->engine().input().pointerPress(at);  // on the label: the listener sits on its parent
    frames(1);
    EXPECT_EQ(sound.played, (std::vector<std::string>{"button"}));
    // Holding the pointer down for some frames must not repeat the click.
    frames(3);
    app->engine().input().pointerRelease(at);
    frames(1);
    EXPECT_EQ(sound.played.size(), 1u);

    // a drag that starts on the button clicks all the same, once
    app->engine().input().pointerPress(at);
    frames(1);
    app->engine().input().pointerMove(at + Vec2{200, 0});
    frames(1);
    app->engine().input().pointerRelease(at + Vec2{200, 0});
    frames(1);
    // The count goes from 1 to 2: the second press adds one click, and neither the move nor the
    // release adds another.
    EXPECT_EQ(sound.played.size(), 2u);
}

TEST_F(SoundCtrlTest, WithoutASoundControllerButtonsStaySilent) {
    startGame();
    // open() is not used here because its scene brings a BGSoundCtrl, and the listener has to cope
    // without one.
    app->engine().services().audio = &sound;
    app->engine().loadSceneText("NoSound", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "B", "size": [200, 200], "components": [{"type": "Image"},
        {"type": "KeyButtonListener", "aclip": "button"}]}]}]})");
    frames(1);
    run("press /Canvas/B");
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(SoundCtrlTest, MusicCanBeStoppedAndAPopupChimesWhenItOpens) {
    open();
    ctrl->BGSound_Off();
    EXPECT_EQ(sound.music, "");
    app->engine().loadSceneText("Popup", R"({"objects": [
      {"name": "Popup", "active": false, "components": [
        {"type": "AudioSource", "channel": "Effects", "clip": "popup", "playOnActivate": true}]}]})");
    frames(1);
    EXPECT_TRUE(sound.played.empty());
    GameObject* popup = scene().find("/Popup");
    // No frame runs between these calls, so the chime has to come from setActive() itself. Two
    // activations give two chimes, and the deactivation between them gives none.
    popup->setActive(true);
    popup->setActive(false);
    popup->setActive(true);
    EXPECT_EQ(sound.played, (std::vector<std::string>{"popup", "popup"}));
    // Set on the device directly, as the popup scene has no controller. The third activation then
    // leaves the count at 2.
    sound.effectsMuted = true;
    popup->setActive(false);
    popup->setActive(true);
    EXPECT_EQ(sound.played.size(), 2u);
}

}  // namespace
}  // namespace fh::testing
