// The game's mixer, fed buffers directly: voices summed and clipped, the oldest one-shot
// giving way, music streamed from a small WAV written here and looped without a seam,
// mutes, and files that do not load.
#include "platform/sound_mixer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/audio_sdl.h"
#include "support/temp_folder.h"

namespace fh {
namespace {

using testing::TempFolder;

// WAV numbers are stored low byte first, so 0x1234 is written as 0x34, 0x12. Splitting by hand
// gives that order on any machine.
void put16(std::ofstream& f, std::uint16_t v) {
    char b[2] = {char(v & 0xff), char(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, std::uint16_t(v & 0xffff));
    put16(f, std::uint16_t(v >> 16));
}

// A 16-bit PCM WAV of `samples` (mono); `claimed` overrides the data size in its header.
void writeWav(const std::string& file, const std::vector<std::int16_t>& samples, int rate, std::uint16_t tag = 1,
              std::uint32_t claimed = 0) {
    std::ofstream f(file, std::ios::binary);
    auto bytes = std::uint32_t(samples.size() * 2);
    // Zero means "use the true size", so this helper can't write a header that claims zero bytes
    // for a file with samples.
    if (!claimed) claimed = bytes;
    f.write("RIFF", 4);
    put32(f, 36 + claimed);
    f.write("WAVE", 4);
    f.write("LIST", 4);  // a chunk the reader has to step over
    // The size is odd on purpose. Chunks are padded to an even length, so four bytes follow a size
    // of 3, and a reader that skips only three loses its place before "fmt ".
    put32(f, 3);
    f.write("abc\0", 4);
    f.write("fmt ", 4);
    put32(f, 16);
    // Tag 1 is plain PCM. The loading test passes 2, for ADPCM, to get a file whose format doesn't
    // match its contents.
    put16(f, tag);
    put16(f, 1);
    put32(f, std::uint32_t(rate));
    // Bytes per second, then below it bytes per frame and bits per sample: one channel of two
    // bytes.
    put32(f, std::uint32_t(rate * 2));
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, claimed);
    // Writes the samples there really are, whatever the header claims; that is how the test of a
    // file cut short gets its file.
    f.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(bytes));
}

// Whole cycles of a tone, so the file's end runs smoothly into its start.
std::vector<std::int16_t> tone(std::size_t n, int cycles, double amplitude = 8000) {
    std::vector<std::int16_t> s(n);
    // Dividing by n and not by n - 1 puts the sample after the last one at the phase of the first,
    // so going round the loop is a step like any other.
    for (std::size_t i = 0; i < n; ++i)
        s[i] = std::int16_t(std::lround(amplitude * std::sin(2 * std::numbers::pi * cycles * double(i) / double(n))));
    return s;
}

// The length counts samples and not frames: 200 samples are 100 frames in stereo.
Sound constant(std::int16_t value, std::size_t samples) { return Sound{std::vector<std::int16_t>(samples, value)}; }

std::vector<std::int16_t> render(SoundMixer& m, int frames) {
    // Filled with a value other than zero, so a mixer that leaves part of the buffer unwritten
    // can't pass for one that writes silence.
    std::vector<std::int16_t> out(std::size_t(frames * m.format().channels), 1234);
    m.render(out.data(), frames);
    return out;
}

class SoundMixerTest : public ::testing::Test {
protected:
    // Each SDL_InitSubSystem needs its own SDL_QuitSubSystem, since SDL counts them; TearDown has
    // the matching call.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
    TempFolder dir;
};

// Quiet sums pass exactly as they are; loud ones are limited below the ceiling, keep
// their sign, and cancelling ones still cancel.
TEST_F(SoundMixerTest, OverlappingVoicesSumAndLoudSumsStayBelowTheCeiling) {
    const int ceiling = int(SoundMixer::kCeiling * 32767) + 1;
    struct Case {
        std::int16_t a, b;
        int least, most;  // of the sum's 100 samples
    };
    const Case cases[] = {{1000, 2000, 3000, 3000},
                          {20000, 20000, 20000, ceiling},
                          {-20000, -20000, -ceiling, -20000},
                          {30000, -30000, 0, 0}};
    for (const Case& c : cases) {
        SoundMixer m(MixFormat{44100, 2});
        Sound a = constant(c.a, 200), b = constant(c.b, 100);
        m.play(a);
        m.play(b);
        std::vector<std::int16_t> out = render(m, 100);
        for (std::size_t i = 0; i < 100; ++i) {
            ASSERT_GE(out[i], c.least) << c.a << "+" << c.b << " at " << i;
            ASSERT_LE(out[i], c.most) << c.a << "+" << c.b << " at " << i;
        }
        for (std::size_t i = 100; i < 200; ++i) ASSERT_NE(out[i], 0) << "the longer one goes on at " << i;
        EXPECT_EQ(m.voicesPlaying(), 0);
        out = render(m, 10);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; })) << "silence once both ended";
    }
}

