#pragma once
// A fill bar that runs again and again while its flag is set.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class CoolTimer : public Component {
public:
    Ref<Slider> itemSlider;
    bool canSlider = false;
    float updateTime = 0;
    float coolTime = 1;

    void advance(float dt);
    void fields(Fields& f) override;
    void onFrame() override;
};

}  // namespace fh
