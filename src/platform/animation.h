#pragma once
// A small animation player. Clips are scene data: tracks of keyframes on the object
// or a child (scale, position, rotation, alpha, active), an optional loop, and events
// that call a bound operation at a time (at the end, typically).
//
//   {"type": "Animator", "clips": [{"name": "Show", "length": 0.5, "loop": false,
//      "tracks": [{"path": ".", "property": "scale", "keys": [[0, 0.5], [0.5, 1]]}],
//      "events": [{"time": 0.5, "call": {"call": "PopupFish.End"}}]}],
//    "rate": 10 on a clip poses it ten times a second rather than every frame
//    "triggers": {"Open": "Show"}, "playOnActivate": "Show"}
//
// Time runs at deltaTime() * speed while the animator is enabled on an active object
// (disabled: it holds). Events fire once as the time passes them; a clip that does not
// loop stops at its end holding the last values. Operations for bindings: SetTrigger,
// Play, Stop.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

struct AnimKey {
    float time = 0;
    float value = 0;
};
struct AnimTrack {
    std::string path = ".";     // object, relative to the animator's object
    std::string property;       // "scale", "scaleX", "scaleY", "posX", "posY", "rotation", "alpha", "active"
    std::vector<AnimKey> keys;  // linear between keys; "active" switches at each key (>= 0.5: shown)
};
struct AnimEvent {
    float time = 0;
    OperationBinding call;
};
struct AnimClip {
    std::string name;
    float length = 1;
    bool loop = false;
    // Poses a second: a decorative loop shown at a low rate of its own takes a new pose
    // only this often, so the frames between show the same picture (0: every frame).
    float rate = 0;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
};

class Animator : public Component {
public:
    std::vector<AnimClip> clips;
    std::map<std::string, std::string> triggers;  // trigger name -> clip name
    std::string playOnActivate;                    // clip started on activation, if any
    float speed = 1;

    void fields(Fields& f) override;
    void onActivate() override;
    void onFrame() override;

    void play(const std::string& clip);
    void setTrigger(const std::string& trigger);
    void stop();
    bool isPlaying() const { return current_ >= 0; }
    const std::string& currentClip() const;
    float clipTime() const { return time_; }
    // Moves the current clip on by `seconds` of game time (times speed); onFrame does
    // this with the frame's time.
    void advance(float seconds);

private:
    void apply(const AnimClip& clip, float t);
    bool fireEvents(float t, std::uint64_t run);
    int current_ = -1;
    float time_ = 0;
    float eventsDoneUpTo_ = -1;
    double posePhase_ = 0;
    double lastPose_ = -1;       // the low-rate pose applied last       // a low-rate clip's start past the last step of its rate  // events at or before this time have fired this pass
    std::uint64_t run_ = 0;      // counts play/stop calls, so events notice a switch
};

}  // namespace fh
