/*
 * Gives the widgets their behaviour and turns the frame's pointer input into presses, scrolls and
 * clicks. press() remembers the button and scroll area under the pointer, drag() may turn the
 * press into a scroll, and release() clicks the button if the pointer is still on it. The three
 * share their state until cancel() clears it, at the release or when the scene changes. What lies
 * under a point is found by hit(), from the nodes the scene draws.
 */
#include "platform/ui.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/render/context.h"
#include "platform/render/ui_events.h"
#include "platform/render/ui_tree.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/screen.h"

namespace fh {

namespace {
// A drag longer than this (reference units) scrolls instead of pressing.
constexpr float kDragThreshold = 20;
// Reference units one wheel step scrolls.
constexpr float kWheelStep = 120;

// Closest enabled T on the object or above it.
template <class T>
T* enabledAbove(GameObject* o) {
    // A null `o`, as hit() returns for a miss, gives null.
    for (; o; o = o->parent())
        if (auto* t = o->getEnabledComponent<T>()) return t;
    return nullptr;
}

// An image decides by its raycastTarget flag; a button with no image takes hits itself.
bool isRaycastTarget(const GameObject& o) {
    if (auto* img = o.getEnabledComponent<Image>()) return img->raycastTarget;
    return o.getEnabledComponent<Button>() != nullptr;
}

// Not owned: the instance that last processed input, cleared by its destructor so that
// pressedButton() finds no dead one.
render::UiEventsImpl* liveEvents = nullptr;

// The enabled pointer-down handlers of the nearest object, from `o` up, that has any.
std::vector<std::weak_ptr<Component>> pointerDownHandlersAbove(GameObject* o) {
    std::vector<std::weak_ptr<Component>> found;
    for (; o && found.empty(); o = o->parent())
        for (auto& c : o->components())
            if (c->enabled() && dynamic_cast<PointerDownHandler*>(c.get())) found.push_back(c);
    return found;
}

// Scroll range of a content object, in its parent's units: at the start its top edge
// (vertical) or left edge (horizontal) meets the area's.
struct ScrollRange {
    float startX, endX, startY, endY;
};

// Positions are centres, with y upwards. An area 400 high with content 1000 high and no offset
// starts at 200 - 500 = -300 and ends at -300 + 600 = 300. Sideways the signs turn round: 300 at
// the start, -300 at the end. Content smaller than the area has its end at its start, so it does
// not move.
ScrollRange scrollRange(const GameObject& area, const GameObject& content) {
    Vec2 a = area.transform.size;
    Vec2 c{content.transform.size.x * content.transform.localScale.x,
           content.transform.size.y * content.transform.localScale.y};
    Vec2 offset{0, 0};  // where the content's parent's origin sits in the area
    if (content.parent() && content.parent() != &area) {
        // Only the shift between the two is used; a scale or turn on the objects in between does
        // not enter the range.
        Affine rel = area.worldMatrix().inverse() * content.parent()->worldMatrix();
        offset = {rel.tx, rel.ty};
    }
    ScrollRange r{};
    r.startY = a.y / 2 - c.y / 2 - offset.y;
    r.endY = r.startY + std::max(0.f, c.y - a.y);
    r.startX = -a.x / 2 + c.x / 2 - offset.x;
    r.endX = r.startX - std::max(0.f, c.x - a.x);
    return r;
}
}  // namespace

// ---- widgets ---------------------------------------------------------------------------

void Canvas::fields(Fields& f) {
    f.field("camera", camera);
    f.field("sortingOrder", sortingOrder);
}

// Maps canvas units to pixels: the canvas origin lands on the centre of the rectangle, and the
// negative scale turns y over. With a camera set, the canvas fits into that camera's rectangle
// instead of the whole frame.
Affine Canvas::toScreen() const {
    const Screen& s = render::activeScreen();
    Rect r = s.frame();
    if (Camera* cam = camera.get()) r = cam->pixelRect();
    // Uniform scale: a rectangle of another shape shows the whole canvas, centred.
    float k = std::min(r.w / kReferenceWidth, r.h / kReferenceHeight);
    Vec2 c = r.center();
    return {k, 0, 0, -k, c.x, c.y};
}

void Image::fields(Fields& f) {
    f.field("sprite", sprite);
    f.field("color", color);
    f.field("fillMethod", fillMethod);
    f.field("fillAmount", fillAmount);
    f.field("raycastTarget", raycastTarget);
    f.field("preserveAspect", preserveAspect);
    f.field("cornerRadius", cornerRadius);
}

namespace {
bool largeTexts = false;
}  // namespace

void setLargeText(bool large) { largeTexts = large; }
bool largeText() { return largeTexts; }

void Text::fields(Fields& f) {
    f.field("text", text);
    f.field("translations", translations);
    f.field("fontSize", fontSize);
    f.field("color", color);
    f.field("align", align);
    f.field("bold", bold);
    f.field("wrap", wrap);
    f.field("outlineColor", outlineColor);
    f.field("minScale", minScale);
}

void Button::fields(Fields& f) {
    f.field("interactable", interactable);
    f.required("onClick", onClick);
}

void Button::click() {
    if (!interactable) return;
    // A bound operation may remove this button; work from a copy.
    std::vector<OperationBinding> calls = onClick;
    for (const OperationBinding& b : calls) b.call();
}

void Slider::fields(Fields& f) {
    f.field("minValue", minValue);
    f.field("maxValue", maxValue);
    f.field("fill", fill);
    f.field("value", value_);
}

void Slider::setValue(float v) {
    // The bounds may be given in falling order, but clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value_ = std::clamp(v, lo, hi);
    // Brings the fill image up to date at once, without waiting for the end of the frame.
    afterFrame();
}

// Works for falling bounds as well: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25. Equal
// bounds would divide by zero and give 0. The clamp also covers a value loaded through fields(),
// which setValue has not limited.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::afterFrame() {
    GameObject* f = fill.get();
    if (!f) return;
    Image* img = f->getComponent<Image>();
    if (!img) return;
    // An image without a fill method is switched to Horizontal; one that has its own keeps it.
    if (img->fillMethod == FillMethod::None) img->fillMethod = FillMethod::Horizontal;
    img->fillAmount = normalizedValue();
}

