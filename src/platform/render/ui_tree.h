#pragma once
// The UI as it is drawn: cameras and canvases in draw order, and every visible UI
// object with its placement on screen and the clip of the scroll areas around it.
// Drawing walks this list front to back; hit testing walks it backwards.
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace fh {
class Scene;
class GameObject;
class Camera;
class Canvas;
}  // namespace fh

namespace fh::render {

// Every object active in the hierarchy, depth first in scene order; inactive subtrees
// are not entered.
template <class F>
void forEachActiveObject(const std::vector<std::shared_ptr<GameObject>>& list, const F& fn);

// What is drawn this frame: cameras by depth, the root canvases of each, then the
// canvases without a camera.
struct DrawPlan {
    std::vector<Camera*> cameras;
    std::vector<std::vector<Canvas*>> canvasesOfCamera;  // parallel to cameras
    std::vector<Canvas*> freeCanvases;
    std::vector<Canvas*> rootCanvases;  // every root canvas drawn, by sorting order
};
DrawPlan drawPlan(Scene& scene);
// The same into a plan kept between frames: its lists keep their room.
void drawPlan(Scene& scene, DrawPlan& plan);

// Orders a short list as std::stable_sort does, without the buffer that takes.
template <class T, class Less>
void stableSortInPlace(std::vector<T>& list, Less less) {
    for (std::size_t i = 1; i < list.size(); ++i)
        for (std::size_t j = i; j > 0 && less(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
}

// Enabled cameras active in the hierarchy, lower depth first, ties in scene order.
std::vector<Camera*> camerasInDrawOrder(Scene& scene);
// Root canvases drawn through `camera` (none: the canvases without a camera), by
// sortingOrder, ties in scene order.
std::vector<Canvas*> canvasesOf(Scene& scene, Camera* camera);
// Every canvas that is drawn this frame, in draw order.
std::vector<Canvas*> canvasesInDrawOrder(Scene& scene);

struct UiNode {
    GameObject* obj = nullptr;
    Affine toScreen;   // the object's own units (its rectangle centred on 0,0) to screen px
    Rect clip;         // screen px, x,y the top left corner
    bool clipped = false;
    bool scaled = false;  // under a scale of its own or of a parent below the canvas
};

// Objects of a canvas active in the hierarchy, depth first, children after their parent.
void collectCanvas(Canvas& canvas, std::vector<UiNode>& out);
// Every drawn UI object of the scene in draw order.
std::vector<UiNode> drawnUi(Scene& scene);

// The canvas at the root of a UI object's tree, or none for world objects.
Canvas* rootCanvas(const GameObject& obj);
// Local units of a UI object to screen pixels; false when it is under no canvas.
bool uiToScreen(const GameObject& obj, Affine& out);

// Axis-aligned screen bounds of a rectangle of `size` centred at 0,0 mapped by m.
Rect boundsOf(const Affine& m, Vec2 size);
Rect intersect(const Rect& a, const Rect& b);
// Whether the screen point lies on the rectangle of `size` mapped by m.
bool coversPoint(const Affine& m, Vec2 size, Vec2 screen);

template <class F>
void forEachActiveObject(const std::vector<std::shared_ptr<GameObject>>& list, const F& fn) {
    for (const auto& o : list) {
        if (!o->activeSelf() || o->isTemplate() || o->isDestroyed()) continue;
        fn(*o);
        forEachActiveObject(o->children(), fn);
    }
}

}  // namespace fh::render
