/*
 * Passes a box button's press to the shared card draw with 0 as its number, does nothing while no
 * draw exists, and hides the object that comes with a result.
 */
#include "collection/reward_box_ctrl.h"

#include "collection/box_list_ctrl.h"
#include "collection/random_select.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(RewardBoxCtrl)

void RewardBoxCtrl::fields(Fields& f) {
    f.field("key", key);
    f.required("boxListCtrl", boxListCtrl);
}

void RewardBoxCtrl::onCreate() { instance = Ref<RewardBoxCtrl>(this); }

void RewardBoxCtrl::OnClickButton_BoxReward(GameObject* obj) {
    if (auto* draw = RandomSelect::instance.get()) draw->StartRandomCall(obj, 0);
}

void RewardBoxCtrl::BoxRandomResult(int /*type*/, GameObject* obj) {
    if (obj) obj->setActive(false);
}

}  // namespace fh