// Six loud tones at once: never a clipped sample, the gain comes down within a few
// milliseconds without a step from one sample to the next, and once they end a quiet
// sound comes back to its full level over a fraction of a second, not at once.
TEST_F(SoundMixerTest, TheLimiterTurnsLoudSumsDownSmoothlyAndRecovers) {
    const int rate = 44100;
    SoundMixer m(MixFormat{rate, 1});
    std::vector<Sound> loud;
    for (int i = 0; i < SoundMixer::kVoices; ++i) loud.push_back(Sound{tone(std::size_t(rate / 2), 220 + 20 * i, 16000)});
    for (const Sound& s : loud) m.play(s);
    std::vector<std::int16_t> out = render(m, rate / 2);
    const int ceiling = int(SoundMixer::kCeiling * 32767) + 1;
    int peak = 0, largestStep = 0, largestSumStep = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        int sum = 0, before = 0;
        for (const Sound& s : loud) {
            sum += s.samples[i];
            before += s.samples[i - 1];
        }
        largestSumStep = std::max(largestSumStep, std::abs(sum - before));
        peak = std::max(peak, std::abs(int(out[i])));
        largestStep = std::max(largestStep, std::abs(int(out[i]) - int(out[i - 1])));
    }
    EXPECT_LE(peak, ceiling);
    EXPECT_GT(peak, 20000) << "loud stays loud";
    // turning down adds no step of its own: no sample moves further than the sum itself does
    EXPECT_LE(largestStep, largestSumStep);
    Sound quiet = constant(10000, std::size_t(rate));
    m.play(quiet);
    std::vector<std::int16_t> after = render(m, rate);
    EXPECT_LT(after[0], 10000) << "the gain has not jumped back";
    EXPECT_LT(after[std::size_t(rate) / 20], 9000) << "nor a twentieth of a second later";
    EXPECT_NEAR(after[std::size_t(rate) - 1], 10000, 60) << "a second later it is whole again";
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end())) << "and rose steadily";
}

// The game's loudest moment from its own files: fifteen coins of one reward flight
// landing within half a second, over the music and a tap every tenth of a second,
// peaks below -1 dBFS.
TEST_F(SoundMixerTest, FifteenCoinsOverMusicAndTapsPeakBelowMinusOneDecibel) {
    const std::string sounds = std::string(FH_SOURCE_RESOURCES) + "/sounds/";
    const MixFormat format{44100, 2};
    std::optional<Sound> coin = loadSound(sounds + "coin.wav", format), tap = loadSound(sounds + "raindrop.wav", format);
    ASSERT_TRUE(coin && tap);
    SoundMixer m(format);
    m.playMusic(MusicStream::open(sounds + "bgm_main.wav", format, true));
    ASSERT_TRUE(m.musicPlaying());
    // the landings as the flight draws them: uniform in 0.6 to 1.1 s
    std::vector<int> landings;
    std::uint32_t seed = 7;
    for (int i = 0; i < 15; ++i) {
        seed = seed * 1664525u + 1013904223u;
        landings.push_back(int((0.6 + 0.5 * double(seed >> 8) / double(1u << 24)) * format.rate));
    }
    const int step = format.rate / 100;  // 10 ms
    int peak = 0;
    for (int at = 0; at < 2 * format.rate; at += step) {
        for (int landing : landings)
            if (landing >= at && landing < at + step) m.play(*coin);
        if (at % (format.rate / 10) < step) m.play(*tap);
        std::vector<std::int16_t> out = render(m, step);
        for (std::int16_t v : out) peak = std::max(peak, std::abs(int(v)));
    }
    const double dbfs = 20 * std::log10(double(peak) / 32768);
    EXPECT_LT(dbfs, -1.0) << "peak " << peak;
    std::cout << "the loudest moment peaks at " << dbfs << " dBFS\n";
    EXPECT_GT(dbfs, -6.0) << "and still loud";
}

