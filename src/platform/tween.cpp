/*
 * Turns elapsed game time into positions along an easing curve. A move runs as a task of the
 * component that asked for it: once a frame it works out the finished share of the time, bends
 * that share through the curve and places the object between its start and target. The curves are
 * pure functions of t, found by an enum whose order the name table repeats, and the scene codec
 * reads either form of that enum.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine.h"
#include "platform/ref.h"
#include "platform/task.h"

namespace fh {

namespace {

constexpr float kPi = 3.14159265358979f;

const char* const kNames[] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
constexpr int kCurveCount = int(std::size(kNames));
// Only the count is compared, so a new curve must be put at the same position in both lists.
static_assert(kCurveCount == int(Ease::InOutBounce) + 1, "every curve has its name");

float inPower(float t, int n) { return std::pow(t, float(n)); }
float outPower(float t, int n) { return 1 - std::pow(1 - t, float(n)); }
// The halves meet at 0.5: for n = 2 the first gives 2 * 0.25 = 0.5 and the second 1 - 1 / 2 = 0.5.
float inOutPower(float t, int n) {
    return t < 0.5f ? std::pow(2.f, float(n - 1)) * std::pow(t, float(n)) : 1 - std::pow(-2 * t + 2, float(n)) / 2;
}

// Four parabolas in a row, each shifted so that it meets 1 where it joins the next. The added
// constants are the low points between the bounces: t = 0.5 falls in the second piece, becomes
// about -0.045 and gives about 0.766, just above its low of 0.75.
float outBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// t strictly inside (0, 1).
float curveAt(Ease curve, float t) {
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
    switch (curve) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return inPower(t, 2);
    case Ease::OutQuad: return outPower(t, 2);
    case Ease::InOutQuad: return inOutPower(t, 2);
    case Ease::InCubic: return inPower(t, 3);
    case Ease::OutCubic: return outPower(t, 3);
    case Ease::InOutCubic: return inOutPower(t, 3);
    case Ease::InQuart: return inPower(t, 4);
    case Ease::OutQuart: return outPower(t, 4);
    case Ease::InOutQuart: return inOutPower(t, 4);
    case Ease::InQuint: return inPower(t, 5);
    case Ease::OutQuint: return outPower(t, 5);
    case Ease::InOutQuint: return inOutPower(t, 5);
    // At t = 0 this would give 2^-10, about 0.001, not 0. ease() answers both ends itself, so the
    // exponential and elastic curves still start and finish exactly.
    case Ease::InExpo: return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    // Below t = c1 / c3, about 0.63, the square outweighs the cube, so the curve first runs
    // backwards, to about -0.1 near t = 0.42.
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                        : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic: return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic: return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                        : (std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    // The bounce played backwards and upside down; the in-out form squeezes one of each into half
    // the time and half the height.
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    return t;
}

Vec3 lerp(Vec3 a, Vec3 b, float k) { return a + (b - a) * k; }

Task moveTask(Ref<GameObject> object, Vec3 to, double seconds, Ease curve, std::function<void()> onComplete) {
    GameObject* o = object.get();
    Vec3 from = o->worldPosition();
    double start = gameTime();
    for (;;) {
        co_await nextFrame();
        // The object may have been removed while the task waited, so it is looked up again after
        // each wait; when it is gone the task ends without the call-back.
        o = object.get();
        if (!o || o->isDestroyed()) co_return;
        // No time, or a negative one, counts as finished at once and avoids the division. With 0.8
        // seconds, 0.2 seconds after the start gives 0.25.
        double done = seconds > 0 ? (gameTime() - start) / seconds : 1;
        engine().requestRender();
        if (done >= 1) {
            // The last step uses the target itself, so neither rounding nor a late frame leaves
            // the object beside it.
            o->setWorldPosition(to);
            break;
        }
        o->setWorldPosition(lerp(from, to, ease(curve, float(done))));
    }
    if (onComplete) onComplete();
}

}  // namespace

float ease(Ease curve, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return curveAt(curve, t);
}

// A number outside the table gets the first name instead of reading past the end.
const char* easeName(Ease curve) {
    int i = int(curve);
    return i >= 0 && i < kCurveCount ? kNames[i] : "Linear";
}

// The match is exact, upper and lower case included.
std::optional<Ease> easeByName(const std::string& name) {
    for (int i = 0; i < kCurveCount; ++i)
        if (name == kNames[i]) return Ease(i);
    return std::nullopt;
}

TaskHandle moveTo(Component& runner, GameObject& object, Vec3 to, float seconds, Ease curve,
                  std::function<void()> onComplete) {
    if (!runner.owner() || !runner.owner()->activeInHierarchy()) return {};
    return runner.startTask(moveTask(Ref<GameObject>(&object), to, seconds, curve, std::move(onComplete)));
}

// Numbers count from Linear = 0, so 23 and "OutBack" load the same curve. A value that is neither
// an integer nor a string fails in the JSON library's own conversion, not with a SceneError.
void FieldCodec<Ease>::load(const nlohmann::json& j, Ease& v, LoadContext& ctx) {
    if (j.is_number_integer()) {
        int i = j.get<int>();
        if (i < 0 || i >= kCurveCount) throw SceneError(ctx.where + ": no easing curve number " + std::to_string(i));
        v = Ease(i);
        return;
    }
    std::string name = j.get<std::string>();
    auto curve = easeByName(name);
    if (!curve) throw SceneError(ctx.where + ": no easing curve named '" + name + "' (Linear, InQuad, OutBack, ...)");
    v = *curve;
}

}  // namespace fh
