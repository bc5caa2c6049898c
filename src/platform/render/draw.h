#pragma once
// Textured quads, radial fills and rounded rectangles on an SDL renderer. Shapes are
// given in an object's own units (y up, rectangle centred on 0,0) with the map to
// screen pixels.
//
// A frame is written down first and sent to SDL only when it differs from the last
// one sent: an unchanged picture costs no blits and no present. Into a target that keeps
// its pixels, a frame that differs in a few places draws only those places again.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/render/texture_lru.h"

namespace fh::render {

// Whether the map turns nothing (it may scale and mirror).
inline bool axisAligned(const Affine& m) {
    return std::fabs(m.b) <= 1e-4f * std::fabs(m.d) && std::fabs(m.c) <= 1e-4f * std::fabs(m.a);
}

class Draw {
public:
    explicit Draw(SDL_Renderer* r);
    ~Draw();
    Draw(const Draw&) = delete;
    Draw& operator=(const Draw&) = delete;

    // Starts writing down a frame drawn at this scale of the renderer's output.
    void begin(float scaleX, float scaleY);
    // Sends the frame to SDL when it differs from the last one sent (or after
    // invalidate()); true when it was sent.
    bool finish();
    // The next frame is sent even if it is the same (the window lost its pixels).
    void invalidate() { stale_ = true; }
    // The output keeps its pixels from one frame to the next (the software renderer's
    // surface), so a frame that changes little redraws only where it changed.
    void setKeepsPixels(bool on) { keepsPixels_ = on; }
    // The output pixel rectangles the last frame sent drew again; none when it drew the
    // whole output.
    const std::vector<SDL_Rect>* partsSent() const { return sentWhole_ ? nullptr : &dirty_; }
    // The turned pictures' poses kept for the frames that draw them again, and their pixels.
    std::size_t posesKept() const { return turned_.size(); }
    long posePixels() const;
    // The turned pictures' colours kept to make poses from, and their pixels.
    long colourPixels() const;

    // Later drawing is clipped to this pixel rectangle (none: the whole output).
    void clip(const SDL_Rect* area);
    // An opaque colour over a pixel rectangle (none: the whole output).
    void fill(const SDL_Rect* area, Color c);

    // Scaled copies from now on are stretched plainly and then blended unscaled, rather
    // than blended while stretched: several times faster in the software renderer, and
    // within one step of rounding on the edges that blend (the world's moving sprites).
    void stretchThenBlend(bool on) { stretchThenBlend_ = on; }

    // `local`: x, y the lower left corner; `uv`: x, y the top left of the texture part,
    // w, h its extent, all 0..1.
    void quad(const CachedTexture& tex, const Affine& m, const Rect& local, const Rect& uv, Color tint);
    // The part of a rectangle of `size` swept clockwise from the top by `amount` of a turn.
    void radial(const CachedTexture& tex, const Affine& m, Vec2 size, float amount, Color tint);

    // The output pixels a quad() of `tex` at full alpha makes opaque, whatever was there:
    // the whole copy of a texture opaque throughout (or a plain colour), axis-aligned, in
    // a frame drawn at scale 1; an empty rectangle otherwise. Exact where the copy lies
    // on whole pixels, a pixel inside its edges elsewhere.
    SDL_Rect opaqueArea(const CachedTexture& tex, const Affine& m, const Rect& local) const;

