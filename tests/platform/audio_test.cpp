// Sound on SDL's audio device through the game's mixer (the dummy driver when there is
// no device) and the sound files.
#include "platform/audio_sdl.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fh {
namespace {

const char* kSounds[] = {"raindrop", "tap", "popup", "button", "coin", "warning", "draw_result", "bgm_main"};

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
    audio->playMusic("bgm_main", true);
    EXPECT_EQ(audio->music(), "bgm_main");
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
        if (std::string(name) == "bgm_main") {
            EXPECT_GE(seconds, 30.0);
            EXPECT_LE(seconds, 40.0);
        } else {
            EXPECT_GT(seconds, 0.03) << name;
            EXPECT_LT(seconds, 1.5) << name;
        }
    }
    EXPECT_LT(total, 2'000'000u);
}


// Samples of a sound file, as 16-bit mono.
std::vector<std::int16_t> samplesOf(const std::string& name, int& rate) {
    std::string file = Resources(FH_SOURCE_RESOURCES).soundFile(name);
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) return {};
    std::vector<std::int16_t> out(len / 2);
    std::copy_n(reinterpret_cast<const std::int16_t*>(buf), out.size(), out.begin());
    SDL_FreeWAV(buf);
    rate = spec.freq;
    return out;
}

// The largest step between neighbouring samples.
int largestStep(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to, std::size_t stride = 1) {
    int top = 0;
    for (std::size_t i = from; i + stride < to; i += stride) top = std::max(top, std::abs(s[i + stride] - s[i]));
    return top;
}

// The music a player keeps on: over half a minute, never quiet for a second, and its
// end runs into its start as smoothly as any two samples inside it.
TEST(SoundFiles, TheMusicLoopsForHalfAMinuteWithoutAGapOrAClick) {
    int rate = 0;
    std::vector<std::int16_t> s = samplesOf("bgm_main", rate);
    ASSERT_EQ(rate, 22050);
    ASSERT_GE(s.size(), std::size_t(30 * rate));
    for (std::size_t from = 0; from + std::size_t(rate) <= s.size(); from += std::size_t(rate) / 2) {
        double sum = 0;
        for (std::size_t i = from; i < from + std::size_t(rate); ++i) sum += double(s[i]) * s[i];
        double rms = std::sqrt(sum / rate) / 32768;
        EXPECT_GT(rms, 0.03) << "quiet around second " << double(from) / rate;
    }
    int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, largestStep(s, 0, s.size()) / 4) << "a click where the loop starts over";
    // the slope runs on too: no kink at the seam
    int slopeIn = s[s.size() - 1] - s[s.size() - 2], slopeOut = s[1] - s[0];
    EXPECT_LE(std::abs(slopeOut - slopeIn), 200);
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* before = std::getenv(name);
        had_ = before != nullptr;
        if (had_) saved_ = before;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, saved_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

// What the mixer writes out while the music loops: SDL's disk driver, run as fast as it
// can, records the device's output; the loop's second pass follows the first with no
// silence and no jump.
TEST(AudioDevice, TheMixerLoopsTheMusicWithoutAGap) {
    namespace fs = std::filesystem;
    fs::path out = fs::temp_directory_path() / ("fernhollow-disk-audio-" + std::to_string(::getpid()) + ".raw");
    int rate = 0, channels = 0;
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
        ScopedEnv fast("SDL_DISKAUDIODELAY", "0");
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // an earlier fallback in this process set it
        SdlAudio audio(Resources(FH_SOURCE_RESOURCES));
        ASSERT_EQ(audio.driver(), "disk");
        rate = audio.deviceFormat().rate;
        channels = audio.deviceFormat().channels;
        ASSERT_GT(rate, 0);
        ASSERT_GT(channels, 0);
        std::error_code ec;
        audio.playMusic("bgm_main", true);
        // silence was written before the music began; 35 s more holds a seam
        std::uintmax_t want = fs::file_size(out, ec) + std::uintmax_t(35) * std::uintmax_t(rate) * std::uintmax_t(channels) * 2;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (fs::file_size(out, ec) < want && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(out, std::ios::binary);
    std::vector<std::int16_t> s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::error_code ec;
    fs::remove(out, ec);
    // the bytes as samples
    std::vector<char> bytes(s.begin(), s.end());
    s.assign(bytes.size() / 2, 0);
    std::copy_n(bytes.data(), s.size() * 2, reinterpret_cast<char*>(s.data()));

    std::size_t frameCount = s.size() / std::size_t(channels);
    std::size_t start = 0;
    while (start < frameCount && s[start * std::size_t(channels)] == 0) ++start;
    int fileRate = 0;
    std::size_t fileSamples = samplesOf("bgm_main", fileRate).size();
    ASSERT_GT(fileRate, 0);
    std::size_t loopFrames = fileSamples * std::size_t(rate) / std::size_t(fileRate);
    ASSERT_GT(frameCount, start + loopFrames + std::size_t(rate)) << "the device wrote too little";
    // no run of silence from the first note through a second past the seam
    std::size_t zeros = 0, longest = 0;
    for (std::size_t f = start; f < start + loopFrames + std::size_t(rate); ++f) {
        zeros = s[f * std::size_t(channels)] == 0 ? zeros + 1 : 0;
        longest = std::max(longest, zeros);
    }
    EXPECT_LT(longest, std::size_t(rate) / 1000) << "a gap in the music";
    std::size_t seam = (start + loopFrames) * std::size_t(channels);
    std::size_t stride = std::size_t(channels);
    int atSeam = largestStep(s, seam - 8 * stride, seam + 8 * stride, stride);
    int inside = largestStep(s, start * stride, seam - 8 * stride, stride);
    EXPECT_LE(atSeam, inside / 4) << "a click where the loop starts over";
}

}  // namespace
}  // namespace fh
