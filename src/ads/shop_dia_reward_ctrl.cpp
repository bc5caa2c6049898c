#include "ads/shop_dia_reward_ctrl.h"

#include <string>

#include "ads/ad_mob_manager.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "ads/labels.h"
#include "platform/ui_show.h"
#include "shell/coins_manager.h"
#include "shell/language_ctrl.h"

namespace fh {

void ShopDiaRewardCtrl::fields(Fields& f) {
    f.required("ShopDiaRewardPanel", ShopDiaRewardPanel);
    f.required("RewardText", RewardText);
    f.required("shopDiaAdsTimer_Ctrl", shopDiaAdsTimer_Ctrl);
    f.field("TitleText", TitleText);
    f.field("OkText", OkText);
    f.operation("AdsLoadBtn", this, &ShopDiaRewardCtrl::AdsLoadBtn);
    f.operation("AdsVideoComplete", this, &ShopDiaRewardCtrl::AdsVideoComplete);
    f.operation("RewardOkBtn", this, &ShopDiaRewardCtrl::RewardOkBtn);
}

void ShopDiaRewardCtrl::onCreate() { instance = Ref<ShopDiaRewardCtrl>(this); }

void ShopDiaRewardCtrl::onFirstActive() {
    bool korean = koreanLanguage();
    setLabel(TitleText, korean ? "무료 보석" : "Free gems");
    setLabel(OkText, korean ? "받기" : "OK");
}

void ShopDiaRewardCtrl::AdsLoadBtn() {
    ShopDiaAdsTimer_Ctrl* views = shopDiaAdsTimer_Ctrl.get();
    if (!views) return;
    // With no view left the counter shows its warning; an ad is shown only for a view
    // that is there, and counted when it was watched.
    if (views->Adscount() >= views->AdsMaxcount || views->Keycount <= 0) {
        views->KeyUse();
        return;
    }
    if (auto* front = AdMobManager::front()) front->VideoPlay_ShopDia();
}

void ShopDiaRewardCtrl::AdsVideoComplete() {
    RewardDia = random().between(kLeast, kMost);
    // The view counted and its diamonds go in together; the panel's OK only closes it,
    // so closing the game before it loses no watched ad.
    prefs().batch([&] {
        if (shopDiaAdsTimer_Ctrl) shopDiaAdsTimer_Ctrl->KeyUse();
        payReward(Reward::dia(RewardDia), RewardDia, RewardText ? &RewardText->gameObject() : nullptr);
    });
    setShown(ShopDiaRewardPanel, true);
    setText(RewardText, std::to_string(RewardDia));
}

void ShopDiaRewardCtrl::RewardOkBtn() { setShown(ShopDiaRewardPanel, false); }

FH_COMPONENT(ShopDiaRewardCtrl)

}  // namespace fh