TEST_F(SoundMixerTest, TheSeventhOneShotReplacesTheOldest) {
    SoundMixer m(MixFormat{22050, 1});
    std::vector<Sound> sounds;
    // Each sound is a different power of two, so the sum tells which voices are playing: the first
    // six give 1 + 2 + 4 + 8 + 16 + 32 = 63.
    for (int i = 0; i < 8; ++i) sounds.push_back(constant(std::int16_t(1 << i), 1000));
    for (int i = 0; i < 6; ++i) m.play(sounds[std::size_t(i)]);
    EXPECT_EQ(render(m, 1)[0], 63);
    m.play(sounds[6]);  // gives way: 1
    EXPECT_EQ(m.voicesPlaying(), SoundMixer::kVoices);
    EXPECT_EQ(render(m, 1)[0], 63 - 1 + 64);
    m.play(sounds[7]);  // gives way: 2
    // By now the four old voices have played two frames and have 998 left, sounds[6] has 999 and
    // sounds[7] all 1000. The last of these 999 frames therefore holds only the two newest.
    std::vector<std::int16_t> out = render(m, 999);
    EXPECT_EQ(out[0], 63 - 1 - 2 + 64 + 128);
    // the replaced voices start from their own beginnings: the two newest outlast the rest
    EXPECT_EQ(out[998], 64 + 128);
}

TEST_F(SoundMixerTest, MusicLoopsSampleForSampleAtTheFilesRate) {
    // an odd length, so the loop point falls inside a block read from the file
    std::vector<std::int16_t> src = tone(5001, 7);
    writeWav(dir.file("m.wav"), src, 22050);
    // Same rate and channel count as the file, so nothing is resampled and the samples can be
    // compared exactly.
    SoundMixer m(MixFormat{22050, 1});
    auto track = MusicStream::open(dir.file("m.wav"), m.format(), true);
    ASSERT_TRUE(track);
    m.playMusic(std::move(track));
    std::vector<std::int16_t> out;
    while (out.size() < 3 * src.size() + 100) {
        // 333 doesn't divide 5001, so the track starts over in the middle of a render: the first
        // time 6 frames in, since 15 * 333 = 4995.
        std::vector<std::int16_t> part = render(m, 333);
        out.insert(out.end(), part.begin(), part.end());
    }
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], src[i % src.size()]) << "frame " << i;
    EXPECT_TRUE(m.musicPlaying());
}

TEST_F(SoundMixerTest, MusicLoopsWithoutAGapOrAClickAtTheDevicesOwnRate) {
    std::vector<std::int16_t> src = tone(4410, 20);
    writeWav(dir.file("m.wav"), src, 22050);
    SoundMixer m(MixFormat{48000, 2});
    m.playMusic(MusicStream::open(dir.file("m.wav"), m.format(), true));
    // 4410 * 48000 / 22050 = 9600 frames for one pass. Three passes take the render over the seam
    // twice.
    const auto loopFrames = std::size_t(std::llround(double(src.size()) * 48000 / 22050));
    std::vector<std::int16_t> out = render(m, int(3 * loopFrames));
    // the tone's own steepest step, at the device's rate, with a little room for the
    // resampler; its first frames rise out of silence
    double steepest = 8000 * 2 * std::numbers::pi * 20 / double(src.size()) * 22050 / 48000;
    int step = 0;
    std::size_t zeros = 0, longestQuiet = 0;
    for (std::size_t f = 4; f < out.size() / 2; ++f) {
        ASSERT_EQ(out[2 * f], out[2 * f + 1]) << "mono plays alike on both sides";
        // The samples are interleaved, so two places back is the same side one frame earlier.
        step = std::max(step, std::abs(out[2 * f] - out[2 * f - 2]));
        zeros = out[2 * f] == 0 ? zeros + 1 : 0;
        longestQuiet = std::max(longestQuiet, zeros);
    }
    // The steepest step works out at about 105, which puts the limit near 115. A jump at the seam
    // would stand out above it.
    EXPECT_LE(step, steepest * 1.1) << "a click where the loop starts over";
    // The tone moves by about 100 per frame where it crosses zero, so only a frame or two can
    // round to 0 there. A longer run means missing music.
    EXPECT_LE(longestQuiet, 2u) << "a gap in the music";
}

