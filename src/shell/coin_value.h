#pragma once
// The floating "+amount" text of a reward beside its currency counter, with the pool
// of 30 such texts. A text only shows a reward: payReward has credited it already.
#include <optional>
#include <string>
#include <vector>

#include "core/bignumber.h"
#include "core/reward.h"
#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

// The value text's font size for the zoom of the camera (its orthographic size); none
// above 11, where the text keeps the size it had.
std::optional<int> valueFontSize(float cameraSize);

class CoinValue : public Component {
public:
    static constexpr float kShowSeconds = 1;

    std::string value = "0";  // the amount shown, as decimal text; "0" again on each activation
    BigNumber valueBig;       // the amount of the gold reward shown
    Ref<Camera> camSize;

    // Shows "+amount" of the reward for a second, then hides the text, which frees it.
    void showReward(const Reward& reward);
    void CamSizeCheck();

    void fields(Fields& f) override;
    void onActivate() override;

private:
    Text* text() const;  // on the first child
};

class CoinValueList : public Component {
public:
    static constexpr int kPoolSize = 30;

    Ref<GameObject> valueTemplate;
    Ref<GameObject> root;
    std::vector<Ref<GameObject>> objectList;

    // The first value text not showing, or none when all are.
    GameObject* GetPoolObj_A() const;

    void fields(Fields& f) override;
    void onFirstActive() override;
};

}  // namespace fh
