#pragma once
// The game's own mixer on SDL's audio: one music track streamed from its file and a few
// effect voices, summed into the device's buffer. Everything here runs without a
// device, so the mixing can be fed a buffer directly; SdlAudio runs it from the audio
// callback under the device lock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_RWops;
struct _SDL_AudioStream;

namespace fh {

// What the mixer writes: interleaved native-endian 16-bit frames.
struct MixFormat {
    int rate = 44100;
    int channels = 2;
};

// A one-shot, converted once to the mixer's format.
struct Sound {
    std::vector<std::int16_t> samples;  // interleaved
};

// A whole WAV file converted to `format`; none, with SDL's reason in `why`, when it does
// not load.
std::optional<Sound> loadSound(const std::string& file, MixFormat format, std::string* why = nullptr);

// A PCM WAV file read a few KB at a time and converted on the way, so a long track never
// sits whole in memory. A looping track rewinds to its first sample at its end and feeds
// the converter on without a break, so the seam is as smooth as the file's own.
class MusicStream {
public:
    // None, with the reason in `why`, for a file that is missing or not a PCM WAV.
    static std::unique_ptr<MusicStream> open(const std::string& file, MixFormat format, bool loop,
                                             std::string* why = nullptr);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Up to `frames` frames into `out`; fewer only once a track that does not loop has
    // ended.
    int read(std::int16_t* out, int frames);
    bool ended() const { return ended_; }

private:
    MusicStream() = default;
    bool feed();  // one block from the file into the converter; false at the track's end
    int readConverted(std::int16_t* out, int frames);
    bool nextFrame();  // one more source frame into the resampler's window
    // A file the stream cannot read as it plays, decoded whole; its samples then come
    // from memory.
    bool decodeWhole(const std::string& file, std::uint16_t& sampleFormat, std::uint16_t& channels, int& rate,
                     std::string* why);

    SDL_RWops* file_ = nullptr;
    std::uint8_t* decoded_ = nullptr;  // the whole track's samples, when decoded at opening
    _SDL_AudioStream* convert_ = nullptr;
    std::int64_t dataStart_ = 0;
    std::uint32_t dataBytes_ = 0, dataLeft_ = 0;
    std::uint32_t blockAlign_ = 1;
    std::uint32_t passBytes_ = 0;  // read since the last rewind
    int frameBytes_ = 4;           // of the converted frames
    bool loop_ = false, flushed_ = false, ended_ = false;
    std::vector<std::uint8_t> block_;
    // SDL's converter is fed block by block, and changing the rate in it would nudge
    // the timing at each block's edge; the rate is changed here, one position for the
    // whole track, so its timing runs on unbroken through blocks and the loop point.
    int inRate_ = 0, outRate_ = 0, channels_ = 2;
    int fraction_ = 0;         // between window frames 1 and 2, in steps of 1/outRate_
    int tail_ = 0;             // silent frames fed in after the track's end
    std::vector<float> window_;  // four frames, oldest first
    std::vector<std::int16_t> frame_;
};

class SoundMixer {
public:
    static constexpr int kVoices = 6;

    explicit SoundMixer(MixFormat format) : format_(format) {}
    MixFormat format() const { return format_; }

    // Starts a one-shot on a free voice, else on the one that started longest ago. The
    // sound must outlive its voice.
    void play(const Sound& sound);
    // The track now playing, if any, is handed back so it is closed outside the device lock.
    std::unique_ptr<MusicStream> playMusic(std::unique_ptr<MusicStream> track);
    std::unique_ptr<MusicStream> stopMusic() { return playMusic(nullptr); }
    // Muted music keeps running silently; muted voices run on unheard.
    void setMusicMuted(bool muted) { musicMuted_ = muted; }
    void setEffectsMuted(bool muted) { effectsMuted_ = muted; }

    bool musicPlaying() const { return music_ && !music_->ended(); }
    int voicesPlaying() const;

    // Fills `frames` frames of `out`: the music and every voice summed, then limited so
    // that no sum clips: below the limiter's knee it passes as it is; louder, the gain
    // comes down within a millisecond and recovers over a fifth of a second, and what
    // still rises past the knee bends smoothly towards the ceiling, never reaching it.
    void render(std::int16_t* out, int frames);

    // The limiter's levels, of full scale: sums above kLimit turn the gain down; nothing
    // comes out louder than kCeiling (-1.4 dBFS).
    static constexpr float kKnee = 0.70f;
    static constexpr float kLimit = 0.78f;
    static constexpr float kCeiling = 0.85f;

private:
    void limit(const std::int32_t* sum, std::int16_t* out, int frames);

    struct Voice {
        const Sound* sound = nullptr;
        std::size_t at = 0;
        std::uint64_t started = 0;
    };

    MixFormat format_;
    Voice voices_[kVoices];
    std::uint64_t serial_ = 0;
    std::unique_ptr<MusicStream> music_;
    bool musicMuted_ = false, effectsMuted_ = false;
    float gain_ = 1;  // the limiter's, carried from one buffer to the next
};

}  // namespace fh
