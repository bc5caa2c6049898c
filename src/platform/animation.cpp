/*
 * Loads animation clips from scene JSON and plays them on scene objects, one clip at a time per
 * Animator. The codecs validate and sort the data at load, and playback relies on that. play
 * selects a clip and poses it at time 0; each frame then goes through advance, which moves the
 * time, has apply write the track values and then has fireEvents call the bindings that are due.
 * Since a binding may itself play or stop a clip, both of those raise run_, and advance gives up
 * its pass when the number has changed.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace fh {

// ---- clips as scene data ------------------------------------------------------------------

// A key is [time, value].
template <>
struct FieldCodec<AnimKey> {
    // Reads by position with at(), which throws when an element is missing.
    static void load(const nlohmann::json& j, AnimKey& v, LoadContext&) {
        v.time = j.at(0).get<float>();
        v.value = j.at(1).get<float>();
    }
    static void copy(const AnimKey& s, AnimKey& d, CopyContext&) { d = s; }
    static GameObject* object(AnimKey&, int) { return nullptr; }
    static std::string kind() { return "[time, value]"; }
};

template <>
struct FieldCodec<AnimTrack> {
    static void load(const nlohmann::json& j, AnimTrack& v, LoadContext& ctx) {
        v.path = j.value("path", std::string("."));
        v.property = j.at("property").get<std::string>();
        static const char* known[] = {"scale", "scaleX", "scaleY", "posX", "posY", "rotation", "alpha", "active"};
        // Checked at load because apply has no branch for an unknown name and would silently do
        // nothing with it.
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return v.property == k; }))
            throw SceneError(ctx.where + ": unknown animated property '" + v.property + "'");
        FieldCodec<std::vector<AnimKey>>::load(j.at("keys"), v.keys, ctx);
        // sample and sampleStep search by time and need sorted keys. The stable sort keeps the
        // written order of keys at equal times, so a pair makes a jump: with [0, 0], [0.5, 1],
        // [0.5, 3], the value climbs towards 1 and is 3 from 0.5 on.
        std::stable_sort(v.keys.begin(), v.keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
    }
    // Plain assignment is enough, because a track names its object by path and holds no reference
    // to one.
    static void copy(const AnimTrack& s, AnimTrack& d, CopyContext&) { d = s; }
    static GameObject* object(AnimTrack&, int) { return nullptr; }
    static std::string kind() { return "track"; }
};

template <>
struct FieldCodec<AnimEvent> {
    static void load(const nlohmann::json& j, AnimEvent& v, LoadContext& ctx) {
        v.time = j.at("time").get<float>();
        FieldCodec<OperationBinding>::load(j.at("call"), v.call, ctx);
    }
    // The call refers to a target object, so it is copied through its own codec with the copy
    // context.
    static void copy(const AnimEvent& s, AnimEvent& d, CopyContext& ctx) {
        d.time = s.time;
        FieldCodec<OperationBinding>::copy(s.call, d.call, ctx);
    }
    static GameObject* object(AnimEvent& v, int) { return v.call.target.get(); }
    static std::string kind() { return "event"; }
};

template <>
struct FieldCodec<AnimClip> {
    static void load(const nlohmann::json& j, AnimClip& v, LoadContext& ctx) {
        v.name = j.at("name").get<std::string>();
        v.length = j.value("length", 1.f);
        v.loop = j.value("loop", false);
        v.rate = j.value("rate", 0.f);
        // Written as a negation so that NaN is refused too. Infinity passes the first test and
        // needs the second; it would make the pose step 1 / rate zero.
        if (!(v.rate >= 0) || !std::isfinite(v.rate))
            throw SceneError(ctx.where + ": clip '" + v.name + "' needs a rate of 0 or above");
        // A looping clip of length 0 would never use up its time, and the loop in advance would
        // not end.
        if (!(v.length > 0)) throw SceneError(ctx.where + ": clip '" + v.name + "' needs a length above 0");
        if (j.contains("tracks")) FieldCodec<std::vector<AnimTrack>>::load(j["tracks"], v.tracks, ctx);
        if (j.contains("events")) FieldCodec<std::vector<AnimEvent>>::load(j["events"], v.events, ctx);
    }
    static void copy(const AnimClip& s, AnimClip& d, CopyContext& ctx) {
        d.name = s.name;
        d.length = s.length;
        d.loop = s.loop;
        d.rate = s.rate;
        d.tracks = s.tracks;
        // Tracks are copied as they are, but events go through their codec for the sake of their
        // call targets.
        FieldCodec<std::vector<AnimEvent>>::copy(s.events, d.events, ctx);
    }
    static GameObject* object(AnimClip&, int) { return nullptr; }
    static std::string kind() { return "clip"; }
};


// ---- Animator -----------------------------------------------------------------------------------

FH_COMPONENT(Animator)

namespace {

constexpr float kEndSlack = 1e-5f;

// Interpolates linearly and holds the first and last values outside the keys. With keys [0, 0.5]
// and [0.5, 1], t = 0.25 is halfway and gives 0.75.
float sample(const std::vector<AnimKey>& keys, float t) {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two returns above leave t strictly between the first and last key times, so next is a
    // real key and has one before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey& k) { return x < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    if (span <= 0) return next->value;
    float f = (t - prev->time) / span;
    return prev->value + (next->value - prev->value) * f;
}

// Shown or hidden as the latest key at or before t says: keys are switch times.
float sampleStep(const std::vector<AnimKey>& keys, float t) {
    if (keys.empty()) return 0;
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey& k) { return x < k.time; });
    return next == keys.begin() ? keys.front().value : (next - 1)->value;
}

// Writes to whichever of the three components the object has and leaves their red, green and blue
// alone.
void setAlpha(GameObject& o, float a) {
    if (auto* image = o.getComponent<Image>()) image->color.a = a;
    if (auto* text = o.getComponent<Text>()) text->color.a = a;
    if (auto* sprite = o.getComponent<SpriteRenderer>()) sprite->color.a = a;
}

}  // namespace

void Animator::fields(Fields& f) {
    f.required("clips", clips);
    f.field("triggers", triggers);
    f.field("playOnActivate", playOnActivate);
    f.field("speed", speed);
    f.operation("SetTrigger", this, &Animator::setTrigger);
    f.operation("Play", this, &Animator::play);
    f.operation("Stop", this, &Animator::stop);
}

// Each activation starts the named clip again from time 0.
void Animator::onActivate() {
    if (!playOnActivate.empty()) play(playOnActivate);
}

void Animator::onFrame() { advance(float(deltaTime())); }

void Animator::advance(float seconds) {
    if (current_ < 0 || current_ >= int(clips.size())) return;
    float dt = seconds * speed;
    if (!(dt > 0)) return;  // a speed of 0 (or below) holds the pose
    // Remembered before any event runs, to tell afterwards whether this is still the same
    // playback.
    const std::uint64_t run = run_;
    time_ += dt;
    // whole loops at a high speed: each pass fires its events once
    while (true) {
        const AnimClip& clip = clips[std::size_t(current_)];
        // frame times add up with float error: a hair short of the end is the end
        bool ended = time_ >= clip.length - kEndSlack;
        float upTo = ended ? clip.length : time_;
        // The pose goes first, so an event's operation finds the objects as they stand at that
        // time. Passing the exact length at the end lets an event placed there fire despite float
        // error.
        apply(clip, upTo);
        // An event has switched or stopped the clip, so time_ and current_ are no longer this
        // pass's to change.
        if (!fireEvents(upTo, run)) return;
        if (!ended) return;
        if (!clip.loop) {
            time_ = clip.length;
            // isPlaying turns false, while the objects keep the end pose just applied.
            current_ = -1;
            return;
        }
        // Carries the excess into the next pass: with length 0.5 and time 1.3, passes end at 1.3
        // and 0.8, and a last one poses at 0.3. The max covers an end accepted slightly early,
        // where the difference is below zero.
        time_ = std::max(0.f, time_ - clip.length);
        // A value of -1 rather than 0 lets events at time 0 fire in every pass.
        eventsDoneUpTo_ = -1;
        // The next pass starts elsewhere between two clock steps: at rate 10, a phase of 0.04 and
        // length 0.25 give 0.29, which leaves 0.09.
        if (clip.rate > 0) posePhase_ = std::fmod(posePhase_ + double(clip.length), 1.0 / double(clip.rate));
    }
}

// Fires the events of the current clip that are due up to `t`; false when one of them
// started, stopped or switched the clip (or took the object away).
bool Animator::fireEvents(float t, std::uint64_t run) {
    const AnimClip& clip = clips[std::size_t(current_)];
    std::vector<const AnimEvent*> due;
    for (auto& e : clip.events)
        if (e.time > eventsDoneUpTo_ && e.time <= t) due.push_back(&e);
    std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
    // Set before the calls, because an event that plays a clip resets this to -1, and writing it
    // afterwards would make the new clip miss its early events.
    eventsDoneUpTo_ = t;
    if (due.empty()) return true;
    // the events may change the clip list's owner: keep this component alive meanwhile
    auto keep = shared_from_this();
    // The bindings are copied because an operation may change the clips, leaving the pointers in
    // due dangling.
    std::vector<OperationBinding> calls;
    for (auto* e : due) calls.push_back(e->call);
    for (auto& call : calls) {
        call.call();
        // The remaining due events of the old playback are dropped.
        if (run_ != run) return false;
    }
    return true;
}

void Animator::apply(const AnimClip& clip, float t) {
    if (!owner()) return;
    // Between its poses a low-rate clip holds the last one; its end is a pose too. The
    // poses fall on the game clock's steps of the rate, so that loops of one rate take
    // theirs in the same frames.
    if (clip.rate > 0 && t < clip.length) {
        const double clipTime = t, step = 1.0 / double(clip.rate);
        // Counts clock steps from the last one at or before the pass began. At rate 10 with phase
        // 0.04, t = 0.13 gives 0.17 / 0.1, so pose 1, shown at clip time 0.06. The small addend
        // keeps float error from dropping an exact step to the one before.
        const double pose = std::floor((double(t) + posePhase_) / step + 1e-6);
        // Pose 0 may lie before the clip's start, at -0.04 in that example, and is held at 0.
        t = float(std::max(0.0, pose * step - posePhase_));
        // The next pose is due when the clock reaches the next step.
        Scene& scene = gameObject().scene();
        // In the same example the next pose is at clip time 0.16, so 0.03 from now. The flag says
        // whether this call moved to a new pose.
        scene.notePose(scene.time() + (pose + 1) * step - posePhase_ - clipTime, pose != lastPose_);
        lastPose_ = pose;
    }
    for (auto& track : clip.tracks) {
        // Paths are looked up at each pose, and a track whose object is not found is skipped
        // quietly.
        GameObject* target = track.path == "." || track.path.empty() ? owner()
                                                                      : gameObject().scene().findFrom(owner(), track.path);
        if (!target || track.keys.empty()) continue;
        const std::string& p = track.property;
        float v = p == "active" ? sampleStep(track.keys, t) : sample(track.keys, t);
        Transform& tr = target->transform;
        if (p == "scale") {
            tr.localScale.x = v;
            tr.localScale.y = v;
        } else if (p == "scaleX") {
            tr.localScale.x = v;
        } else if (p == "scaleY") {
            tr.localScale.y = v;
        } else if (p == "posX") {
            tr.localPosition.x = v;
        } else if (p == "posY") {
            tr.localPosition.y = v;
        } else if (p == "rotation") {
            tr.localRotation = v;
        } else if (p == "alpha") {
            setAlpha(*target, v);
        } else if (p == "active") {
            target->setActive(v >= 0.5f);
        }
    }
}

// Starts the clip from the beginning, even if it is already running. An unknown name is logged and
// leaves the current playback as it was.
void Animator::play(const std::string& clip) {
    auto it = std::find_if(clips.begin(), clips.end(), [&](const AnimClip& c) { return c.name == clip; });
    if (it == clips.end()) {
        logf("{}: Animator has no clip '{}'", owner() ? gameObject().path() : std::string("?"), clip);
        return;
    }
    ++run_;
    current_ = int(it - clips.begin());
    time_ = 0;
    eventsDoneUpTo_ = -1;
    // No real pose is negative, so the first one counts as new.
    lastPose_ = -1;
    // Where the clip starts between two steps of the game clock at its rate.
    if (it->rate > 0 && owner()) {
        const double step = 1.0 / double(it->rate), now = gameObject().scene().time();
        // The time since the last clock step: at 12.34 s and rate 10 that step is 12.3, so the
        // phase is 0.04.
        posePhase_ = now - std::floor(now / step + 1e-6) * step;
    } else {
        posePhase_ = 0;
    }
    // Shows the first pose at once rather than a frame later. Events at time 0 wait for the next
    // advance.
    apply(*it, 0);
}

void Animator::setTrigger(const std::string& trigger) {
    auto it = triggers.find(trigger);
    if (it == triggers.end()) {
        logf("{}: Animator has no trigger '{}'", owner() ? gameObject().path() : std::string("?"), trigger);
        return;
    }
    play(it->second);
}

// Leaves the objects and time_ as they are. Raising run_ also cancels the rest of a batch when an
// event makes this call.
void Animator::stop() {
    ++run_;
    current_ = -1;
}

const std::string& Animator::currentClip() const {
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    // It is given after a stop and after a non-looping clip has ended.
    static const std::string none;
    if (current_ < 0 || current_ >= int(clips.size())) return none;
    return clips[std::size_t(current_)].name;
}

}  // namespace fh