    // A plain colour (tinted white).
    const CachedTexture& white() const { return white_; }
    // A white rounded rectangle mask of this pixel size; none when degenerate. Unless
    // it is to be drawn turned or swept (`whole`), only its corners are a texture.
    std::optional<CachedTexture> roundedRect(float w, float h, float radius, bool whole = false);

private:
    enum class Op : std::int32_t { Clear, Fill, Copy, CopyEx, Geometry };
    // Only 4- and 8-byte members, so that frames compare byte for byte.
    struct Command {
        SDL_Texture* texture;
        Op op;
        std::int32_t blend;
        std::int32_t flip;
        std::uint32_t rgba;
        SDL_Rect src;
        SDL_Rect clip;
        std::int32_t clipped;
        SDL_FRect dst;
        float angle;
        std::int32_t firstVertex, vertexCount, firstIndex, indexCount;
        SDL_Rect opaque[2];  // what it hides of earlier commands, output units
        // A turned copy: how far from its centre its picture reaches, output pixels
        // (0: to its corners).
        float reach;
        std::int32_t spare;  // no padding between commands
    };
    static_assert(sizeof(Command) == sizeof(SDL_Texture*) + 32 * 4, "frames compare byte for byte");
    struct Frame {
        float scaleX = 0, scaleY = 0;
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool sameAs(const Frame& o) const;
        void clear();
    };
    Command& add(Op op);
    void send(const Frame& f);
    // Where `f` differs from the last frame sent, in `dirty_`; false when that is too
    // much to be worth drawing in parts. Needs cull(f) first.
    bool findChanges(const Frame& f);
    void addDirty(SDL_Rect r);
    // Draws `f` again only inside `dirty_`.
    void sendParts(const Frame& f);
    // The output pixels a command can touch, within its clip.
    static SDL_Rect extentOf(const Frame& f, const Command& c);
    // Whether clipping a command changes the pixels it draws inside the clip (stretched,
    // turned or triangulated copies step through their source from the clipped edge).
    static bool drawnWholeOnly(const Command& c);
    void run(const Frame& f, const Command& c);
    // A copy marked to be stretched first, made so; false when it is left to the renderer.
    bool stretchedCopy(const Frame& f, const Command& c);
    // A turned copy into a surface that keeps its pixels, from its pose turned once and
    // kept while it is drawn; false when it is left to the renderer.
    bool turnedCopy(const Command& c);
    struct Turned {
        SDL_Texture* texture;
        SDL_Rect src;
        float w, h, fx, fy, angle;  // its size, where it sits within a pixel, its turn
        std::int32_t flip;
        float reach;
        int outW, outH;
        SDL_Texture* pose;  // turned as SDL turns it, over nothing: its own colours and cover
        int idle;           // frames since one drew it
    };
    void dropTurned(Turned& t);
    static constexpr std::size_t kTurnedKept = 3;
    std::vector<Turned> turned_;
    // The size each turning picture had when last drawn. One whose size changes from
    // frame to frame (a popup growing in) is turned as it is drawn until its size holds:
    // every pose made for it would serve one frame and only add to the memory.
    struct Sized {
        SDL_Texture* texture;
        SDL_Rect src;
        float w, h;
    };
    bool sizeHeld(const Command& c);
    std::vector<Sized> sized_;
    // The colours of a turned texture part without its alpha, from which its poses are
    // made: SDL turns its cover and then its colours onto the pose, two of the passes
    // its own opaque copy takes, without the mask it makes and turns for each.
    struct Colours {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_Texture* colour;
        int idle;  // frames since a pose was made from it
    };
    SDL_Texture* coloursOf(SDL_Texture* texture, const SDL_Rect& src);
    std::vector<Colours> colours_;
    std::uint64_t coloursChecked_ = 0;  // textures made when they were last checked
    // How far from the middle of a texture part its picture reaches, its own pixels:
    // measured once, the first time it is turned.
    float reachOf(SDL_Texture* texture, const SDL_Rect& src);
    struct Reach {
        SDL_Texture* texture;
        SDL_Rect src;
        float radius;
    };
    std::vector<Reach> reaches_;
    std::uint64_t reachesChecked_ = 0;  // textures made when they were last checked
    // The part `src` of a rounded rectangle onto `dst`, piece by piece: plain fills
    // between its corners (a sliced one's only way; a whole mask's when opaque and unscaled).
    void slicedRounded(const CachedTexture& tex, const SDL_Rect& src, const SDL_FRect& dst, int flip, Uint32 rgba);
    // Marks the commands of the frame that would show nothing: clipped away, or hidden
    // by opaque ones drawn later.
    void cull(const Frame& f);
    // Notes what a copy of `src` of the texture hides beneath it.
    void hides(Command& c, const SDL_Rect& src, const CachedTexture& tex);

    SDL_Renderer* r_;
    CachedTexture white_;
    TextureLru<std::uint64_t> shapes_;
    Frame frame_, sent_;
    SDL_Rect clip_{};
    bool clipped_ = false;
    bool stale_ = true;
    bool keepsPixels_ = false;
    bool sentWhole_ = true;
    int sentW_ = 0, sentH_ = 0;  // the output's size when the last frame was sent
    std::vector<SDL_Rect> dirty_;
    std::uint64_t sentGeneration_ = 0;
    std::vector<char> hidden_;
    std::vector<int> parted_;  // 1 + the cover whose surround alone is drawn; 0: whole
    std::vector<SDL_Rect> extents_;
    std::vector<SDL_Rect> covers_;
    bool stretchThenBlend_ = false;
    SDL_Texture* stretched_ = nullptr;  // room for a stretched copy
    int stretchedW_ = 0, stretchedH_ = 0;
    int stretchedIdle_ = 0;  // frames since it was last used
};

std::uint8_t channel(float v);

}  // namespace fh::render
