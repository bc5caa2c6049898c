#pragma once
// Sound through SDL2_mixer: one music channel and one shared effects source (a few
// mixer channels, so one-shots may overlap). Sounds are resources/sounds/<name>.wav,
// loaded once and kept by name. Music is streamed from its file through the mixer's
// music stream, which runs on across the loop point, so a loop joins its end to its
// start without a gap or a click whatever rate the device runs at. With no sound
// device it opens SDL's dummy driver; if even that fails it stays silent.
#include <map>
#include <string>

#include "platform/resources.h"
#include "platform/services.h"

struct Mix_Chunk;
struct _Mix_Music;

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
    const std::string& music() const { return music_; }  // last music asked for, "" when stopped
    bool musicPlaying() const;
    bool musicMuted() const { return musicMuted_; }
    bool effectsMuted() const { return effectsMuted_; }
    int effectsStarted() const { return effectsStarted_; }  // one-shots that reached the mixer
    int effectsPlaying() const;

    static constexpr int kEffectChannels = 6;

private:
    Mix_Chunk* chunk(const std::string& sound);
    _Mix_Music* track(const std::string& sound);
    void applyVolumes();

    Resources resources_;
    bool open_ = false;
    bool sdlAudioInit_ = false;
    std::string driver_;
    std::map<std::string, Mix_Chunk*> chunks_;  // none for a sound that failed to load
    std::map<std::string, _Mix_Music*> tracks_;  // music, by name; none when it failed
    std::string music_;
    bool musicMuted_ = false, effectsMuted_ = false;
    int effectsStarted_ = 0;
};

}  // namespace fh
