// What the browser build's page downloads, made small (tools/web/make_data.py): each of
// the game's sounds as IMA-ADPCM sounds as its PCM original does, as an effect and as a
// streamed track; the fonts cut to the characters the game can show still hold a glyph
// for every character of every text the game has.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sound_mixer.h"
#include "support/temp_folder.h"

namespace fh {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

const fs::path kResources = FH_SOURCE_RESOURCES;
const fs::path kMakeData = kResources.parent_path() / "tools" / "web" / "make_data.py";

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// Signal to noise of `got` against `want`, in dB, over the shorter of the two.
double snr(const std::vector<std::int16_t>& want, const std::vector<std::int16_t>& got) {
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
        signal += double(want[i]) * want[i];
        noise += (double(want[i]) - got[i]) * (double(want[i]) - got[i]);
    }
    return noise == 0 ? 200 : 10 * std::log10(signal / noise);
}

std::vector<std::int16_t> streamed(const std::string& file, MixFormat format, int frames) {
    auto track = MusicStream::open(file, format, false);
    EXPECT_TRUE(track) << file;
    std::vector<std::int16_t> out(std::size_t(frames) * std::size_t(format.channels));
    if (track) out.resize(std::size_t(track->read(out.data(), frames)) * std::size_t(format.channels));
    return out;
}

TEST(SmallDownload, EverySoundAsAdpcmSoundsAsItsOriginal) {
    TempFolder dir;
    const MixFormat format{22050, 1};
    int sounds = 0;
    for (const auto& entry : fs::directory_iterator(kResources / "sounds")) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++sounds;
        const std::string small = dir.file(entry.path().filename().string());
        ASSERT_TRUE(run("/usr/bin/python3 " + kMakeData.string() + " --adpcm " + entry.path().string() + " " + small));
        // four bits a sample instead of sixteen; four bytes of header a block, and the
        // last block filled out
        EXPECT_LT(fs::file_size(small), fs::file_size(entry.path()) / 4 + fs::file_size(entry.path()) / 100 + 600);
        std::string why;
        auto original = loadSound(entry.path().string(), format);
        auto adpcm = loadSound(small, format, &why);
        ASSERT_TRUE(original && adpcm) << why;
        // whole blocks: a little silence at the end at most, none where the blocks fit
        ASSERT_GE(adpcm->samples.size(), original->samples.size());
        EXPECT_LT(adpcm->samples.size() - original->samples.size(), 1017u);
        if (original->samples.size() % 1225 == 0) {
            EXPECT_EQ(adpcm->samples.size(), original->samples.size());
        }
        // four bits a sample keep about 18 dB or more of the game's sounds
        EXPECT_GT(snr(original->samples, adpcm->samples), 15.0);
        // the same file as a track: decoded whole, then streamed as the PCM one is
        const auto want = streamed(entry.path().string(), format, 4000);
        const auto got = streamed(small, format, 4000);
        ASSERT_GE(got.size(), want.size());
        EXPECT_LT(got.size() - want.size(), 1017u);
        EXPECT_GT(snr(want, got), 15.0);
    }
    EXPECT_GT(sounds, 0);
}

// Every text the game has: the strings of the scene, table and settings files and the
// string literals of the code; each of their characters must have a glyph.
std::set<char32_t> textCharacters() {
    std::set<char32_t> chars;
    auto addUtf8 = [&](const std::string& s) {
        for (std::size_t i = 0; i < s.size();) {
            const char32_t c = static_cast<unsigned char>(s[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
            char32_t cp = n == 1 ? c : c & (char32_t(0x3f) >> (n - 1));
            for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
                cp = (cp << 6) | (char32_t(static_cast<unsigned char>(s[i + k])) & 0x3f);
            if (cp >= 0x20) chars.insert(cp);
            i += n;
        }
    };
    const std::regex quoted(R"re("((?:[^"\\\n]|\\.)*)")re");
    auto strings = [&](const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        if (file.extension() == ".csv") return addUtf8(all);
        for (std::sregex_iterator m(all.begin(), all.end(), quoted), end; m != end; ++m) addUtf8((*m)[1].str());
    };
    for (const fs::path& root : {kResources, kResources.parent_path() / "src"})
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (ext == ".json" || ext == ".csv" || ext == ".cpp" || ext == ".h") strings(entry.path());
        }
    return chars;
}

TEST(SmallDownload, TheCutFontsHaveAGlyphForEveryCharacterOfTheGamesTexts) {
    TempFolder dir;
    ASSERT_TRUE(run("/usr/bin/python3 " + kMakeData.string() + " --resources " + kResources.string() +
                    " --fonts /usr/share/fonts/truetype/nanum --source " + kResources.parent_path().string() +
                    " --out " + dir.file("data")));
    ASSERT_EQ(TTF_Init(), 0);
    const std::set<char32_t> chars = textCharacters();
    ASSERT_GT(chars.size(), 200u);
    for (const char* name : {"NanumGothic.ttf", "NanumGothicBold.ttf"}) {
        SCOPED_TRACE(name);
        const fs::path cut = fs::path(dir.file("data")) / "fonts" / name;
        EXPECT_LT(fs::file_size(cut) * 10, fs::file_size(fs::path("/usr/share/fonts/truetype/nanum") / name));
        TTF_Font* font = TTF_OpenFont(cut.c_str(), 32);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        std::string missing;
        for (char32_t c : chars)
            if (!TTF_GlyphIsProvided32(font, Uint32(c))) missing += " U+" + std::to_string(unsigned(c));
        EXPECT_EQ(missing, "");
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

}  // namespace
}  // namespace fh
