/*
 * Turns WAV files into 16-bit samples and sums one music track and several one-shot effects into a
 * device buffer. An effect is converted whole before it plays, while music is pulled on demand:
 * render() calls read(), which draws converted frames and so makes feed() fetch the next block
 * from the file. The converter changes only sample format and channel count for music; read()
 * changes the rate itself with a four-frame window. Each rendered chunk is added up in 32 bits and
 * then passes through limit() and bend(), whose gain carries over between calls.
 */
#include "platform/sound_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fh {

namespace {
constexpr std::size_t kBlockBytes = 4096;  // read from a music file at a time
constexpr int kChunkSamples = 1024;        // summed at a time, on the stack

SDL_AudioStream* converterTo(MixFormat to, SDL_AudioFormat format, int channels, int rate) {
    return SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, static_cast<Uint8>(to.channels),
                              to.rate);
}

void fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
}

// The sample format of a WAV "fmt " chunk; 0 for one the stream does not read.
SDL_AudioFormat wavFormat(Uint16 tag, Uint16 bits) {
    // Tag 1 is integer PCM and tag 3 IEEE float. Another pairing, such as 24-bit PCM, gives 0,
    // which sends open() on to decodeWhole().
    if (tag == 1 && bits == 8) return AUDIO_U8;
    if (tag == 1 && bits == 16) return AUDIO_S16LSB;
    if (tag == 1 && bits == 32) return AUDIO_S32LSB;
    if (tag == 3 && bits == 32) return AUDIO_F32LSB;
    return 0;
}
}  // namespace

// Put, flush, then get, in that order: the flush makes the converter give up the samples it holds
// back while waiting for more input, so the end of the sound is not lost. Available counts bytes,
// hence the division to size the vector.
std::optional<Sound> loadSound(const std::string& file, MixFormat format, std::string* why) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) {
        fail(why, SDL_GetError());
        return std::nullopt;
    }
    SDL_AudioStream* convert = converterTo(format, spec.format, spec.channels, spec.freq);
    bool ok = convert && SDL_AudioStreamPut(convert, buf, static_cast<int>(len)) == 0 && SDL_AudioStreamFlush(convert) == 0;
    // The converter took its own copy of the bytes in the put, so the WAV buffer can go before the
    // result is read.
    SDL_FreeWAV(buf);
    std::optional<Sound> sound;
    if (ok) {
        sound.emplace();
        sound->samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(convert)) / sizeof(std::int16_t));
        int got = SDL_AudioStreamGet(convert, sound->samples.data(), static_cast<int>(sound->samples.size() * sizeof(std::int16_t)));
        if (got < 0) sound.reset();
    }
    if (!sound) fail(why, SDL_GetError());
    if (convert) SDL_FreeAudioStream(convert);
    return sound;
}

