// The real binary: pearls flying to their counter, the sound switches kept over a
// restart, dark mode on the home screen, and what the sound device really writes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_place.h"
#include "support/binary_run.h"

namespace fh::testing {
namespace {

// The pixels of a screenshot.
class Shot {
public:
    explicit Shot(const std::string& png) {
        if (SDL_Surface* loaded = IMG_Load(png.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

    // How many pixels in [x0, x1) x [y0, y1) pass `test(r, g, b)`.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p = static_cast<const std::uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x];
                n += test(int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)) ? 1 : 0;
            }
        return n;
    }
    // The mean of r + g + b over the rectangle.
    double brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        count(x0, y0, x1, y1, [&](int r, int g, int b) {
            sum += r + g + b;
            return true;
        });
        return sum / double((x1 - x0) * (y1 - y0));
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// A pearl's pink: red above green, blue above green too (the sky is blue over red, a
// cloud grey, the sun yellow with little blue).
bool pearlPink(int r, int g, int b) { return r > 190 && r - g > 30 && b - g > 8; }

// Every basic plant owned and a plant one tap from done: the next tap is a duplicate.
std::string aDuplicateIsNext() {
    std::string s;
    const std::pair<const char*, int> kinds[] = {{"Flower", 20}, {"Leaf", 20}, {"Cactus", 10}};
    for (auto [kind, count] : kinds) {
        for (int i = 0; i < count; ++i) s += "set pref " + std::string(kind) + "_" + std::to_string(i) + "Fernhollow_isPurchased int 1\n";
        s += "set pref " + std::string(kind) + "Current_Fernhollow int " + std::to_string(count) + "\n";
    }
    return s + "set pref GrowCurrent_Fernhollow int 1\nset pref GrowMax_Fernhollow int 2\nrestart\n";
}

TEST(SoundAndFlightsBinary, AfterADuplicateAScreenshotMidFlightShowsPearlsOnTheirWayToTheCounter) {
    TempDir dir;
    const std::string before = dir.str() + "/before.png", mid = dir.str() + "/mid.png";
    BinaryRun r = runScript(dir, aDuplicateIsNext() + "wait 3\n" + kClaimAndCloseDaily + "wait 2\nscreenshot " + before +
                                     "\npress /Canvas/Home/Pot\nwait 0.8\nscreenshot " + mid +
                                     "\nprint pref PearlCount_Fernhollow\n"
                                     "print text /Canvas/RewardFlights/ValueRoot/ValueText/Text\n",
                            {"--lang", "ko"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // the whole reward is in the store at once, and its "+N" beside the counter
    std::smatch paid;
    ASSERT_TRUE(std::regex_search(r.out, paid, std::regex("PearlCount_Fernhollow = ([5-9])\n"))) << r.out;
    EXPECT_NE(r.out.find("Text = \"+" + paid[1].str() + "\""), std::string::npos) << r.out;
    Shot quiet(before), flying(mid);
    ASSERT_TRUE(quiet.ok() && flying.ok());
    ASSERT_EQ(flying.width(), 1080);
    // the sky between the pot's rim and the top bar, right of the sprout and left of the
    // side buttons; the pearl that pops out of the pot stays below it
    auto inSky = [](const Shot& s) { return s.count(300, 180, 900, 800, pearlPink); };
    EXPECT_LT(inSky(quiet), 50);
    EXPECT_GT(inSky(flying), 2000) << "pearl icons in the air";
}

TEST(SoundAndFlightsBinary, MutedMusicStaysMutedAfterARestartAndThePanelShowsWhichIsOn) {
    TempDir dir;
    const std::string card = "/Canvas/OptionPanel/Card/";
    BinaryRun r = runScript(dir, "wait 3\n" + std::string(kClaimAndCloseDaily) + "press /Canvas/TopBar/OptionButton\n"
                                 "expect active " + card + "MusicToggle/On 1\n"
                                 "expect active " + card + "MusicToggle/Off 0\n"
                                 "press " + card + "MusicToggle/On\n"
                                 "expect active " + card + "MusicToggle/Off 1\n"
                                 "restart\nwait 3\n" + kCloseDaily + "press /Canvas/TopBar/OptionButton\n"
                                 "expect active " + card + "MusicToggle/On 0\n"
                                 "expect active " + card + "MusicToggle/Off 1\n"
                                 "expect active " + card + "EffectToggle/On 1\n"
                                 "expect active " + card + "EffectToggle/Off 0\n"
                                 "print pref soundMuteCheckFernhollow\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("pref soundMuteCheckFernhollow = 1"), std::string::npos) << r.out;
}

TEST(SoundAndFlightsBinary, DarkModeDarkensTheHomeScreenAndIsKept) {
    TempDir dir;
    const std::string light = dir.str() + "/light.png", dark = dir.str() + "/dark.png";
    BinaryRun r = runScript(dir, "wait 3\n" + std::string(kClaimAndCloseDaily) + "wait 2\nscreenshot " + light +
                                     "\npress /Canvas/TopBar/OptionButton\n"
                                     "press /Canvas/OptionPanel/Card/DarkModeToggle\n"
                                     "restart\nwait 3\n" + kCloseDaily + "screenshot " + dark + "\n",
                            {"--size", "720x1280"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    Shot day(light), night(dark);
    ASSERT_TRUE(day.ok() && night.ok());
    ASSERT_EQ(night.width(), 720);
    // the sky between the meter and the cloud (above the meter stand the tutorial's and
    // the quests' cards), and the meadow beside the pot
    EXPECT_LT(night.brightness(160, 310, 560, 350), 0.7 * day.brightness(160, 310, 560, 350));
    EXPECT_LT(night.brightness(40, 600, 160, 700), 0.7 * day.brightness(40, 600, 160, 700));
}

// ---- the sound device, in a window --------------------------------------------------

// 16-bit samples as the disk driver wrote them.
std::vector<std::int16_t> samplesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> s(bytes.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(std::uint16_t(std::uint8_t(bytes[2 * i])) | std::uint16_t(std::uint8_t(bytes[2 * i + 1])) << 8);
    return s;
}

int peakOf(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

double rmsOf(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (std::int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size())) / 32768;
}

// A whole number the running game has stored, read beside it; none while it is not there.
std::optional<long long> storedNumber(const std::string& dataDir, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<long long> found;
    if (sqlite3_open_v2((dataDir + "/prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) found = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return found;
}

// The game in a small window on the disk sound driver; `prefs` are set before it opens,
// and the first day's reward is claimed then. Once the window is up the daily panel's
// close button and the pot are tapped until a tap counts (the loading panel and the
// daily panel take the first ones), then the pot six times more, then the game is closed
// as a desktop closes a program. Each test has its own place on the screen, so that side by side runs never
// take each other's taps (other tests' windows open in the middle of the screen or near
// its top left corner; these keep to the right edge). What the device wrote, as samples.
// `play`, when given, makes the taps after the first counted one instead of the six on the
// pot, with the tap at window coordinates it is handed; `extra` goes on the command line.
using WindowTap = std::function<void(const char*, const char*)>;
std::vector<std::int16_t> playInAWindow(const TempDir& dir, const std::string& prefs, int place,
                                        const std::function<void(const WindowTap&)>& play = {},
                                        const std::vector<std::string>& extra = {}) {
    const std::string data = dir.str() + "/data", sound = dir.str() + "/sound.raw";
    BinaryRun set = runScript(dir, prefs + "wait 2.1\n" + kClaimAndCloseDaily);
    EXPECT_EQ(set.status, 0) << set.err;
    // three places down the right edge, a fourth beside the first
    EXPECT_TRUE(writeWindowPlace(data + "/window.json", {place < 3 ? 960 : 760, 340 * (place % 3), 180, 320}));
    std::vector<std::string> args = {FH_BINARY, "--data-dir", data, "--time-server", kNoTimeServer};
    args.insert(args.end(), extra.begin(), extra.end());
    LaunchedGame game = launchGame(dir, args,
                                   {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sound,
                                    "FERNHOLLOW_CACHE_DIR=" + dir.str() + "/cache"}, "game-");
    BinaryRun window = waitForGame(launchGame(
        // a game that ends before its window opens leaves the search waiting for ever
        dir, {"timeout", "60", "xdotool", "search", "--sync", "--all", "--pid", std::to_string(game.pid), "--name",
              "Fern Hollow"},
        {},
        "search-"));
    const auto opened = std::chrono::steady_clock::now();
    const std::string id = window.out.substr(0, window.out.find('\n'));
    // in the 180 x 320 window the pot's centre is at (90, 201), the daily panel's close
    // button at (158, 72), over the sky when the panel is closed
    auto tap = [&](const char* x, const char* y) {
        waitForGame(launchGame(dir, {"xdotool", "mousemove", "--window", id, x, y, "click", "1"}, {}, "tap-"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    auto tapPot = [&] { tap("90", "201"); };
    bool counted = false;
    for (int i = 0; i < 60 && !counted && !id.empty(); ++i) {
        tap("158", "72");
        tapPot();
        counted = storedNumber(data, "GrowCurrent_Fernhollow").has_value();
    }
    EXPECT_TRUE(counted) << "no tap reached the pot: " << window.err;
    if (play)
        play(tap);
    else
        for (int i = 0; i < 6; ++i) tapPot();
    // Open for a few seconds of sound, however soon the first tap counted.
    using std::chrono::seconds;
    std::this_thread::sleep_until(std::max(std::chrono::steady_clock::now() + seconds(1), opened + seconds(5)));
    kill(game.pid, SIGTERM);
    BinaryRun played = waitForGame(game);
    EXPECT_EQ(played.status, 0) << played.err;
    std::vector<std::int16_t> s = samplesOf(sound);
    EXPECT_GT(s.size(), std::size_t(44100 * 2 * 3)) << "a few seconds of stereo at 44.1 kHz";
    return s;
}

class DiskSound : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (make test runs this under Xvfb)";
    }
    TempDir dir;
};

TEST_F(DiskSound, WhileTheMusicPlaysAndThePotIsTappedTheSoundIsNotSilence) {
    std::vector<std::int16_t> s = playInAWindow(dir, "", 0);
    EXPECT_GT(rmsOf(s), 0.03);
    EXPECT_GT(peakOf(s), 8000);
}

TEST_F(DiskSound, WithMusicMutedTheTappedPotStillRains) {
    std::vector<std::int16_t> s = playInAWindow(dir, "set pref soundMuteCheckFernhollow int 1\n", 1);
    EXPECT_GT(peakOf(s), 3000) << "the rain drops";
}

// The loudest moment: the gold offer's fifteen coins landing over the music while the
// pot is tapped. What the sound device wrote peaks below -1 dBFS, no sample clipped.
TEST_F(DiskSound, FifteenCoinsOverMusicAndTapsPeakBelowMinusOneDecibel) {
    const std::string data = dir.str() + "/data";
    std::vector<std::int16_t> s = playInAWindow(
        dir, "set pref TutoCheck_Fernhollow int 1\n", 3,
        [&](const WindowTap& tap) {
            // in the 180 x 320 window: the gold offer, its Yes, and once the ad has paid its
            // OK, pressed above the video's skip button until the gold is there (a loaded
            // machine plays the five seconds of the ad slower)
            tap("163", "167");
            // the offer's panel opens over a few frames, slow ones under the sanitizers
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            tap("58", "193");
            std::this_thread::sleep_for(std::chrono::milliseconds(5500));
            for (int i = 0; i < 60 && storedNumber(data, "GoldFernhollow").value_or(0) < 5000; ++i) {
                tap("90", "185");
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
            for (int i = 0; i < 6; ++i) tap("90", "201");  // the pot, while the coins fly
        },
        {"--ads", "earn"});
    EXPECT_GE(storedNumber(data, "GoldFernhollow").value_or(0), 5000) << "the offer paid its coins";
    const int peak = peakOf(s);
    const double dbfs = 20 * std::log10(double(std::max(peak, 1)) / 32768);
    std::cout << "the loudest moment on the disk driver peaks at " << dbfs << " dBFS\n";
    EXPECT_LT(dbfs, -1.0) << "peak " << peak;
    EXPECT_GT(peak, 8000) << "the coins and the music were heard";
    EXPECT_EQ(std::count_if(s.begin(), s.end(), [](std::int16_t v) { return v >= 32767 || v <= -32768; }), 0);
}

TEST_F(DiskSound, WithMusicAndEffectsMutedTheDeviceWritesSilence) {
    std::vector<std::int16_t> s =
        playInAWindow(dir, "set pref soundMuteCheckFernhollow int 1\nset pref soundEffectCheckFernhollow int 1\n", 2);
    EXPECT_EQ(peakOf(s), 0);
}

}  // namespace
}  // namespace fh::testing
