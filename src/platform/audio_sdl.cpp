#include "platform/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/late_library.h"
#include "platform/log.h"

namespace fh {

namespace {
constexpr int kEffectGroup = 1;

// SDL_mixer, opened with the sound device once the first frame is up: it brings the
// decoders of every music format with it.
struct Mixer {
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_GroupChannels) GroupChannels;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_HaltMusic) HaltMusic;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_FreeMusic) FreeMusic;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_LoadWAV) LoadWAV;
    decltype(&::Mix_LoadMUS) LoadMUS;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_VolumeMusic) VolumeMusic;
    decltype(&::Mix_GroupAvailable) GroupAvailable;
    decltype(&::Mix_GroupOldest) GroupOldest;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_PlayMusic) PlayMusic;
    decltype(&::Mix_PlayingMusic) PlayingMusic;
    decltype(&::Mix_Playing) Playing;
};

const Mixer* loadMixer(std::string* why = nullptr) {
    static LateLibrary lib("libSDL2_mixer-2.0.so.0");
    static const Mixer* loaded = [] {
        static Mixer m{};
        lib.bind(m.OpenAudio, "Mix_OpenAudio");
        lib.bind(m.AllocateChannels, "Mix_AllocateChannels");
        lib.bind(m.GroupChannels, "Mix_GroupChannels");
        lib.bind(m.HaltChannel, "Mix_HaltChannel");
        lib.bind(m.HaltMusic, "Mix_HaltMusic");
        lib.bind(m.FreeChunk, "Mix_FreeChunk");
        lib.bind(m.FreeMusic, "Mix_FreeMusic");
        lib.bind(m.CloseAudio, "Mix_CloseAudio");
        lib.bind(m.LoadWAV, "Mix_LoadWAV");
        lib.bind(m.LoadMUS, "Mix_LoadMUS");
        lib.bind(m.Volume, "Mix_Volume");
        lib.bind(m.VolumeMusic, "Mix_VolumeMusic");
        lib.bind(m.GroupAvailable, "Mix_GroupAvailable");
        lib.bind(m.GroupOldest, "Mix_GroupOldest");
        lib.bind(m.PlayChannel, "Mix_PlayChannel");
        lib.bind(m.PlayMusic, "Mix_PlayMusic");
        lib.bind(m.PlayingMusic, "Mix_PlayingMusic");
        lib.bind(m.Playing, "Mix_Playing");
        return lib.ok() ? &m : nullptr;
    }();
    if (!loaded && why) *why = lib.error();
    return loaded;
}

// Only once the mixer has loaded: the sound device is open only then.
const Mixer& mix() { return *loadMixer(); }

bool openMixer() {
    return mix().OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}
}  // namespace

SdlAudio::SdlAudio(Resources resources) : resources_(std::move(resources)) {
    std::string why;
    if (!loadMixer(&why)) {
        logf("audio: no mixer ({}); the game runs silent", why);
        return;
    }
    sdlAudioInit_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    open_ = sdlAudioInit_ && openMixer();
    if (!open_) {
        // No sound device (a server, a CI box): the dummy driver keeps the mixer and
        // its timing working without one.
        logf("audio: no sound device ({}); using the dummy driver", SDL_GetError());
        if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        sdlAudioInit_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        open_ = sdlAudioInit_ && openMixer();
    }
    if (!open_) {
        logf("audio: the mixer did not open ({}); the game runs silent", SDL_GetError());
        return;
    }
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    mix().AllocateChannels(kEffectChannels);
    mix().GroupChannels(0, kEffectChannels - 1, kEffectGroup);
    applyVolumes();
}

SdlAudio::~SdlAudio() {
    if (open_) {
        mix().HaltChannel(-1);
        mix().HaltMusic();
        for (auto& [name, c] : chunks_)
            if (c) mix().FreeChunk(c);
        chunks_.clear();
        for (auto& [name, m] : tracks_)
            if (m) mix().FreeMusic(m);
        tracks_.clear();
        mix().CloseAudio();
    }
    if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
// A sound from the cache, else loaded from its file into it; a sound that fails to load
// is kept as none and not tried again.
template <class T, class Load>
T* loadOnce(std::map<std::string, T*>& cache, const Resources& resources, const std::string& sound, Load load,
            const char* kind) {
    auto it = cache.find(sound);
    if (it != cache.end()) return it->second;
    std::string file = resources.soundFile(sound);
    T* loaded = load(file.c_str());
    if (!loaded) logf("audio: {} '{}' did not load from {}: {}", kind, sound, file, Mix_GetError());
    cache[sound] = loaded;
    return loaded;
}
}  // namespace

Mix_Chunk* SdlAudio::chunk(const std::string& sound) {
    return loadOnce(chunks_, resources_, sound, [](const char* f) { return mix().LoadWAV(f); }, "sound");
}

Mix_Music* SdlAudio::track(const std::string& sound) { return loadOnce(tracks_, resources_, sound, mix().LoadMUS, "music"); }

void SdlAudio::applyVolumes() {
    if (!open_) return;
    for (int ch = 0; ch < kEffectChannels; ++ch) mix().Volume(ch, effectsMuted_ ? 0 : MIX_MAX_VOLUME);
    mix().VolumeMusic(musicMuted_ ? 0 : MIX_MAX_VOLUME);
}

void SdlAudio::playEffect(const std::string& sound) {
    if (!open_ || effectsMuted_) return;
    Mix_Chunk* c = chunk(sound);
    if (!c) return;
    // the effects source plays one-shots over each other; when all its channels are
    // busy the oldest one-shot gives way
    int ch = mix().GroupAvailable(kEffectGroup);
    if (ch < 0) {
        ch = mix().GroupOldest(kEffectGroup);
        if (ch < 0) return;
        mix().HaltChannel(ch);
    }
    if (mix().PlayChannel(ch, c, 0) < 0) {
        logf("audio: sound '{}' did not play: {}", sound, Mix_GetError());
        return;
    }
    ++effectsStarted_;
}

void SdlAudio::playMusic(const std::string& sound, bool loop) {
    music_ = sound;
    if (!open_) return;
    mix().HaltMusic();
    Mix_Music* m = track(sound);
    if (!m) return;
    // muted music keeps playing silently, so unmuting resumes it where it is
    if (mix().PlayMusic(m, loop ? -1 : 1) < 0) logf("audio: music '{}' did not play: {}", sound, Mix_GetError());
}

void SdlAudio::stopMusic() {
    music_.clear();
    if (open_) mix().HaltMusic();
}

void SdlAudio::setMusicMuted(bool muted) {
    musicMuted_ = muted;
    applyVolumes();
}

void SdlAudio::setEffectsMuted(bool muted) {
    effectsMuted_ = muted;
    applyVolumes();
}

bool SdlAudio::musicPlaying() const { return open_ && mix().PlayingMusic() != 0; }

int SdlAudio::effectsPlaying() const {
    if (!open_) return 0;
    int n = 0;
    for (int ch = 0; ch < kEffectChannels; ++ch) n += mix().Playing(ch) != 0;
    return n;
}

}  // namespace fh
