#pragma once
// The gold-for-an-ad offer: a button that opens a two-page panel; after a rewarded ad
// the player collects the gold, and the offer rests for 90 seconds.
#include <string>

#include "core/bignumber.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class MoneyAdsCtrl : public Component {
public:
    static constexpr float kRest = 90;
    static constexpr int kRewardIcons = 15;  // gold coins that fly to the counter
    // The gold of a watched ad until the OK of the ready page pays it: a game ended in
    // between finds it ready behind the offer button at the next start.
    static constexpr const char* kPrizeKey = "MoneyAdsPrize_Fernhollow";

    Ref<GameObject> MoneyAdsPanel;  // children: the offer, the reward ready
    Ref<GameObject> MoneyAdsBtn, MoneyAdsBtn_ok;
    BigNumber moneyAdsBig;
    bool canSlider = false;
    float updateTime = kRest;
    float maxtime = kRest;
    // The offer's words with the amount, and the buttons' captions.
    Ref<Text> MoneyAdsText_0, MoneyAdsText_1, YesText, NoText, OkText;

    static inline Ref<MoneyAdsCtrl> instance;

    void OnClickButton_On();
    void OnClickButton_yes();
    void OnClickButton_no();
    void MoneyAdsPanel_complete();
    void OnClickButton_ok();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    void onFrame() override;

    // The stored gold of a watched ad not yet collected (0: none).
    static BigNumber storedPrize();

private:
    void showPage(int page);
    void showAmounts(const std::string& offered, const std::string& ready);
    void rest();
    std::string moneyAdsText_ = "1000";  // the gold amount as the scene gives it
};

}  // namespace fh
