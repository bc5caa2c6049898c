/*
 * Keeps rasters and natural sizes as small binary files, one per entry: a fixed header, then the
 * packed pixel rows, if there are any. Saving fills a header and hands it to write, which first
 * calls makeRoom to prune the folder and then puts the file in place. Reading finds the file by
 * name and takes pixels only once readHeader has matched the header to the request. Whatever
 * doesn't match counts as not stored, so a caller can simply rasterise and save again. Threads
 * share just the running byte count and the pruning, both under mutex_.
 */
#include "platform/render/raster_store.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fh::render {

namespace {

constexpr char kMagic[4] = {'F', 'H', 'R', 'S'};
// Raise this when the layout of Header or the meaning of a field changes: files of another version
// then read as missing.
constexpr std::uint32_t kVersion = 1;
// 16384 pixels. It bounds what a damaged header can make a reader allocate: at four bytes a pixel,
// 1 GiB at most.
constexpr std::uint32_t kLargestSide = 1u << 14;

// Written and read as raw memory, so field order, widths and the machine's byte order are the file
// format.
struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint32_t asked;   // the raster height asked for, and above it a stretched width; 0 for a natural size
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t format;  // SDL_PixelFormatEnum of the pixels, rows packed
    std::uint64_t fingerprint;
    std::uint64_t name;    // hash of the sprite's name, against clashes of file names
};
// 4 magic bytes, five 32-bit fields and two 64-bit ones: 4 + 20 + 16 = 40. The 64-bit fields start
// at offset 24, so no padding slips in.
static_assert(sizeof(Header) == 40);

// 64-bit FNV-1a. Its results are stored in file names and headers, so changing it makes the
// existing files unreachable.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed and hash
        // differently there.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

// What a header says was asked for: the height, with a stretched raster's width above
// it. Files of the SVG's own aspect hold the height alone, as they always have.
std::uint32_t askedOf(int height, int width) { return std::uint32_t(width) << 16 | std::uint32_t(height); }

bool readHeader(std::FILE* f, Header& h, const std::string& sprite, int height, std::uint64_t fingerprint, int width) {
    if (std::fread(&h, sizeof h, 1, f) != 1) return false;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion) return false;
    // The fingerprint is not part of the file name, so a changed SVG finds its old file, fails
    // here, and the next save replaces that file.
    if (h.asked != askedOf(height, width) || h.fingerprint != fingerprint || h.name != fnv1a(sprite)) return false;
    // A stretched raster is exactly the shape asked for.
    if (width > 0 && (h.width != std::uint32_t(width) || h.height != std::uint32_t(height))) return false;
    return h.width > 0 && h.height > 0 && h.width <= kLargestSide && h.height <= kLargestSide;
}

// Sizes a header can hold apart: up to 16 bits each.
bool fits(int height, int width) { return height >= 0 && height < 1 << 16 && width >= 0 && width < 1 << 16; }

}  // namespace

std::uint64_t svgFingerprint(std::string_view bytes) { return fnv1a(bytes) ^ (std::uint64_t(bytes.size()) << 1); }

RasterStore::RasterStore(std::filesystem::path dir, std::uintmax_t byteBudget)
    : dir_(std::move(dir)), budget_(byteBudget) {}