// Walks the chunks up to "data", picks streaming or whole decoding, then sets up the converter and
// the resampler window. An early return needs no cleanup of its own, since the destructor releases
// whatever has been opened by then.
std::unique_ptr<MusicStream> MusicStream::open(const std::string& file, MixFormat format, bool loop, std::string* why) {
    std::unique_ptr<MusicStream> m(new MusicStream);
    m->file_ = SDL_RWFromFile(file.c_str(), "rb");
    if (!m->file_) {
        fail(why, SDL_GetError());
        return nullptr;
    }
    SDL_RWops* f = m->file_;
    char riff[4] = {}, wave[4] = {};
    SDL_RWread(f, riff, 1, 4);
    SDL_ReadLE32(f);
    SDL_RWread(f, wave, 1, 4);
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(wave, "WAVE", 4) != 0) {
        fail(why, "not a WAV file");
        return nullptr;
    }
    // the chunks in order: "fmt " names the samples, "data" holds them
    SDL_AudioFormat sampleFormat = 0;
    Uint16 channels = 0;
    int rate = 0;
    for (;;) {
        char id[4] = {};
        if (SDL_RWread(f, id, 1, 4) != 4) {
            fail(why, "no sample data in the WAV file");
            return nullptr;
        }
        Uint32 size = SDL_ReadLE32(f);
        // RIFF pads a chunk of odd size with one byte that the size leaves out: a size of 17 moves
        // on by 18. The sum is 64-bit, so a huge size cannot wrap it.
        Sint64 next = SDL_RWtell(f) + size + (size & 1);
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
            Uint16 tag = SDL_ReadLE16(f);
            channels = SDL_ReadLE16(f);
            rate = static_cast<int>(SDL_ReadLE32(f));
            SDL_ReadLE32(f);
            SDL_ReadLE16(f);  // the frame size, worked out below rather than trusted
            Uint16 bits = SDL_ReadLE16(f);
            m->blockAlign_ = std::uint32_t(channels) * (bits / 8u);
            if (tag == 0xFFFE && size >= 26) {  // extensible: the real tag opens the sub-format
                // Sixteen bytes are read by now; skipping 8 lands on offset 24, where the
                // sub-format starts, and its two-byte tag ends at 26, the least size accepted
                // above.
                SDL_RWseek(f, 8, RW_SEEK_CUR);
                tag = SDL_ReadLE16(f);
            }
            sampleFormat = wavFormat(tag, bits);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // The walk stops here, so a "fmt " chunk after the data is not seen: channels stays 0
            // and the file is turned down below.
            m->dataStart_ = SDL_RWtell(f);
            m->dataBytes_ = size;
            break;
        }
        if (SDL_RWseek(f, next, RW_SEEK_SET) < 0) {
            fail(why, SDL_GetError());
            return nullptr;
        }
    }
    // A compressed track (IMA-ADPCM: the browser build's, small to download) is decoded
    // whole by SDL as it opens, and played from memory.
    if (sampleFormat == 0 && channels > 0 && !m->decodeWhole(file, sampleFormat, channels, rate, why)) return nullptr;
    // A zero blockAlign_ would divide by zero in the remainders below and in feed().
    if (sampleFormat == 0 || channels == 0 || rate <= 0 || m->blockAlign_ == 0) {
        fail(why, "not a PCM WAV file the mixer plays");
        return nullptr;
    }
    // Only whole frames count: with 4-byte frames, 1003 bytes become 1000.
    m->dataBytes_ -= m->dataBytes_ % m->blockAlign_;
    m->dataLeft_ = m->dataBytes_;
    // Same rate in and out, so that read() alone does the resampling.
    m->convert_ = converterTo(MixFormat{rate, format.channels}, sampleFormat, channels, rate);
    if (!m->convert_) {
        fail(why, SDL_GetError());
        return nullptr;
    }
    m->frameBytes_ = format.channels * static_cast<int>(sizeof(std::int16_t));
    m->loop_ = loop;
    // A whole number of frames, and room for at least one however large it is: 4-byte frames give
    // 4100 bytes, 6-byte frames 4098.
    m->block_.resize(kBlockBytes - kBlockBytes % m->blockAlign_ + m->blockAlign_);
    m->inRate_ = rate;
    m->outRate_ = format.rate;
    m->channels_ = format.channels;
    m->window_.assign(4 * std::size_t(format.channels), 0.0f);
    m->frame_.resize(std::size_t(format.channels));
    // the window starts on the first frame: it and the next two come in now
    if (rate != format.rate)
        for (int i = 0; i < 3; ++i) m->nextFrame();
    return m;
}

// The reader goes before decoded_, because after decodeWhole() it reads from that memory.
MusicStream::~MusicStream() {
    if (convert_) SDL_FreeAudioStream(convert_);
    if (file_) SDL_RWclose(file_);
    if (decoded_) SDL_FreeWAV(decoded_);
}

// Swaps the file for a reader over the decoded samples and overwrites the format values, so feed()
// works the same for both kinds of track.
bool MusicStream::decodeWhole(const std::string& file, std::uint16_t& sampleFormat, std::uint16_t& channels, int& rate,
                              std::string* why) {
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &samples, &bytes)) {
        fail(why, std::string("not a WAV file the mixer plays: ") + SDL_GetError());
        return false;
    }
    decoded_ = samples;
    SDL_RWclose(file_);
    file_ = SDL_RWFromConstMem(samples, static_cast<int>(bytes));
    if (!file_) {
        fail(why, SDL_GetError());
        return false;
    }
    sampleFormat = spec.format;
    channels = spec.channels;
    rate = spec.freq;
    blockAlign_ = std::uint32_t(channels) * (SDL_AUDIO_BITSIZE(spec.format) / 8u);
    dataStart_ = 0;
    dataBytes_ = bytes;
    return true;
}

