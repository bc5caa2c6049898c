/*
 * Each activation puts the box back beside its launch point, levels it and pushes its body; a tap
 * later hands the box to RewardBoxCtrl, which does the opening.
 */
#include "collection/box_bullet_ctrl.h"

#include "collection/reward_box_ctrl.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(BoxBulletCtrl)

void BoxBulletCtrl::fields(Fields& f) {
    f.required("startPos", startPos);
    f.field("speed", speed);
    f.operation("OpenBox", this, &BoxBulletCtrl::OpenBox);
}

void BoxBulletCtrl::onActivate() {
    Vec3 start = startPos->worldPosition();
    float r = random().range(-0.5f, 0.5f);
    gameObject().setWorldPosition({start.x - r, start.y, start.z});
    GameObject* parent = gameObject().parent();
    // Cancels the parent's world rotation so that the box stands upright: under a parent turned by
    // 30 the local rotation is -30.
    gameObject().transform.localRotation = parent ? -parent->worldRotation() : 0;
    // A force for one physics step, not an impulse: the box is nudged, not shot.
    if (auto* body = gameObject().getComponent<Rigidbody2D>()) body->addForce({0.3f * speed, speed});
}

void BoxBulletCtrl::OpenBox() {
    if (auto* front = RewardBoxCtrl::instance.get()) front->OnClickButton_BoxReward(&gameObject());
}

}  // namespace fh
