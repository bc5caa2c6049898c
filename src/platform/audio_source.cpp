/*
 * Turns a scene object's sound settings into calls on the engine's audio service, which holds the
 * mutes and the playing track. Activation can lead through Play to playMusic or PlayOneShot.
 */
#include "platform/audio_source.h"

#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

bool AudioSource::mute() const {
    return channel == AudioChannel::Music ? audio().isMusicMuted() : audio().isEffectsMuted();
}

void AudioSource::setMute(bool on) {
    if (channel == AudioChannel::Music)
        audio().setMusicMuted(on);
    else
        audio().setEffectsMuted(on);
}

void AudioSource::Play() {
    if (clip.empty()) return;
    // Music goes through even while muted, so unmuting finds the track running; a muted one-shot
    // is dropped for good.
    if (channel == AudioChannel::Music)
        audio().playMusic(clip, loop);
    else
        PlayOneShot(clip);
}

void AudioSource::Stop() {
    // Stops the shared track, even if another source started it.
    if (channel == AudioChannel::Music) audio().stopMusic();
}

void AudioSource::PlayOneShot(const std::string& sound) {
    // Ignores `channel`: a Music source's one-shot also obeys the effects mute.
    if (sound.empty() || audio().isEffectsMuted()) return;
    audio().playEffect(sound);
}

void AudioSource::fields(Fields& f) {
    f.field("channel", channel);
    f.field("clip", clip);
    f.field("loop", loop);
    f.field("playOnActivate", playOnActivate);
    f.operation("Play", this, &AudioSource::Play);
    f.operation("Stop", this, &AudioSource::Stop);
}

void AudioSource::onActivate() {
    if (playOnActivate) Play();
}

void FieldCodec<AudioChannel>::load(const nlohmann::json& j, AudioChannel& v, LoadContext& ctx) {
    std::string name = j.get<std::string>();
    // Case matters: "music" throws, leaving `v` unchanged.
    if (name == "Music")
        v = AudioChannel::Music;
    else if (name == "Effects")
        v = AudioChannel::Effects;
    else
        throw SceneError(ctx.where + ": channel '" + name + "' is neither \"Music\" nor \"Effects\"");
}

FH_COMPONENT(AudioSource)

}  // namespace fh
