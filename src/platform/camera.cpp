/*
 * Finds the main camera in the active scene and converts between world units and screen pixels.
 * pixelRect turns the viewport into pixels on the active screen, aspect takes its proportions, and
 * worldView uses those with orthographicSize to get the world rectangle in view. worldToScreen and
 * screenToWorld then map one rectangle onto the other, flipping y, so a change to either rectangle
 * moves both conversions.
 */
#include "platform/camera.h"

#include <algorithm>

#include "platform/registry.h"
#include "platform/render/context.h"
#include "platform/render/ui_tree.h"
#include "platform/scene.h"
#include "platform/screen.h"

namespace fh {

// Viewports are written [x, y, w, h], normalised, origin bottom left.
template <>
struct FieldCodec<Rect> {
    static void load(const nlohmann::json& j, Rect& v, LoadContext&) {
        v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
    }
    static void copy(const Rect& s, Rect& d, CopyContext&) { d = s; }
    static GameObject* object(Rect&, int) { return nullptr; }
    static std::string kind() { return "[x, y, w, h]"; }
};

void Camera::fields(Fields& f) {
    f.field("orthographicSize", orthographicSize);
    f.field("backgroundColor", backgroundColor);
    f.field("clearBackground", clearBackground);
    f.field("viewport", viewport);
    f.field("depth", depth);
    f.field("cullingMask", cullingMask);
}

Camera* Camera::main() {
    Scene* scene = render::activeScene();
    if (!scene) return nullptr;
    Camera* found = nullptr;
    render::forEachActiveObject(scene->roots(), [&](GameObject& o) {
        // Once a match is found the remaining visits return at once, so the first enabled match in
        // walk order stands.
        if (found || o.tag != "MainCamera") return;
        for (auto& c : o.components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (cam && cam->enabled()) {
                found = cam;
                return;
            }
        }
    });
    return found;
}

Rect Camera::pixelRect() const {
    const Screen& s = render::activeScreen();
    float w = float(s.width), h = float(s.height);
    // The y origin flips from bottom to top: on an 800x600 screen a viewport of {0, 0.5, 1, 0.5}
    // gives y = (1 - 0.5 - 0.5) * 600 = 0, the upper half.
    return {viewport.x * w, (1 - viewport.y - viewport.h) * h, viewport.w * w, viewport.h * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // A rectangle with no height counts as square, which avoids a division by zero.
    return r.h > 0 ? r.w / r.h : 1;
}

Rect Camera::worldView() const {
    Vec2 c = owner() ? gameObject().worldPosition().xy() : Vec2{};
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    Rect view = worldView();
    Rect px = pixelRect();
    if (view.w <= 0 || view.h <= 0) return {px.x, px.y};
    return {px.x + (world.x - view.x) / view.w * px.w, px.y + (view.y + view.h - world.y) / view.h * px.h};
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
    Rect view = worldView();
    Rect px = pixelRect();
    if (px.w <= 0 || px.h <= 0) return {view.x, view.y, 0};
    return {view.x + (screen.x - px.x) / px.w * view.w, view.y + view.h - (screen.y - px.y) / px.h * view.h, 0};
}

FH_COMPONENT(Camera)

}  // namespace fh
