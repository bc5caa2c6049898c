/*
 * Maps the names of sprites, sounds and texts to files below a root folder and reads them. Nothing
 * is cached, so each size or text request goes to the disk again. The longest path is
 * spriteSize(), which finds the root start tag in the SVG text, cuts it out and passes it to the
 * small attribute and number parsers above it. What cannot be found or understood comes back as an
 * empty optional. locateDefault() stands apart: it looks for a folder that can serve as the root.
 */
#include "platform/resources.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fh {

namespace fs = std::filesystem;

namespace {

// The error_code overload reports a missing file without throwing, and the regular-file test keeps
// directories out. An empty file gives an empty string, not nullopt.
std::optional<std::string> readFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The value of attribute `name` inside one start tag; none when absent.
std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        // Whitespace must come before the name, so looking for "width" passes over "stroke-width".
        const bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        std::size_t i = pos + name.size();
        // Moved on before any continue, so each round searches further along and the loop ends.
        pos = i;
        if (!startsWord) continue;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        // Also turns away longer names that merely begin with the one sought.
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const char quote = tag[i];
        const std::size_t end = tag.find(quote, i + 1);
        // The closing quote must match the opening one; without it the value has no end.
        if (end == std::string::npos) return std::nullopt;
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// A length in pixels ("64", "64px", "64.5"); none for percentages and other units.
std::optional<float> pixels(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // Parsing stops at the first character that is not part of the number: "64px" leaves "px",
    // which is accepted below, while "50%" leaves "%", which is not.
    const float v = std::strtof(begin, &end);
    if (end == begin) return std::nullopt;
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    if (!unit.empty() && unit != "px") return std::nullopt;
    // Written as a negation so that NaN, which strtof can parse, is refused along with zero and
    // negatives.
    if (!(v > 0)) return std::nullopt;
    return v;
}

// Commas become spaces, so "0,0,24,32" and "0 0 24 32" both give 24 x 32. The first two numbers,
// the origin, are read only to get past them.
std::optional<Vec2> viewBoxSize(const std::string& text) {
    std::string spaced = text;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    std::istringstream in(spaced);
    float minX = 0, minY = 0, w = 0, h = 0;
    if (!(in >> minX >> minY >> w >> h)) return std::nullopt;
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    return Vec2{w, h};
}

}  // namespace

std::string Resources::spriteFile(const std::string& sprite) const {
    return (fs::path(root_) / "sprites" / (sprite + ".svg")).string();
}

bool Resources::hasSprite(const std::string& sprite) const {
    std::error_code ec;
    return fs::is_regular_file(spriteFile(sprite), ec);
}

std::optional<Vec2> Resources::spriteSize(const std::string& sprite) const {
    const auto svg = readFile(spriteFile(sprite));
    if (!svg) return std::nullopt;
    // The root element's start tag, past the XML declaration, comments and doctype.
    std::size_t open = svg->find('<');
    while (open != std::string::npos) {
        // Comments are tested before the general "<!" case because they may contain '>', which
        // would end the skip too early. Each skip lands on the next '<', or on npos, which ends
        // the loop.
        if (svg->compare(open, 4, "<!--") == 0) {
            const std::size_t end = svg->find("-->", open + 4);
            open = end == std::string::npos ? end : svg->find('<', end + 3);
        } else if (svg->compare(open, 2, "<?") == 0 || svg->compare(open, 2, "<!") == 0) {
            const std::size_t end = svg->find('>', open + 2);
            open = end == std::string::npos ? end : svg->find('<', end + 1);
        } else {
            break;
        }
    }
    if (open == std::string::npos || svg->compare(open, 4, "<svg") != 0) return std::nullopt;
    // The name must end here, so "<svgfoo" is not taken for the root; text that stops right after
    // "<svg" yields '\0' and fails as well.
    const char next = open + 4 < svg->size() ? (*svg)[open + 4] : '\0';
    if (!std::isspace(static_cast<unsigned char>(next)) && next != '>' && next != '/') return std::nullopt;
    const std::size_t close = svg->find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string tag = svg->substr(open, close - open);

    const auto w = attribute(tag, "width");
    const auto h = attribute(tag, "height");
    const auto pw = w ? pixels(*w) : std::nullopt;
    const auto ph = h ? pixels(*h) : std::nullopt;
    // Both sides must be usable. With width="100%" or only one of the two given, the size comes
    // wholly from the viewBox, so the two sources are never mixed.
    if (pw && ph) return Vec2{*pw, *ph};
    const auto box = attribute(tag, "viewBox");
    if (!box) return std::nullopt;
    return viewBoxSize(*box);
}

std::optional<std::string> Resources::text(const std::string& path) const {
    return readFile(fs::path(root_) / path);
}

std::string Resources::soundFile(const std::string& sound) const {
    return (fs::path(root_) / "sounds" / (sound + ".wav")).string();
}

std::optional<std::string> Resources::settings() const {
    // No settings file was named; joining an empty name would give the root folder itself.
    if (settingsFile_.empty()) return std::nullopt;
    return text(settingsFile_);
}

std::string Resources::locateDefault(const std::string& programDir, const std::string& envVar,
                                     const std::string& appFolder) {
    // A variable that is set but empty counts as unset. Otherwise its value is returned as given,
    // without testing for a directory.
    if (const char* env = std::getenv(envVar.c_str()); env && *env) return env;
    if (programDir.empty()) return "";
    const fs::path dir(programDir);
    std::error_code ec;
    // The first existing folder wins, so the order matters. Normalizing removes the "..":
    // /opt/game/bin/../share/x becomes /opt/game/share/x.
    for (const fs::path& candidate : {dir / ".." / "share" / appFolder, dir / "resources"})
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    return "";
}

}  // namespace fh
