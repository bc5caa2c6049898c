#pragma once
// Tweens: an object moves to a point over some seconds of game time along an easing
// curve, then a call-back runs.
//
//   moveTo(*this, *icon, target, 0.8f, Ease::InBack, [icon] { icon->setActive(false); });
//
// The curves are the usual named ones (Linear, InQuad, OutBack, InOutSine, ...); a scene
// names a curve by that name.
#include <functional>
#include <optional>
#include <string>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"

namespace fh {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Progress along the curve at time t in [0, 1] (clamped): 0 at 0, 1 at 1; the Back and
// Elastic curves overshoot in between.
float ease(Ease curve, float t);

const char* easeName(Ease curve);
std::optional<Ease> easeByName(const std::string& name);

// Moves `object`'s world position from where it is now to `to` in `seconds` of game
// time along `curve`, then runs `onComplete`. The first step is taken in the next frame,
// so the call-back never runs inside this call, even for no time at all.
//
// The tween is a task of `runner`: it stops without calling back when the runner's
// object goes inactive, and when the moved object is removed. An inactive runner
// starts nothing and gets an empty handle.
TaskHandle moveTo(Component& runner, GameObject& object, Vec3 to, float seconds, Ease curve,
                  std::function<void()> onComplete = {});

// Scenes write a curve by name ("OutBack"), or by its number in the list above.
template <>
struct FieldCodec<Ease> {
    static std::string kind() { return "easing curve (\"Linear\", \"InBack\", ...)"; }
    static void load(const nlohmann::json& j, Ease& v, LoadContext& ctx);
    static void copy(const Ease& s, Ease& d, CopyContext&) { d = s; }
    static GameObject* object(Ease&, int) { return nullptr; }
};

}  // namespace fh
