#pragma once
// UI widgets. A UI object's transform is in its parent's units; below a canvas these
// are reference units (the canvas is 1080 x 1920, origin at its centre, y up) and
// `transform.size` is the object's rectangle, centred on its position.
#include <map>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"

namespace fh {

class Camera;

// The root of a UI tree: 1080 x 1920 reference units. With a camera it fills that
// camera's viewport and is drawn after that camera's world; with none it fills the
// 9:16 frame of the screen and is drawn over everything. The canvas object's own world
// placement serves physics (UI objects may carry colliders and bodies), not drawing.
class Canvas : public Component {
public:
    Ref<Camera> camera;
    int sortingOrder = 0;
    void fields(Fields& f) override;

    // Reference units of this canvas to screen pixels (origin top left, y down).
    Affine toScreen() const;
};

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

class Image : public Component {
public:
    Sprite sprite;              // empty: a plain rectangle of `color`
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;       // 0..1; radial fill starts at the top, clockwise
    bool raycastTarget = true;  // takes pointer presses
    bool preserveAspect = false;
    float cornerRadius = 0;     // plain rectangles only
    void fields(Fields& f) override;
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

class Text : public Component {
public:
    std::string text;
    // `text` in the game's other languages, by language code; the game shows the run's.
    std::map<std::string, std::string> translations;
    int fontSize = 40;          // reference units
    Color color{0, 0, 0, 1};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool wrap = true;           // wrap within the rectangle's width
    Color outlineColor{0, 0, 0, 0};
    // Unwrapped, a line wider than its rectangle shrinks to fit it, down to this share
    // of fontSize (1: it keeps its size, whatever its width).
    float minScale = 1;
    void fields(Fields& f) override;
};

// Every text large (the player's choice) or at its normal size; see render/text_fit.h.
void setLargeText(bool large);
bool largeText();

class Button : public Component {
public:
    bool interactable = true;
    std::vector<OperationBinding> onClick;
    void fields(Fields& f) override;
    // Also callable from code: runs the bound operations when interactable.
    void click();
};

// A bar from minValue to maxValue; its fill object's image shows the value.
class Slider : public Component {
public:
    float minValue = 0, maxValue = 1;
    Ref<GameObject> fill;  // an Image, drawn with a horizontal fill
    void fields(Fields& f) override;
    float value() const { return value_; }
    void setValue(float v);
    float normalizedValue() const;
    void afterFrame() override;

private:
    float value_ = 0;
};

// A rectangle that clips its content and scrolls it by dragging and the wheel.
class ScrollArea : public Component {
public:
    Ref<GameObject> content;
    bool vertical = true, horizontal = false;
    void fields(Fields& f) override;
    void setContent(GameObject* c);  // switches the content object; scrolls to its start
    void scrollBy(Vec2 delta);       // reference units
    void onActivate() override;
};

// A component that hears the pointer go down on its object (a click sound, say). The
// press goes to the front-most raycast target under the pointer, or the nearest object
// above it that has such a component; every enabled one there hears it, once, as the
// pointer goes down, whether or not a click follows.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown() = 0;
};

// Pointer handling for UI: presses go to the front-most raycast target under the
// pointer; a button clicks when pressed and released on it.
class UiEvents {
public:
    virtual ~UiEvents() = default;
    // Runs in the input phase of every frame.
    virtual void process() = 0;
    // Whether a raycast target of an active canvas is under the screen point.
    virtual bool pointerOverUi(Vec2 screen) const = 0;
    // The front-most raycast target under the point, or none.
    virtual GameObject* hit(Vec2 screen) const = 0;
    // Screen rectangle (pixels, origin top left) of a UI or world object's bounds.
    virtual Rect screenRect(GameObject& obj) const = 0;
    virtual void sceneChanged() = 0;
};
std::unique_ptr<UiEvents> makeUiEvents();

// Convenience for the game: whether the primary pointer is over UI now.
bool pointerOverUi();

}  // namespace fh
