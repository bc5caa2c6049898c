// Sound over SDL2_mixer (the dummy driver when there is no device) and the sound files.
#include "platform/audio_sdl.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fh {
namespace {

const char* kSounds[] = {"raindrop", "tap", "popup", "button", "coin", "warning", "bgm_home"};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = std::make_unique<SdlAudio>(Resources(FH_SOURCE_RESOURCES));
        ASSERT_TRUE(audio->deviceOpen());
    }
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(AudioTest, EffectsStartAndShareAFewChannels) {
    audio->playEffect("raindrop");
    EXPECT_EQ(audio->effectsStarted(), 1);
    EXPECT_GE(audio->effectsPlaying(), 1);
    for (int i = 0; i < 10; ++i) audio->playEffect(i % 2 ? "tap" : "coin");
    EXPECT_EQ(audio->effectsStarted(), 11);  // the oldest one-shots gave way
    EXPECT_LE(audio->effectsPlaying(), SdlAudio::kEffectChannels);
}

TEST_F(AudioTest, MissingSoundIsSkipped) {
    audio->playEffect("no_such_sound");
    audio->playEffect("no_such_sound");
    EXPECT_EQ(audio->effectsStarted(), 0);
    audio->playMusic("no_such_music", true);
    EXPECT_FALSE(audio->musicPlaying());
    audio->playEffect("tap");
    EXPECT_EQ(audio->effectsStarted(), 1);
}

TEST_F(AudioTest, MutedEffectsDoNotStart) {
    audio->setEffectsMuted(true);
    EXPECT_TRUE(audio->effectsMuted());
    audio->playEffect("button");
    EXPECT_EQ(audio->effectsStarted(), 0);
    audio->setEffectsMuted(false);
    audio->playEffect("button");
    EXPECT_EQ(audio->effectsStarted(), 1);
}

TEST_F(AudioTest, MusicPlaysMutesAndStopsWithoutTouchingEffects) {
    audio->playMusic("bgm_home", true);
    EXPECT_EQ(audio->music(), "bgm_home");
    EXPECT_TRUE(audio->musicPlaying());
    audio->setMusicMuted(true);
    EXPECT_TRUE(audio->musicPlaying());  // silent, still running
    for (int i = 0; i < 2 * SdlAudio::kEffectChannels; ++i) audio->playEffect("tap");
    EXPECT_TRUE(audio->musicPlaying());  // effects never take the music channel
    audio->setMusicMuted(false);
    audio->stopMusic();
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_EQ(audio->music(), "");
}

TEST(AudioDevice, UnknownDriverFallsBackToTheDummyOne) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        SdlAudio audio(Resources(FH_SOURCE_RESOURCES));
        EXPECT_TRUE(audio.deviceOpen());
        EXPECT_EQ(audio.driver(), "dummy");
        audio.playEffect("popup");
        EXPECT_EQ(audio.effectsStarted(), 1);
    }
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// The synthesised sounds: every name the game plays exists as 22050 Hz mono 16-bit.
TEST(SoundFiles, EachSoundIsShortMono16BitAndTheMusicLoopsForSeconds) {
    namespace fs = std::filesystem;
    std::uintmax_t total = 0;
    for (const char* name : kSounds) {
        std::string file = Resources(FH_SOURCE_RESOURCES).soundFile(name);
        ASSERT_TRUE(fs::exists(file)) << file;
        total += fs::file_size(file);
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV(file.c_str(), &spec, &buf, &len), nullptr) << file << ": " << SDL_GetError();
        SDL_FreeWAV(buf);
        EXPECT_EQ(spec.freq, 22050) << name;
        EXPECT_EQ(spec.channels, 1) << name;
        EXPECT_EQ(spec.format, AUDIO_S16LSB) << name;
        double seconds = double(len) / (2.0 * spec.freq);
        if (std::string(name) == "bgm_home") {
            EXPECT_GE(seconds, 8.0);
            EXPECT_LE(seconds, 16.0);
        } else {
            EXPECT_GT(seconds, 0.03) << name;
            EXPECT_LT(seconds, 1.5) << name;
        }
    }
    EXPECT_LT(total, 1'500'000u);
}

}  // namespace
}  // namespace fh
