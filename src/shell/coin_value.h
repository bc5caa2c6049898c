#pragma once
// The credit of a reward and its floating "+amount" text beside the currency counter,
// with the pool of 30 such texts.
#include <optional>
#include <string>
#include <vector>

#include "core/bignumber.h"
#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

enum class RewardCurrency { Gold, Dia, Pearl };

// Adds a reward to the data controller at once and returns the text shown for it:
// "+" and the unit-letter text of gold ("+1.5A"), "+" and the count of diamonds and
// pearls ("+10"). `value` is a non-negative whole number in base 10 (diamonds and
// pearls: one that fits 32 bits); for anything else nothing is added and none comes
// back. A count that would pass the 32-bit top stops there.
std::optional<std::string> creditReward(RewardCurrency currency, const std::string& value);

// The value text's font size for the zoom of the camera (its orthographic size); none
// above 11, where the text keeps the size it had.
std::optional<int> valueFontSize(float cameraSize);

class CoinValue : public Component {
public:
    static constexpr float kShowSeconds = 1;

    std::string value = "0";  // the amount, as decimal text; "0" again on each activation
    BigNumber valueBig;       // the parsed amount of a gold reward
    Ref<Camera> camSize;

    // Each credits `value`, shows it, and hides the text a second later.
    void MissionClearCoin();
    void MissionClearDia();
    void MissionClearPearl();
    void CamSizeCheck();

    void fields(Fields& f) override;
    void onActivate() override;

private:
    void clear(RewardCurrency currency);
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
