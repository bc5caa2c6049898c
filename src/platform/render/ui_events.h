#pragma once
// The pointer handling behind UiEvents, open to tests that feed their own input.
#include "platform/input.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh::render {

class UiEventsImpl : public UiEvents {
public:
    ~UiEventsImpl() override;
    void process() override;
    // One frame of pointer handling from the given input.
    void processInput(const Input& in);
    bool pointerOverUi(Vec2 screen) const override;
    GameObject* hit(Vec2 screen) const override;
    Rect screenRect(GameObject& obj) const override;
    void sceneChanged() override;

    Button* pressedButton() const { return cancelled_ ? nullptr : pressed_.get(); }

private:
    void press(Vec2 p);
    void drag(Vec2 p);
    void release(Vec2 p);
    void cancel();

    Ref<Button> pressed_;
    Ref<ScrollArea> dragArea_;
    Vec2 pressAt_, lastAt_;
    bool holding_ = false;
    bool cancelled_ = false;
    bool scrolling_ = false;
};

// The button held down right now, for its pressed look; none when nothing is held.
Button* pressedButton();

}  // namespace fh::render
