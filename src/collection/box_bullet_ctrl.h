#pragma once
// One reward box: each time it is shown it starts near its launch point and is pushed
// up and a little to the side.
#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class BoxBulletCtrl : public Component {
public:
    Ref<GameObject> startPos;  // where a box starts
    float speed = 430;         // launch strength

    // The box's own button: opens this box through the reward-box front. Scene
    // bindings carry no object arguments, so the box names itself here.
    void OpenBox();

    void fields(Fields& f) override;
    void onActivate() override;
};

}  // namespace fh
