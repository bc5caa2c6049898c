/*
 * Turns image files into tightly packed RGB buffers, measures how two of them disagree, and writes
 * buffers back out as PNG. Data flows from loadPicture through compare, whose mask differenceImage
 * then paints over a picture for savePicture to store. The functions share no state; what ties
 * them together is the layout, where pixel i sits at byte i * 3 and at mask entry i.
 */
#include "tools/screens/screen_compare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace fh::screens {

std::optional<Picture> loadPicture(const std::string& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = file + ": " + IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) {
        error = file + ": " + SDL_GetError();
        return std::nullopt;
    }
    Picture p;
    p.width = rgb->w;
    p.height = rgb->h;
    // The packed row length can be shorter than the surface's pitch, which may include padding, so
    // rows are copied one at a time.
    const auto row = static_cast<std::size_t>(p.width) * 3;
    p.rgb.resize(row * static_cast<std::size_t>(p.height));
    SDL_LockSurface(rgb);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.rgb.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<std::size_t>(rgb->pitch) * static_cast<std::size_t>(y), row);
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return p;
}

Difference compare(const Picture& a, const Picture& b, int tolerance) {
    if (a.width != b.width || a.height != b.height)
        throw std::invalid_argument("pictures of different sizes cannot be compared pixel by pixel");
    Difference d;
    const auto count = static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
    d.pixels = static_cast<long long>(count);
    d.mask.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        bool apart = false;
        // The widest channel gap decides: with tolerance 8, 100 against 108 still matches, while
        // 109 marks the pixel.
        for (std::size_t c = 0; c < 3; ++c)
            apart = apart || std::abs(int(a.rgb[i * 3 + c]) - int(b.rgb[i * 3 + c])) > tolerance;
        if (!apart) continue;
        d.mask[i] = 1;
        ++d.differing;
    }
    // Regions sit on a fixed grid from the top left. A width of 20 gives columns at 0, 8 and 16,
    // the last only 4 pixels wide.
    for (int top = 0; top < a.height; top += kRegion)
        for (int left = 0; left < a.width; left += kRegion) {
            bool whole = true;
            for (int y = top; whole && y < top + kRegion && y < a.height; ++y)
                for (int x = left; whole && x < left + kRegion && x < a.width; ++x)
                    whole = d.mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x)] != 0;
            if (!whole) continue;
            // The scan goes row by row, so the region recorded is the topmost, then leftmost; with
            // none, the coordinates stay -1.
            if (d.wholeRegions++ == 0) {
                d.firstRegionX = left;
                d.firstRegionY = top;
            }
        }
    return d;
}

Picture differenceImage(const Picture& a, const Difference& d) {
    Picture out = a;
    // The mask must come from pictures of the same size as `a`, since its index addresses the
    // pixels directly.
    for (std::size_t i = 0; i < d.mask.size(); ++i) {
        std::uint8_t* px = out.rgb.data() + i * 3;
        if (d.mask[i]) {
            px[0] = 255;
            px[1] = px[2] = 0;
        } else {
            // Maps 0..255 to 160..245, which fits a byte and stays pale beside the red.
            for (std::size_t c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(160 + px[c] / 3);
        }
    }
    return out;
}

bool savePicture(const Picture& p, const std::string& file) {
    // The surface borrows the picture's buffer without copying, so `p` must outlive it, and
    // freeing the surface leaves the pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.rgb.data()), p.width, p.height, 24,
                                                        p.width * 3, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace fh::screens
