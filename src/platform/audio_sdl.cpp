#include "platform/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/log.h"

namespace fh {

namespace {
constexpr int kEffectGroup = 1;

bool openMixer() {
    return Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}
}  // namespace

SdlAudio::SdlAudio(Resources resources) : resources_(std::move(resources)) {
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
    Mix_AllocateChannels(kEffectChannels);
    Mix_GroupChannels(0, kEffectChannels - 1, kEffectGroup);
    applyVolumes();
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [name, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        chunks_.clear();
        for (auto& [name, m] : tracks_)
            if (m) Mix_FreeMusic(m);
        tracks_.clear();
        Mix_CloseAudio();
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
    return loadOnce(chunks_, resources_, sound, [](const char* f) { return Mix_LoadWAV(f); }, "sound");
}

Mix_Music* SdlAudio::track(const std::string& sound) { return loadOnce(tracks_, resources_, sound, Mix_LoadMUS, "music"); }

void SdlAudio::applyVolumes() {
    if (!open_) return;
    for (int ch = 0; ch < kEffectChannels; ++ch) Mix_Volume(ch, effectsMuted_ ? 0 : MIX_MAX_VOLUME);
    Mix_VolumeMusic(musicMuted_ ? 0 : MIX_MAX_VOLUME);
}

void SdlAudio::playEffect(const std::string& sound) {
    if (!open_ || effectsMuted_) return;
    Mix_Chunk* c = chunk(sound);
    if (!c) return;
    // the effects source plays one-shots over each other; when all its channels are
    // busy the oldest one-shot gives way
    int ch = Mix_GroupAvailable(kEffectGroup);
    if (ch < 0) {
        ch = Mix_GroupOldest(kEffectGroup);
        if (ch < 0) return;
        Mix_HaltChannel(ch);
    }
    if (Mix_PlayChannel(ch, c, 0) < 0) {
        logf("audio: sound '{}' did not play: {}", sound, Mix_GetError());
        return;
    }
    ++effectsStarted_;
}

void SdlAudio::playMusic(const std::string& sound, bool loop) {
    music_ = sound;
    if (!open_) return;
    Mix_HaltMusic();
    Mix_Music* m = track(sound);
    if (!m) return;
    // muted music keeps playing silently, so unmuting resumes it where it is
    if (Mix_PlayMusic(m, loop ? -1 : 1) < 0) logf("audio: music '{}' did not play: {}", sound, Mix_GetError());
}

void SdlAudio::stopMusic() {
    music_.clear();
    if (open_) Mix_HaltMusic();
}

void SdlAudio::setMusicMuted(bool muted) {
    musicMuted_ = muted;
    applyVolumes();
}

void SdlAudio::setEffectsMuted(bool muted) {
    effectsMuted_ = muted;
    applyVolumes();
}

bool SdlAudio::musicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }

int SdlAudio::effectsPlaying() const {
    if (!open_) return 0;
    int n = 0;
    for (int ch = 0; ch < kEffectChannels; ++ch) n += Mix_Playing(ch) != 0;
    return n;
}

}  // namespace fh
