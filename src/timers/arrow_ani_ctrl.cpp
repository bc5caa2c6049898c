/*
 * Sets the Animator's trigger when a collider tagged kMarkerTag enters; other colliders, or a
 * missing Animator, change nothing.
 */
#include "timers/arrow_ani_ctrl.h"

#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace fh {

void ArrowAniCtrl::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().tag != kMarkerTag) return;
    if (auto* animator = gameObject().getComponent<Animator>()) animator->setTrigger(kTrigger);
}

FH_COMPONENT(ArrowAniCtrl)

}  // namespace fh
