#pragma once
// The progress slider on the exit panel.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class ExitSpecialSlider : public Component {
public:
    Ref<Slider> slider;
    Ref<Text> countText;
    int current = 0;
    int max = 1;

    void fields(Fields& f) override;
    void onActivate() override;
    void onFrame() override;
};

}  // namespace fh
