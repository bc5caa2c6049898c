#pragma once
// One plant in the garden: its kind letter and number, picture and idle animation.
#include <string>

#include "platform/animation.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/renderer.h"
#include "platform/task.h"

namespace fh {

class GardenPatrolCtrl;

class GardenInfo : public Component {
public:
    std::string StrType = "F";
    int Number = 0;
    Ref<SpriteRenderer> Mysprite;
    Ref<Animator> anim;
    Ref<GardenPatrolCtrl> gardenPatrol;

    void fields(Fields& f) override;
    void onFirstActive() override;

private:
    Task idleStart();
};

}  // namespace fh