void ScrollArea::fields(Fields& f) {
    f.required("content", content);
    f.field("vertical", vertical);
    f.field("horizontal", horizontal);
}

// Takes the new content and puts it at its start along the directions that scroll. Null just
// leaves the area empty. Before the area has an owner only the reference is kept, and onActivate
// does the placing.
void ScrollArea::setContent(GameObject* c) {
    content = Ref<GameObject>(c);
    if (!c || !owner()) return;
    ScrollRange r = scrollRange(gameObject(), *c);
    if (vertical) c->transform.localPosition.y = r.startY;
    if (horizontal) c->transform.localPosition.x = r.startX;
}

void ScrollArea::scrollBy(Vec2 delta) {
    GameObject* c = content.get();
    if (!c || !owner()) return;
    ScrollRange r = scrollRange(gameObject(), *c);
    Vec3& p = c->transform.localPosition;
    if (vertical) p.y = std::clamp(p.y + delta.y, r.startY, r.endY);
    // Sideways the end lies below the start, so the bounds are passed the other way round than for
    // y.
    if (horizontal) p.x = std::clamp(p.x + delta.x, r.endX, r.startX);
}

// Places content that was set before there was an owner, and also brings scrolled content back to
// its start.
void ScrollArea::onActivate() { setContent(content.get()); }

FH_COMPONENT(Canvas)
FH_COMPONENT(Image)
FH_COMPONENT(Text)
FH_COMPONENT(Button)
FH_COMPONENT(Slider)
FH_COMPONENT(ScrollArea)

// ---- pointer handling --------------------------------------------------------------------

