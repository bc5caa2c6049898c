#pragma once
// The daily login reward: eight days of diamonds, one claim a day, the day counted on
// the time server's clock; then it ends for good.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "timers/dailybar_info.h"

namespace fh {

class DailyRewardCtrl : public Component {
public:
    static constexpr int kLastDay = 7;  // days 0..7; 8 once the last one is claimed
    static constexpr float kPanelDelay = 1;
    static constexpr int kMostIcons = 30;  // a reward's flight shows at most this many diamonds

    Ref<GameObject> parentbar;
    std::vector<Ref<GameObject>> barList;  // filled from parentbar's children at creation
    Ref<GameObject> CloseBtn, RewardBtn;
    Ref<GameObject> DailyMainPanel;
    Ref<GameObject> RewardPanel;
    Ref<Text> RewardText;
    std::vector<Ref<GameObject>> RewardIcon;  // 0: the blue icon, 1: the diamond
    Ref<Text> GetrewardText;
    Ref<GameObject> adMobManager;
    bool Adsbool = false;  // double reward; only the scene sets it

    static inline Ref<DailyRewardCtrl> instance;

    // The current day's index, read from and written to the store.
    int GetDailyReward() const;
    void setGetDailyReward(int day);
    // The diamonds a claim of `day` grants.
    static int rewardFor(int day, bool doubled);

    void DailyStart();  // the start check
    void MainPanelOn();
    void RewardListButtonCheck();
    void RewardBtn_On();
    void RewardPanelBtn_OK();
    void CloseBtn_Close();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;

private:
    DailybarInfo* bar(int day) const;

    std::string key = "Fernhollow";
    bool firstbool = false;
};

}  // namespace fh
