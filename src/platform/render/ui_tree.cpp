/*
 * Turns the scene's object tree into flat lists for drawing and hit testing. drawPlan sorts the
 * active cameras and root canvases, and the canvas queries read their answers from such a plan.
 * collectCanvas walks a canvas's tree downwards, multiplying matrices and narrowing the clip,
 * while uiToScreen climbs from a single object to the same matrix. The lists hold raw pointers, so
 * they are good only while the objects live.
 */
#include "platform/render/ui_tree.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/render/context.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/ui.h"

namespace fh::render {

namespace {
template <class T>
T* enabledComponent(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
    return nullptr;
}

// A canvas below another one is no root: collectChildren reaches its objects from the outer
// canvas, so listing it too would draw them twice.
bool isRootCanvas(const Canvas& c) {
    for (const GameObject* p = c.gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

void collectChildren(const GameObject& parent, const Affine& parentToScreen, Rect clip, bool clipped, bool scaled,
                     std::vector<UiNode>& out) {
    for (auto& child : parent.children()) {
        if (!child->activeSelf() || child->isTemplate() || child->isDestroyed()) continue;
        const Vec3& s = child->transform.localScale;
        UiNode node{child.get(), parentToScreen * child->localMatrix(), clip, clipped,
                    scaled || s.x != 1 || s.y != 1};
        out.push_back(node);
        Rect childClip = clip;
        bool childClipped = clipped;
        // The area's own node keeps the outer clip; only its descendants get the narrower one. An
        // outer clip of 0,0 100x100 and an area at 50,50 100x100 leave them 50,50 50x50.
        if (enabledComponent<ScrollArea>(*child)) {
            Rect own = boundsOf(node.toScreen, child->transform.size);
            childClip = clipped ? intersect(clip, own) : own;
            childClipped = true;
        }
        collectChildren(*child, node.toScreen, childClip, childClipped, node.scaled, out);
    }
}
}  // namespace

DrawPlan drawPlan(Scene& scene) {
    DrawPlan plan;
    drawPlan(scene, plan);
    return plan;
}

void drawPlan(Scene& scene, DrawPlan& plan) {
    plan.cameras.clear();
    plan.freeCanvases.clear();
    plan.rootCanvases.clear();
    // This list of lists never shrinks: when three cameras become one, lists 1 and 2 remain but
    // stay empty, so it may be longer than cameras.
    for (auto& list : plan.canvasesOfCamera) list.clear();
    forEachActiveObject(scene.roots(), [&](GameObject& o) {
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* cam = dynamic_cast<Camera*>(c.get())) plan.cameras.push_back(cam);
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && isRootCanvas(*canvas))
                plan.rootCanvases.push_back(canvas);
        }
    });
    stableSortInPlace(plan.cameras, [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Sorted before the canvases are handed out, so each camera's list and freeCanvases come out
    // in sortingOrder without a sort of their own.
    stableSortInPlace(plan.rootCanvases, [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    if (plan.canvasesOfCamera.size() < plan.cameras.size()) plan.canvasesOfCamera.resize(plan.cameras.size());
    for (Canvas* canvas : plan.rootCanvases) {
        Camera* cam = canvas->camera.get();
        if (!cam) {
            plan.freeCanvases.push_back(canvas);
            continue;
        }
        // A canvas whose camera is off is not drawn.
        auto it = std::find(plan.cameras.begin(), plan.cameras.end(), cam);
        if (it != plan.cameras.end()) plan.canvasesOfCamera[std::size_t(it - plan.cameras.begin())].push_back(canvas);
    }
}

std::vector<Camera*> camerasInDrawOrder(Scene& scene) { return drawPlan(scene).cameras; }

std::vector<Canvas*> canvasesOf(Scene& scene, Camera* camera) {
    DrawPlan plan = drawPlan(scene);
    if (!camera) return plan.freeCanvases;
    for (std::size_t i = 0; i < plan.cameras.size(); ++i)
        if (plan.cameras[i] == camera) return plan.canvasesOfCamera[i];
    return {};
}

std::vector<Canvas*> canvasesInDrawOrder(Scene& scene) {
    DrawPlan plan = drawPlan(scene);
    std::vector<Canvas*> out;
    for (auto& list : plan.canvasesOfCamera) out.insert(out.end(), list.begin(), list.end());
    out.insert(out.end(), plan.freeCanvases.begin(), plan.freeCanvases.end());
    return out;
}

void collectCanvas(Canvas& canvas, std::vector<UiNode>& out) {
    // Nothing of a canvas shows, or takes a press, outside the rectangle it fills.
    Camera* cam = canvas.camera.get();
    Rect area = cam ? cam->pixelRect() : activeScreen().frame();
    collectChildren(canvas.gameObject(), canvas.toScreen(), area, true, false, out);
}

std::vector<UiNode> drawnUi(Scene& scene) {
    std::vector<UiNode> out;
    for (Canvas* c : canvasesInDrawOrder(scene)) collectCanvas(*c, out);
    return out;
}

Canvas* rootCanvas(const GameObject& obj) {
    Canvas* found = nullptr;
    for (const GameObject* o = &obj; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) found = c;
    return found;
}

bool uiToScreen(const GameObject& obj, Affine& out) {
    Canvas* canvas = rootCanvas(obj);
    if (!canvas) return false;
    const GameObject* root = canvas->owner();
    Affine m;
    // Each parent's matrix goes on the left, so the object's own is applied first. The root
    // canvas's local matrix is left out, as toScreen takes its place.
    for (const GameObject* o = &obj; o && o != root; o = o->parent()) m = o->localMatrix() * m;
    out = canvas->toScreen() * m;
    return true;
}

Rect boundsOf(const Affine& m, Vec2 size) {
    // All four corners count, since a rotation can make any of them the outermost: 4x2 turned by a
    // quarter has bounds of 2x4.
    float hw = size.x / 2, hh = size.y / 2;
    Vec2 corners[4] = {m.apply({-hw, -hh}), m.apply({hw, -hh}), m.apply({hw, hh}), m.apply({-hw, hh})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that lie apart give a size of zero, not a negative one: spans 0 to 10 and 20 to
    // 25 give x 20, width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool coversPoint(const Affine& m, Vec2 size, Vec2 screen) {
    float det = m.a * m.d - m.b * m.c;
    // A matrix that flattens the rectangle, such as a scale of 0, has no inverse and covers no
    // point.
    if (det == 0) return false;
    // Tested in the object's own units, so a rotated rectangle is hit by its true shape, not its
    // screen bounds; the edges count as inside.
    Vec2 local = m.inverse().apply(screen);
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

}  // namespace fh::render
