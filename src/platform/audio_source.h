#pragma once
// A sound source in the scene: a handle on one of the engine's two channels, the music
// channel or the shared effects channel. The sound controller's music and effects
// sources are these, and so is a popup that chimes as it opens.
//
//   {"type": "AudioSource", "channel": "Effects", "clip": "popup", "playOnActivate": true}
//
// There is one channel of each kind, so every source on a channel shares its mute.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

enum class AudioChannel { Music, Effects };

class AudioSource : public Component {
public:
    AudioChannel channel = AudioChannel::Effects;
    std::string clip;             // a sound name: resources/sounds/<clip>.wav
    bool loop = true;             // music: the clip starts over at its end, with no gap
    bool playOnActivate = false;  // plays `clip` each time the object becomes active

    bool mute() const;
    void setMute(bool on);
    // Music: starts `clip` from its beginning (silently while muted). Effects: plays
    // `clip` once, unless muted.
    void Play();
    // Music: stops the music. One-shots of effects run out by themselves.
    void Stop();
    // Plays `sound` once on the effects channel, over whatever plays; nothing while
    // effects are muted.
    void PlayOneShot(const std::string& sound);

    void fields(Fields& f) override;
    void onActivate() override;
};

// Scenes write the channel by name: "Music" or "Effects".
template <>
struct FieldCodec<AudioChannel> {
    static std::string kind() { return "\"Music\" or \"Effects\""; }
    static void load(const nlohmann::json& j, AudioChannel& v, LoadContext& ctx);
    static void copy(const AudioChannel& s, AudioChannel& d, CopyContext&) { d = s; }
    static GameObject* object(AudioChannel&, int) { return nullptr; }
};

}  // namespace fh