bool MusicStream::feed() {
    if (flushed_) return false;
    // passBytes_ guards the rewind: a looping track that yielded nothing since the last one ends
    // instead of rewinding forever.
    if (dataLeft_ == 0 && loop_ && passBytes_ > 0) {
        // the loop point: the converter runs on into the track's first sample
        SDL_RWseek(file_, dataStart_, RW_SEEK_SET);
        dataLeft_ = dataBytes_;
        passBytes_ = 0;
    }
    std::size_t want = std::min<std::size_t>(dataLeft_, block_.size() - block_.size() % blockAlign_);
    std::size_t got = want ? SDL_RWread(file_, block_.data(), 1, want) : 0;
    got -= got % blockAlign_;
    if (got < want) dataLeft_ = 0;  // a file cut short ends where it ends
    else dataLeft_ -= static_cast<std::uint32_t>(got);
    passBytes_ += static_cast<std::uint32_t>(got);
    if (got > 0 && SDL_AudioStreamPut(convert_, block_.data(), static_cast<int>(got)) == 0) return true;
    if (got == 0 && loop_ && passBytes_ > 0) return true;  // rewinds on the next block
    // the end of a track that does not loop (or of one with nothing in it)
    SDL_AudioStreamFlush(convert_);
    flushed_ = true;
    return false;
}

// Feeds blocks until enough is converted or the track ends; what is left over stays in the
// converter for the next call. A converter error counts as no frames, which callers take as the
// end.
int MusicStream::readConverted(std::int16_t* out, int frames) {
    int want = frames * frameBytes_;
    while (SDL_AudioStreamAvailable(convert_) < want && feed()) {
    }
    int got = SDL_AudioStreamGet(convert_, out, want);
    return got < 0 ? 0 : got / frameBytes_;
}

// Shifts the window by one frame and appends the next, or silence after the end. The third silent
// frame pushes the last real one out of the middle pair, so the track is played out by then.
bool MusicStream::nextFrame() {
    auto ch = std::size_t(channels_);
    std::copy(window_.begin() + std::ptrdiff_t(ch), window_.end(), window_.begin());
    if (readConverted(frame_.data(), 1) == 0) {
        std::fill(frame_.begin(), frame_.end(), std::int16_t(0));
        ++tail_;
    }
    std::copy(frame_.begin(), frame_.end(), window_.end() - std::ptrdiff_t(ch));
    return tail_ < 3;  // the window still holds some of the track
}

int MusicStream::read(std::int16_t* out, int frames) {
    if (ended_) return 0;
    if (inRate_ == outRate_) {
        // the device runs at the file's rate: its samples as they are
        int got = readConverted(out, frames);
        if (got < frames) ended_ = true;
        return got;
    }
    auto ch = std::size_t(channels_);
    for (int f = 0; f < frames; ++f) {
        // Going from 44100 to 48000, fraction_ runs 0, 44100, then 88200, which takes in one frame
        // and leaves 40200. A file rate above the device's can take in several frames per output
        // frame.
        while (fraction_ >= outRate_) {
            fraction_ -= outRate_;
            if (!nextFrame()) {
                ended_ = true;
                return f;
            }
        }
        // a cubic through the four window frames, between the middle two
        float t = float(fraction_) / float(outRate_);
        for (std::size_t c = 0; c < ch; ++c) {
            float a = window_[c], b = window_[ch + c], d = window_[2 * ch + c], e = window_[3 * ch + c];
            // Gives b at t = 0 and d at t = 1. Between them it can overshoot: 0, 32767, 32767, 0
            // at t = 0.5 comes to about 36863, hence the clamp.
            float v = b + 0.5f * t * (d - a + t * (2 * a - 5 * b + 4 * d - e + t * (3 * (b - d) + e - a)));
            out[std::size_t(f) * ch + c] = std::int16_t(std::clamp(std::lround(v), -32768L, 32767L));
        }
        fraction_ += inRate_;
    }
    return frames;
}

