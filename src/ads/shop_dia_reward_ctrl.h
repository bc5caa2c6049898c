#pragma once
// The shop's free diamonds: an ad watched for one of the shop's limited views pays
// 5 to 10 diamonds.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "timers/shop_dia_ads_timer_ctrl.h"

namespace fh {

class ShopDiaRewardCtrl : public Component {
public:
    static constexpr int kLeast = 5, kMost = 10;

    Ref<GameObject> ShopDiaRewardPanel;
    Ref<Text> RewardText;
    Ref<ShopDiaAdsTimer_Ctrl> shopDiaAdsTimer_Ctrl;
    int RewardDia = 0;
    Ref<Text> TitleText, OkText;

    static inline Ref<ShopDiaRewardCtrl> instance;

    void AdsLoadBtn();
    void AdsVideoComplete();
    void RewardOkBtn();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
};

}  // namespace fh