TEST_F(SoundMixerTest, MusicThatDoesNotLoopEndsInSilence) {
    std::vector<std::int16_t> src = tone(3000, 3);
    writeWav(dir.file("m.wav"), src, 22050);
    SoundMixer m(MixFormat{22050, 1});
    m.playMusic(MusicStream::open(dir.file("m.wav"), m.format(), false));
    // A thousand frames more than the file holds, to see what follows its end.
    std::vector<std::int16_t> out = render(m, 4000);
    EXPECT_TRUE(std::equal(src.begin(), src.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 3000, out.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_FALSE(m.musicPlaying());
}

TEST_F(SoundMixerTest, MutesSilenceOneSourceAndLetItRunOn) {
    std::vector<std::int16_t> src(4000);
    // Every sample equals its own index, so the output shows directly how far the music has got.
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = std::int16_t(i);
    writeWav(dir.file("m.wav"), src, 22050);
    SoundMixer m(MixFormat{22050, 1});
    m.playMusic(MusicStream::open(dir.file("m.wav"), m.format(), true));
    Sound effect = constant(-5, 1000);
    m.play(effect);
    EXPECT_EQ(render(m, 1)[0], 0 - 5);
    m.setMusicMuted(true);
    // These ten frames are 1 to 10 of the music. Only the effect is heard, but the music's
    // position moves on, so the next frame is 11.
    EXPECT_EQ(render(m, 10)[9], -5);
    m.setMusicMuted(false);
    m.setEffectsMuted(true);
    EXPECT_EQ(render(m, 1)[0], 11) << "the muted music ran on";
    EXPECT_EQ(m.voicesPlaying(), 1) << "a muted one-shot runs on unheard";
    m.setEffectsMuted(false);
    // Frame 12 of the music plus the effect, which had kept its voice while muted.
    EXPECT_EQ(render(m, 1)[0], 12 - 5);
}

TEST_F(SoundMixerTest, FilesThatDoNotLoadStaySilent) {
    const std::string missing = dir.file("missing.wav"), garbage = dir.file("garbage.wav"), adpcm = dir.file("adpcm.wav"),
                      empty = dir.file("empty.wav");
    std::ofstream(garbage) << "not a sound at all";
    writeWav(adpcm, tone(100, 1), 22050, 2);
    writeWav(empty, {}, 22050);
    MixFormat format{44100, 2};
    for (const std::string& file : {missing, garbage, adpcm}) {
        std::string why;
        EXPECT_FALSE(MusicStream::open(file, format, true, &why)) << file;
        EXPECT_FALSE(why.empty()) << file;
        // Cleared so that the next check sees loadSound's own message and not the one left by
        // open.
        why.clear();
        EXPECT_FALSE(loadSound(file, format, &why)) << file;
        EXPECT_FALSE(why.empty()) << file;
    }
    // a track with nothing in it ends at once, looping or not, rather than spinning
    SoundMixer m(format);
    m.playMusic(MusicStream::open(empty, format, true));
    std::vector<std::int16_t> out = render(m, 500);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_FALSE(m.musicPlaying());
}

TEST_F(SoundMixerTest, AFileCutShortLoopsOverWhatItHolds) {
    std::vector<std::int16_t> src = tone(1000, 2);
    // The header claims 100000 bytes, while the file holds 2000.
    writeWav(dir.file("cut.wav"), src, 22050, 1, 100000);
    SoundMixer m(MixFormat{22050, 1});
    m.playMusic(MusicStream::open(dir.file("cut.wav"), m.format(), true));
    std::vector<std::int16_t> out = render(m, 2500);
    // The loop goes by the 1000 samples that are there: neither silence nor noise is put in for
    // the missing ones.
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], src[i % src.size()]) << "frame " << i;
}

// The game's sound on its device: a broken file is told once and plays nothing.
TEST(AudioDevice, ABrokenSoundFileIsToldOnceAndStaysSilent) {
    TempFolder root;
    std::filesystem::create_directory(root.path() / "sounds");
    // The file breaks off right after the "fmt " tag, before any format data.
    std::ofstream(root.file("sounds/broken.wav")) << "RIFF????WAVEfmt ";
    SdlAudio audio{Resources(root.path().string())};
    // Needs an output device that SDL can open. Checked before the capture starts, so that a
    // failure here doesn't leave stderr captured.
    ASSERT_TRUE(audio.deviceOpen());
    ::testing::internal::CaptureStderr();
    // Asks three times for the effect and for the music, so a message repeated per attempt would
    // be counted three times.
    for (int i = 0; i < 3; ++i) {
        audio.playEffect("broken");
        audio.playMusic("broken", true);
    }
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(audio.effectsStarted(), 0);
    EXPECT_FALSE(audio.musicPlaying());
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    // Effects and music each report the file once under their own word, though both name the same
    // sound.
    EXPECT_EQ(count("sound 'broken'"), 1u) << log;
    EXPECT_EQ(count("music 'broken'"), 1u) << log;
}

}  // namespace
}  // namespace fh
