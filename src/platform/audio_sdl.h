#pragma once
// Sound on SDL's own audio device, mixed by the game (platform/sound_mixer.h): one music
// channel and one shared effects source of a few voices, so one-shots may overlap.
// Sounds are resources/sounds/<name>.wav, loaded once and kept by name. Music is
// streamed from its file a few KB at a time and runs on across the loop point, so a
// loop joins its end to its start without a gap or a click whatever rate the device
// runs at. With no sound device it opens SDL's dummy driver; if even that fails it
// stays silent.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/resources.h"
#include "platform/services.h"
#include "platform/sound_mixer.h"

namespace fh {

class SdlAudio : public Audio {
public:
    explicit SdlAudio(Resources resources);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playEffect(const std::string& sound) override;
    void playMusic(const std::string& sound, bool loop) override;
    void stopMusic() override;
    void setMusicMuted(bool muted) override;
    void setEffectsMuted(bool muted) override;
    bool isMusicMuted() const override { return musicMuted_; }
    bool isEffectsMuted() const override { return effectsMuted_; }

    bool deviceOpen() const { return open_; }
    const std::string& driver() const { return driver_; }
    MixFormat deviceFormat() const { return format_; }  // 16-bit native samples
    const std::string& music() const { return music_; }  // last music asked for, "" when stopped
    bool musicPlaying() const;
    bool musicMuted() const { return musicMuted_; }
    bool effectsMuted() const { return effectsMuted_; }
    int effectsStarted() const { return effectsStarted_; }  // one-shots that reached the mixer
    int effectsPlaying() const;

    static constexpr int kEffectChannels = SoundMixer::kVoices;

private:
    class Lock;
    bool openDevice();
    static void fill(void* self, std::uint8_t* stream, int len);
    const Sound* sound(const std::string& name);

    Resources resources_;
    bool open_ = false;
    bool sdlAudioInit_ = false;
    std::string driver_;
    std::uint32_t device_ = 0;
    MixFormat format_;
    std::unique_ptr<SoundMixer> mixer_;  // run by the device's callback, under its lock
    std::map<std::string, std::optional<Sound>> sounds_;  // none for a sound that failed to load
    std::set<std::string> brokenMusic_;  // told once in the log
    std::string music_;
    bool musicMuted_ = false, effectsMuted_ = false;
    int effectsStarted_ = 0;
};

}  // namespace fh