// The named variable is taken as it is, without appFolder. A relative XDG_CACHE_HOME is passed
// over in favour of HOME.
std::string RasterStore::defaultDir(const std::string& envVar, const std::string& appFolder) {
    if (const char* env = std::getenv(envVar.c_str()); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/" + appFolder + "/rasters";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/" + appFolder + "/rasters";
    return {};
}

std::filesystem::path RasterStore::fileOf(const std::string& sprite, int height, int width) const {
    // Readable names for whoever looks in the folder; the hash keeps "a/b" and "a_b" apart.
    std::string safe;
    // isalnum is undefined for negative values, hence the cast. "ui/leaf" becomes "ui_leaf".
    for (char c : sprite) safe += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    if (safe.size() > 64) safe.resize(64);
    char tail[64];
    // At height 200 the name ends in "-200.raster", or in "-300x200.raster" when stretched to
    // width 300, so both kinds can lie side by side.
    if (width > 0)
        std::snprintf(tail, sizeof tail, "-%016llx-%dx%d.raster", static_cast<unsigned long long>(fnv1a(sprite)), width,
                      height);
    else
        std::snprintf(tail, sizeof tail, "-%016llx-%d.raster", static_cast<unsigned long long>(fnv1a(sprite)), height);
    return dir_ / (safe + tail);
}

SDL_Surface* RasterStore::load(const std::string& sprite, int height, std::uint64_t fingerprint, int width) const {
    SDL_Surface* s = nullptr;
    bool ok = read(sprite, height, fingerprint, [&](int w, int h, std::uint32_t format, int& pitch) -> void* {
        s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
        if (!s) return nullptr;
        pitch = s->pitch;
        return s->pixels;
    }, width);
    // The surface may exist although the read failed, for instance when the pixels end early; it
    // is freed here so that no half-filled picture gets out.
    if (!ok && s) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return s;
}

bool RasterStore::read(const std::string& sprite, int height, std::uint64_t fingerprint, const Room& room,
                       int width) const {
    // Height 0 is refused because that name belongs to the natural size, which has no pixels.
    if (dir_.empty() || height <= 0 || !fits(height, width)) return false;
    File in{std::fopen(fileOf(sprite, height, width).c_str(), "rb")};
    if (!in.f) return false;
    Header h;
    if (!readHeader(in.f, h, sprite, height, fingerprint, width)) return false;
    // The row arithmetic below relies on four bytes a pixel.
    if (SDL_BYTESPERPIXEL(h.format) != 4 || SDL_ISPIXELFORMAT_FOURCC(h.format)) return false;
    int pitch = 0;
    // The room is asked only after the header has passed. It must set the pitch, and its memory
    // may be partly filled when this function returns false.
    auto* pixels = static_cast<unsigned char*>(room(int(h.width), int(h.height), h.format, pitch));
    if (!pixels) return false;
    const std::size_t row = std::size_t(h.width) * 4;
    bool ok = true;
    if (std::size_t(pitch) == row) {
        ok = std::fread(pixels, row, h.height, in.f) == h.height;
    } else {
        for (std::uint32_t y = 0; ok && y < h.height; ++y)
            ok = std::fread(pixels + y * std::size_t(pitch), row, 1, in.f) == 1;
    }
    // Exactly the pixels: a longer file is not one we wrote.
    return ok && std::fgetc(in.f) == EOF;
}

bool RasterStore::save(const std::string& sprite, int height, std::uint64_t fingerprint, SDL_Surface* surface,
                       int width) {
    if (dir_.empty() || height <= 0 || !fits(height, width) || !surface || surface->format->BytesPerPixel != 4) return false;
    if (surface->w <= 0 || surface->h <= 0) return false;
    if (width > 0 && (surface->w != width || surface->h != height)) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.asked = askedOf(height, width);
    h.width = std::uint32_t(surface->w);
    h.height = std::uint32_t(surface->h);
    h.format = surface->format->format;
    h.fingerprint = fingerprint;
    h.name = fnv1a(sprite);
    const std::size_t row = std::size_t(surface->w) * 4;
    std::vector<unsigned char> packed;
    const void* pixels = surface->pixels;
    // Rows are stored without padding. A 100-pixel row is 400 bytes, so with a pitch of 512 the
    // 112 bytes after each row are dropped.
    if (std::size_t(surface->pitch) != row) {
        packed.resize(row * std::size_t(surface->h));
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(packed.data() + std::size_t(y) * row,
                        static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch, row);
        pixels = packed.data();
    }
    return write(fileOf(sprite, height, width), &h, sizeof h, pixels, row * std::size_t(surface->h));
}

std::optional<std::pair<int, int>> RasterStore::loadSize(const std::string& sprite, std::uint64_t fingerprint) const {
    if (dir_.empty()) return std::nullopt;
    File in{std::fopen(fileOf(sprite, 0).c_str(), "rb")};
    if (!in.f) return std::nullopt;
    Header h;
    if (!readHeader(in.f, h, sprite, 0, fingerprint, 0) || std::fgetc(in.f) != EOF) return std::nullopt;
    return std::pair{int(h.width), int(h.height)};
}

void RasterStore::saveSize(const std::string& sprite, std::uint64_t fingerprint, int w, int h) {
    if (dir_.empty() || w <= 0 || h <= 0) return;
    // The zeroed header leaves asked at 0, which is what loadSize expects for height 0 and width
    // 0.
    Header hd{};
    std::memcpy(hd.magic, kMagic, sizeof kMagic);
    hd.version = kVersion;
    hd.width = std::uint32_t(w);
    hd.height = std::uint32_t(h);
    hd.fingerprint = fingerprint;
    hd.name = fnv1a(sprite);
    write(fileOf(sprite, 0), &hd, sizeof hd, nullptr, 0);
}

bool RasterStore::write(const std::filesystem::path& file, const void* header, std::size_t headerBytes,
                        const void* pixels, std::size_t pixelBytes) {
    const std::uintmax_t bytes = headerBytes + pixelBytes;
    // Refused before makeRoom runs, so an entry that could never fit does not empty the folder
    // first.
    if (bytes > budget_) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) return false;
    makeRoom(bytes);

    // Written aside and renamed into place: a reader never sees half a file, even when
    // this process is killed mid-write.
    static std::atomic<unsigned> serial{0};
    // The temporary file sits beside its target, so the rename stays within one file system. The
    // process id keeps processes apart, the serial the threads within one.
    std::filesystem::path tmp = file;
    tmp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
    bool ok = false;
    if (std::FILE* out = std::fopen(tmp.c_str(), "wb")) {
        ok = std::fwrite(header, headerBytes, 1, out) == 1;
        if (ok && pixelBytes) ok = std::fwrite(pixels, pixelBytes, 1, out) == 1;
        // Closing flushes the buffer and can itself fail, so it comes first in the test and runs
        // even after a failed write.
        ok = std::fclose(out) == 0 && ok;
    }
    if (ok) {
        std::filesystem::rename(tmp, file, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    // Locked only now: makeRoom takes the same non-recursive mutex, and file writes of several
    // threads need not wait for each other.
    std::lock_guard lock(mutex_);
    if (used_) *used_ += bytes;
    return true;
}

void RasterStore::makeRoom(std::uintmax_t bytes) {
    std::lock_guard lock(mutex_);
    struct Entry {
        std::filesystem::file_time_type time;
        std::uintmax_t size;
        std::filesystem::path path;
    };
    std::vector<Entry> entries;
    // Refills entries and returns their total size, dropping old temporary files on the way.
    auto scan = [&] {
        entries.clear();
        std::uintmax_t total = 0;
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(dir_, ec); !ec && it != std::filesystem::directory_iterator();
             it.increment(ec)) {
            std::error_code e2;
            if (!it->is_regular_file(e2)) continue;
            std::uintmax_t size = it->file_size(e2);
            auto time = it->last_write_time(e2);
            if (e2) continue;
            // Left by a process killed mid-write: never read, so only in the way.
            if (it->path().filename().string().find(".tmp.") != std::string::npos &&
                time < std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10)) {
                std::filesystem::remove(it->path(), e2);
                continue;
            }
            entries.push_back({time, size, it->path()});
            total += size;
        }
        return total;
    };
    // The folder is walked on the first write; later writes go by the running count until it
    // exceeds the budget.
    if (!used_) used_ = scan();
    if (*used_ + bytes <= budget_) return;
    // Over budget: the oldest go until a quarter of the budget is free again.
    *used_ = scan();
    // Age is the time of writing; loading an entry does not renew it.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    // With a budget of 64 MiB the target is 48: at 63 held and 2 to come, files go until at most
    // 46 remain. The slack spares the next writes another scan.
    const std::uintmax_t target = budget_ - budget_ / 4;
    for (const Entry& e : entries) {
        if (*used_ + bytes <= target) break;
        std::error_code ec;
        // The min keeps the unsigned count from wrapping below zero.
        if (std::filesystem::remove(e.path, ec)) *used_ -= std::min(*used_, e.size);
    }
}

}  // namespace fh::render
