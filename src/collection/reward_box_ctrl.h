#pragma once
// The reward-box front: a box's button opens it through the card draw, and a drawn
// prize takes the box away. Opening a box grants nothing.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class BoxListCtrl;

class RewardBoxCtrl : public Component {
public:
    static inline Ref<RewardBoxCtrl> instance;

    std::string key = "Fernhollow";  // nothing is stored under it
    Ref<BoxListCtrl> boxListCtrl;

    void OnClickButton_BoxReward(GameObject* obj);
    void BoxRandomResult(int type, GameObject* obj);

    void fields(Fields& f) override;
    void onCreate() override;
};

}  // namespace fh
