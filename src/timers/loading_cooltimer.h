#pragma once
// The loading screen's bar: it fills once, then hides the loading panel.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class LoadingCooltimer : public Component {
public:
    Ref<Slider> itemSlider;
    bool canSlider = false;
    float updateTime = 0;
    float coolTime = 2;
    Ref<GameObject> LoadingPanel;

    void advance(float dt);
    void fields(Fields& f) override;
    void onFrame() override;
};

}  // namespace fh
