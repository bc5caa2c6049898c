#pragma once
// A 60-second cooldown of a button, drawn as a draining radial fill.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class BusCooltimer : public Component {
public:
    static constexpr float kCooldownSeconds = 60;

    BusCooltimer();

    Ref<Image> itemSlider;
    bool canSlider = false;
    Ref<GameObject> RadialBG;
    Ref<Button> BusBoutton;
    float updateTime = kCooldownSeconds;

    void advance(float dt);
    void fields(Fields& f) override;
    void onFirstActive() override;
    void onFrame() override;

private:
    float maxtime;
};

}  // namespace fh