namespace render {

Button* pressedButton() { return liveEvents ? liveEvents->pressedButton() : nullptr; }

UiEventsImpl::~UiEventsImpl() {
    if (liveEvents == this) liveEvents = nullptr;
}

void UiEventsImpl::process() {
    if (!Engine::exists()) return;
    processInput(Engine::current().input());
}

void UiEventsImpl::processInput(const Input& in) {
    liveEvents = this;
    // The order matters: press() sets up what the other two use, and the drag also runs in the
    // frame of the release, so a last quick movement can still become a scroll instead of a click.
    if (in.pointerDown()) press(in.pointerPosition());
    if (holding_ && (in.pointerHeld() || in.pointerUp())) drag(in.pointerPosition());
    if (in.pointerUp()) release(in.pointerPosition());

    if (in.wheel() != 0) {
        // A positive step moves 120 units towards the start on either axis, which is up for y and
        // down in sign for the offset; the area takes only the directions it scrolls.
        if (auto* area = enabledAbove<ScrollArea>(hit(in.pointerPosition())))
            area->scrollBy({in.wheel() * kWheelStep, -in.wheel() * kWheelStep});
    }
}

void UiEventsImpl::press(Vec2 p) {
    GameObject* target = hit(p);
    // Button and area are looked up separately, so a press on a button inside a list holds both
    // until drag() or release() decides between them. The state is complete before the handlers
    // below run, so a cancel() caused by one of them is not overwritten.
    pressed_ = Ref<Button>(enabledAbove<Button>(target));
    dragArea_ = Ref<ScrollArea>(enabledAbove<ScrollArea>(target));
    pressAt_ = lastAt_ = p;
    holding_ = true;
    cancelled_ = false;
    scrolling_ = false;
    // a handler may hide or remove what it sits on: only live ones hear the press
    for (auto& weak : pointerDownHandlersAbove(target))
        if (auto c = weak.lock(); c && c->enabled()) dynamic_cast<PointerDownHandler*>(c.get())->onPointerDown();
}

void UiEventsImpl::drag(Vec2 p) {
    ScrollArea* area = dragArea_.get();
    Vec2 step = p - lastAt_;
    lastAt_ = p;
    if (!area || !area->isActiveAndEnabled()) return;
    Affine m;
    if (!uiToScreen(area->gameObject(), m)) return;
    Affine toLocal = m.inverse();
    if (!scrolling_) {
        // Measured in the area's units, so the threshold does not depend on the screen's scale: at
        // half scale, 10 pixels are 20 units and still a press, 11 pixels are 22 and a scroll.
        if (toLocal.applyVector(p - pressAt_).length() <= kDragThreshold) return;
        scrolling_ = true;
        cancelled_ = true;  // the drag is a scroll, not a press of what lies under it
        // The first scroll step covers the whole way since the press, so the content does not lag
        // behind the finger by the threshold.
        step = p - pressAt_;
    }
    area->scrollBy(toLocal.applyVector(step));
}

void UiEventsImpl::release(Vec2 p) {
    Button* b = pressed_.get();
    // Decided before cancel(), which clears cancelled_. The click comes after it, so the bound
    // operations run with no press left over, even if they change the scene.
    bool click = b && !cancelled_ && enabledAbove<Button>(hit(p)) == b && b->interactable;
    cancel();
    if (click) b->click();
}

void UiEventsImpl::cancel() {
    pressed_.reset();
    dragArea_.reset();
    holding_ = false;
    cancelled_ = false;
    scrolling_ = false;
}

// A press begun in the old scene must not end as a click in the new one.
void UiEventsImpl::sceneChanged() { cancel(); }

GameObject* UiEventsImpl::hit(Vec2 screen) const {
    Scene* scene = activeScene();
    if (!scene) return nullptr;
    std::vector<UiNode> nodes = drawnUi(*scene);
    // From the last node to the first, so what is drawn on top is met first. An image that is no
    // raycast target lets the search go on behind it, while one that is a target ends it even with
    // no button on or above it, and so shields what it covers.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        // A node scrolled out of its clip rectangle takes no hits there.
        if (it->clipped && !it->clip.contains(screen)) continue;
        if (!isRaycastTarget(*it->obj)) continue;
        if (coversPoint(it->toScreen, it->obj->transform.size, screen)) return it->obj;
    }
    return nullptr;
}

bool UiEventsImpl::pointerOverUi(Vec2 screen) const { return hit(screen) != nullptr; }

// Interface objects go through their canvas, others through the main camera: bounds come from the
// sprite, else the box, else the circle, else the bare position with no size. Without a camera the
// result is an empty rectangle.
Rect UiEventsImpl::screenRect(GameObject& obj) const {
    Affine m;
    if (uiToScreen(obj, m)) return boundsOf(m, obj.transform.size);

    Camera* cam = Camera::main();
    if (!cam) return {};
    Rect world{obj.worldPosition().x, obj.worldPosition().y, 0, 0};
    if (auto* sr = obj.getComponent<SpriteRenderer>()) {
        world = sr->bounds();
    } else if (auto* box = obj.getComponent<BoxCollider2D>()) {
        // A box of size zero on both axes stands for the object's own size.
        Vec2 size = (box->boxSize.x == 0 && box->boxSize.y == 0) ? obj.transform.size : box->boxSize;
        Affine wm = obj.worldMatrix();
        Rect r = boundsOf(wm * Affine::trs(box->offset, 0, {1, 1}), size);
        world = r;
    } else if (auto* circle = obj.getComponent<CircleCollider2D>()) {
        Affine wm = obj.worldMatrix();
        Vec2 s = wm.scale();
        // The larger scale counts, so the shape stays a circle: radius 1 at scale 2 by 3 gives 3,
        // a square of side 6.
        float r = circle->radius * std::max(s.x, s.y);
        Vec2 c = wm.apply(circle->offset);
        world = {c.x - r, c.y - r, 2 * r, 2 * r};
    }
    Vec2 a = cam->worldToScreen({world.x, world.y, 0});
    Vec2 b = cam->worldToScreen({world.x + world.w, world.y + world.h, 0});
    // The camera may turn an axis over, so either corner can be the smaller one; min and abs keep
    // the width and height from going negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace render

std::unique_ptr<UiEvents> makeUiEvents() { return std::make_unique<render::UiEventsImpl>(); }

bool pointerOverUi() {
    if (!Engine::exists()) return false;
    Engine& e = Engine::current();
    return e.ui().pointerOverUi(e.input().pointerPosition());
}

}  // namespace fh
