#pragma once
// One day's bar of the daily reward: its name, the reward it shows and whether that
// day was claimed.
#include <string>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

enum class RewardType { Idle = 0, Clear = 1 };
enum class ItemType { Blue = 0, Dia = 1 };

class DailybarInfo : public Component {
public:
    ItemType itemType = ItemType::Dia;
    RewardType rewardType = RewardType::Idle;
    int Typeint = 0;  // the stored claim state as read
    Color RewardColor{1, 1, 1, 1};
    std::string daystr;
    Ref<Text> dayText;
    int rewardcount = 0;
    Ref<Text> rewardcountText;
    Ref<GameObject> claimedMark;  // shown once the day is claimed

    void LoadDailybar();
    void ClearDailybar();
    void ResetDailybar();

    void fields(Fields& f) override;
    void onCreate() override;

private:
    std::string storeKey() const { return daystr + "Typeint" + key; }
    std::string key = "Quillnook";
};

}  // namespace fh
