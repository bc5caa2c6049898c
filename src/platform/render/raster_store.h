#pragma once
// Sprite rasters kept on disk between launches, so that opening the game does not
// rasterise every SVG again. An entry is the pixels of one sprite at one raster height,
// valid only for the exact SVG bytes it was made from.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <SDL.h>

namespace fh::render {

// A fast hash of an SVG's bytes: a changed sprite never matches an old raster.
std::uint64_t svgFingerprint(std::string_view bytes);

class RasterStore {
public:
    // Rasters go under `dir` (made when first needed); the folder is kept under
    // `byteBudget` by dropping the oldest entries.
    explicit RasterStore(std::filesystem::path dir, std::uintmax_t byteBudget = 64u << 20);

    // The folder the environment variable `envVar` names, else
    // $XDG_CACHE_HOME/<appFolder>/rasters, else ~/.cache/<appFolder>/rasters; empty when
    // none can be named.
    static std::string defaultDir(const std::string& envVar, const std::string& appFolder);

    // The raster of `sprite` at `height` made from an SVG with `fingerprint`, or none
    // (not stored, stale, or a damaged file). The caller frees the surface. `width`: a
    // raster stretched to exactly that width; 0 for one of the SVG's own aspect. The two
    // kinds never answer for each other.
    SDL_Surface* load(const std::string& sprite, int height, std::uint64_t fingerprint, int width = 0) const;
    // The same read into pixels of the caller's: `room` is told the entry's size and
    // format and gives where its rows go and their pitch, or null to give up.
    using Room = std::function<void*(int w, int h, std::uint32_t format, int& pitch)>;
    bool read(const std::string& sprite, int height, std::uint64_t fingerprint, const Room& room, int width = 0) const;
    // Stores a raster; failures are quiet (the cache is only a cache), but told. Safe to
    // call from several threads at once.
    bool save(const std::string& sprite, int height, std::uint64_t fingerprint, SDL_Surface* surface, int width = 0);

    // The natural size of an SVG, stored like a raster without pixels.
    std::optional<std::pair<int, int>> loadSize(const std::string& sprite, std::uint64_t fingerprint) const;
    void saveSize(const std::string& sprite, std::uint64_t fingerprint, int w, int h);

    const std::filesystem::path& dir() const { return dir_; }
    // The file an entry lives in (height 0: the natural size).
    std::filesystem::path fileOf(const std::string& sprite, int height, int width = 0) const;

private:
    bool write(const std::filesystem::path& file, const void* header, std::size_t headerBytes, const void* pixels,
               std::size_t pixelBytes);
    void makeRoom(std::uintmax_t bytes);

    std::filesystem::path dir_;
    std::uintmax_t budget_;
    std::mutex mutex_;  // guards used_ and the pruning of the folder
    std::optional<std::uintmax_t> used_;
};

}  // namespace fh::render
