#include "platform/audio_sdl.h"

#include <SDL.h>

#include "platform/log.h"

namespace fh {

// The mixer is shared with the device's callback thread.
class SdlAudio::Lock {
public:
    explicit Lock(const SdlAudio& a) : device_(a.device_) { SDL_LockAudioDevice(device_); }
    ~Lock() { SDL_UnlockAudioDevice(device_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

SdlAudio::SdlAudio(Resources resources) : resources_(std::move(resources)) {
    sdlAudioInit_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    open_ = sdlAudioInit_ && openDevice();
    if (!open_) {
        // No sound device (a server, a CI box): the dummy driver keeps the mixer and
        // its timing working without one.
        logf("audio: no sound device ({}); using the dummy driver", SDL_GetError());
        if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        sdlAudioInit_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        open_ = sdlAudioInit_ && openDevice();
    }
    if (!open_) {
        logf("audio: the sound device did not open ({}); the game runs silent", SDL_GetError());
        return;
    }
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    SDL_PauseAudioDevice(device_, 0);
}

bool SdlAudio::openDevice() {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // the device may run at its own rate; the mixer converts every sound to it once
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return false;
    format_ = MixFormat{have.freq, have.channels};
    mixer_ = std::make_unique<SoundMixer>(format_);
    return true;
}

void SdlAudio::fill(void* self, std::uint8_t* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    int frameBytes = a->format_.channels * static_cast<int>(sizeof(std::int16_t));
    a->mixer_->render(reinterpret_cast<std::int16_t*>(stream), len / frameBytes);
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    mixer_.reset();
    if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A sound from the cache, else loaded from its file into it; a sound that fails to load
// is kept as none and not tried again.
const Sound* SdlAudio::sound(const std::string& name) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        std::string file = resources_.soundFile(name), why;
        it = sounds_.emplace(name, loadSound(file, format_, &why)).first;
        if (!it->second) logf("audio: sound '{}' did not load from {}: {}", name, file, why);
    }
    return it->second ? &*it->second : nullptr;
}

void SdlAudio::playEffect(const std::string& name) {
    if (!open_ || effectsMuted_) return;
    const Sound* s = sound(name);
    if (!s) return;
    // the effects source plays one-shots over each other; when all its voices are
    // busy the oldest one-shot gives way
    Lock lock(*this);
    mixer_->play(*s);
    ++effectsStarted_;
}

void SdlAudio::playMusic(const std::string& name, bool loop) {
    music_ = name;
    if (!open_) return;
    std::string file = resources_.soundFile(name), why;
    std::unique_ptr<MusicStream> track = MusicStream::open(file, format_, loop, &why);
    if (!track && brokenMusic_.insert(name).second) logf("audio: music '{}' did not load from {}: {}", name, file, why);
    // muted music keeps playing silently, so unmuting resumes it where it is
    std::unique_ptr<MusicStream> before;
    {
        Lock lock(*this);
        before = mixer_->playMusic(std::move(track));
    }
}

void SdlAudio::stopMusic() {
    music_.clear();
    if (!open_) return;
    std::unique_ptr<MusicStream> before;
    {
        Lock lock(*this);
        before = mixer_->stopMusic();
    }
}

void SdlAudio::setMusicMuted(bool muted) {
    musicMuted_ = muted;
    if (!open_) return;
    Lock lock(*this);
    mixer_->setMusicMuted(muted);
}

void SdlAudio::setEffectsMuted(bool muted) {
    effectsMuted_ = muted;
    if (!open_) return;
    Lock lock(*this);
    mixer_->setEffectsMuted(muted);
}

bool SdlAudio::musicPlaying() const {
    if (!open_) return false;
    Lock lock(*this);
    return mixer_->musicPlaying();
}

int SdlAudio::effectsPlaying() const {
    if (!open_) return 0;
    Lock lock(*this);
    return mixer_->voicesPlaying();
}

}  // namespace fh