void SoundMixer::play(const Sound& sound) {
    Voice* pick = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.sound) {
            pick = &v;
            break;
        }
        // Reached only while no free voice has turned up; serials rise with each play, so the
        // smallest marks the oldest.
        if (v.started < pick->started) pick = &v;
    }
    *pick = Voice{&sound, 0, ++serial_};
}

std::unique_ptr<MusicStream> SoundMixer::playMusic(std::unique_ptr<MusicStream> track) {
    std::swap(track, music_);
    return track;
}

int SoundMixer::voicesPlaying() const {
    return static_cast<int>(std::count_if(std::begin(voices_), std::end(voices_), [](const Voice& v) { return v.sound; }));
}

namespace {
constexpr float kFullScale = 32767.0f;

// Above the knee a sample bends towards the ceiling: the curve leaves the straight line
// with its slope, so the bend adds no edge of its own.
float bend(float v) {
    // The knee is about 22937 and the room 4915: an input of 27852 comes out near 26680. The
    // result stays within about 27852, so it fits 16 bits.
    const float knee = SoundMixer::kKnee * kFullScale, room = (SoundMixer::kCeiling - SoundMixer::kKnee) * kFullScale;
    const float size = std::fabs(v);
    if (size <= knee) return v;
    return std::copysign(knee + room * std::tanh((size - knee) / room), v);
}
}  // namespace

// One gain serves all channels of a frame, taken from the loudest, so the balance between them
// holds. The gain moves a fraction of the way to its target each frame, so the start of a sudden
// peak gets through it and is left to bend().
void SoundMixer::limit(const std::int32_t* sum, std::int16_t* out, int frames) {
    const auto ch = static_cast<std::size_t>(format_.channels);
    const float rate = static_cast<float>(format_.rate);
    const float attack = 1.0f - std::exp(-1.0f / (0.001f * rate));
    const float release = 1.0f - std::exp(-1.0f / (0.2f * rate));
    const float limit = kLimit * kFullScale;
    for (int f = 0; f < frames; ++f) {
        const std::int32_t* frame = sum + static_cast<std::size_t>(f) * ch;
        float peak = 0;
        for (std::size_t c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(static_cast<float>(frame[c])));
        // A peak of 40000 wants a gain of about 0.64, bringing it to 25558. Silence takes the 1.0
        // branch, so there is no division by zero.
        const float wanted = peak > limit ? limit / peak : 1.0f;
        gain_ += (wanted - gain_) * (wanted < gain_ ? attack : release);
        for (std::size_t c = 0; c < ch; ++c) {
            const float v = bend(static_cast<float>(frame[c]) * gain_);
            out[static_cast<std::size_t>(f) * ch + c] = static_cast<std::int16_t>(std::lround(v));
        }
    }
}

void SoundMixer::render(std::int16_t* out, int frames) {
    // Counted in whole frames so a chunk fits the stack arrays: 512 frames in stereo.
    const int chunkFrames = kChunkSamples / format_.channels;
    std::int32_t sum[kChunkSamples];
    std::int16_t music[kChunkSamples];
    while (frames > 0) {
        int n = std::min(frames, chunkFrames);
        auto samples = static_cast<std::size_t>(n * format_.channels);
        std::fill_n(sum, samples, 0);
        if (music_) {
            // Read even when muted, so the track moves on. A short read leaves the rest of the sum
            // without music.
            auto got = static_cast<std::size_t>(music_->read(music, n) * format_.channels);
            if (!musicMuted_)
                for (std::size_t i = 0; i < got; ++i) sum[i] += music[i];
        }
        for (Voice& v : voices_) {
            if (!v.sound) continue;
            const std::vector<std::int16_t>& s = v.sound->samples;
            // v.at stays below the size between chunks, since a finished voice is cleared below,
            // so the subtraction cannot wrap; an empty sound takes nothing and frees its voice at
            // once.
            std::size_t take = std::min(samples, s.size() - v.at);
            if (!effectsMuted_)
                for (std::size_t i = 0; i < take; ++i) sum[i] += s[v.at + i];
            v.at += take;
            if (v.at >= s.size()) v = Voice{};
        }
        limit(sum, out, n);
        out += samples;
        frames -= n;
    }
}

}  // namespace fh
