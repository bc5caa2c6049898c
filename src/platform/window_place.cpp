/*
 * Keeps the window's place as a small JSON object and accepts it back only when all four numbers
 * are whole and within range. Reading answers none for anything else, so the caller needs no
 * checks of its own. Writing goes through a temporary file that is then renamed over the old one.
 */
#include "platform/window_place.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace fh {

namespace {
constexpr int kSmallest = 16, kLargest = 16384;
constexpr int kFarthest = 1 << 20;  // no desktop reaches this far from its origin

std::optional<int> whole(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // Read wide and checked before narrowing, so 3000000000 is refused instead of wrapping into a
    // plausible int.
    const auto v = it->get<long long>();
    if (v < -kFarthest || v > kFarthest) return std::nullopt;
    return int(v);
}
}  // namespace

std::optional<WindowPlace> readWindowPlace(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened is not logged, as there is none before the first save.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // With false as the last argument, bad JSON gives a discarded value instead of an exception.
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    const bool isObject = !j.is_discarded() && j.is_object();
    const auto x = isObject ? whole(j, "x") : std::nullopt, y = isObject ? whole(j, "y") : std::nullopt;
    const auto w = isObject ? whole(j, "width") : std::nullopt, h = isObject ? whole(j, "height") : std::nullopt;
    if (!x || !y || !w || !h || *w < kSmallest || *h < kSmallest || *w > kLargest || *h > kLargest) {
        logf("window place: {} is damaged; the window opens at its first place", file);
        return std::nullopt;
    }
    return WindowPlace{*x, *y, *w, *h};
}

bool writeWindowPlace(const std::string& file, const WindowPlace& place) {
    const nlohmann::json j = {{"x", place.x}, {"y", place.y}, {"width", place.width}, {"height", place.height}};
    // Beside the target, so the rename stays within one file system; the process id keeps two
    // running games from sharing it.
    const std::string tmp = file + ".tmp." + std::to_string(::getpid());
    bool written = false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        // The flush brings out a write error, such as a full disk, before the old file is
        // replaced.
        written = bool(out.flush());
    }
    std::error_code ec;
    if (written) std::filesystem::rename(tmp, file, ec);
    // Settled before the clean-up, which writes to ec again.
    const bool placed = written && !ec;
    if (!placed) std::filesystem::remove(tmp, ec);
    return placed;
}

}  // namespace fh
