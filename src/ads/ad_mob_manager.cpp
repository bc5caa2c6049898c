/*
 * Plays rewarded videos for several features and pays the one that asked. A VideoPlay method goes
 * through play, which shows a video of the primary network, or of the second one when none is
 * loaded, and notes the reward kind in ItemType. The networks' answers do no more than raise
 * Rewardint, here in onAdEarned and for the second network from ADS_Ctrl. onFrame picks the flag
 * up, clears both fields and lets dispatch call the feature, so rewards are paid from the frame
 * loop and not from a network's callback.
 */
#include "ads/ad_mob_manager.h"

#include "ads/ads_ctrl.h"
#include "ads/giftbox_load_ctrl.h"
#include "ads/money_ads_ctrl.h"
#include "ads/shop_dia_reward_ctrl.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui_show.h"
#include "quests/main_quest_ctrl.h"
#include "shell/gm.h"
#include "timers/ads_limit_timer.h"
#include "timers/seed_count_ctrl.h"

namespace fh {

// The component on GM's object wins over the instance set last by onCreate. Callers must test the
// result, since both may be missing.
AdMobManager* AdMobManager::front() {
    if (GM::instance && GM::instance->adMobManager)
        if (auto* m = GM::instance->adMobManager->getComponent<AdMobManager>()) return m;
    return instance.get();
}

void AdMobManager::fields(Fields& f) {
    f.field("android_banner_id", android_banner_id);
    f.field("android_video_id", android_video_id);
    f.field("android_interstitial_id", android_interstitial_id);
    f.field("RewardPanel", RewardPanel);
    f.field("ads_Ctrl", ads_Ctrl);
    f.field("rouleTimer_Ctrl", rouleTimer_Ctrl);
    f.operation("VideoPlay_A", this, &AdMobManager::VideoPlay_A);
    f.operation("VideoPlay_B", this, &AdMobManager::VideoPlay_B);
    f.operation("VideoPlay_Key", this, &AdMobManager::VideoPlay_Key);
    f.operation("VideoPlay_Gift", this, &AdMobManager::VideoPlay_Gift);
    f.operation("VideoPlay_ShopDia", this, &AdMobManager::VideoPlay_ShopDia);
    f.operation("ShowRewardAd", this, &AdMobManager::ShowRewardAd);
    f.operation("ShowAd", this, &AdMobManager::ShowAd);
    f.operation("RewardPanel_Alloff", this, &AdMobManager::RewardPanel_Alloff);
}

// Ids given by the scene are kept, and the settings fill in the empty ones. The load comes last
// because it needs the final android_video_id.
void AdMobManager::onCreate() {
    instance = Ref<AdMobManager>(this);
    AdSettings settings = adSettings();
    if (android_video_id.empty()) android_video_id = settings.androidVideoId;
    if (android_banner_id.empty()) android_banner_id = settings.androidBannerId;
    if (android_interstitial_id.empty()) android_interstitial_id = settings.androidInterstitialId;
    if (!ads_Ctrl) ads_Ctrl = Ref<ADS_Ctrl>(gameObject().getComponent<ADS_Ctrl>());
    RequestVideoAd();
}

// Drops an answer that came in before this component was first active.
void AdMobManager::onFirstActive() { Rewardint = 0; }

void AdMobManager::RequestVideoAd() {
    if (auto* network = adNetworks().primary) network->load(android_video_id, listenerOf(this));
}

// May run on a network's thread, so it touches nothing but the atomic flag. Two answers before the
// next frame count as one reward.
void AdMobManager::onAdEarned(const std::string&) { Rewardint = 1; }

void AdMobManager::onAdLoadFailed(const std::string& placement, const std::string& error, const std::string& message) {
    logf("Rewarded ad {} failed to load: {} - {}", placement, error, message);
}

void AdMobManager::onAdShowFailed(const std::string& placement, const std::string& error, const std::string& message) {
    logf("Rewarded ad {} failed to show: {} - {}", placement, error, message);
}

void AdMobManager::ShowRewardAd() {
    auto* network = adNetworks().primary;
    if (network && network->isLoaded(android_video_id)) {
        logLine("View Ad");
        network->show(android_video_id, listenerOf(this));
        return;
    }
    // Asks the primary network again, so that a later press can find its video ready while this
    // one goes to the second network.
    RequestVideoAd();
    if (ads_Ctrl) ads_Ctrl->ShowAd();
    logLine("Rewarded ad not loaded: showing the second network");
}

void AdMobManager::ShowAd() {
    if (ads_Ctrl) ads_Ctrl->ShowAd();
}

// A network that answers during the show call merely raises Rewardint. The kind is still set in
// time, because it is read in onFrame. A later press replaces the kind of an earlier one.
void AdMobManager::play(RewardKind kind) {
    ShowRewardAd();
    ItemType = kind;  // in place before any reward can be dispatched
}

void AdMobManager::VideoPlay_A() {
    // A seed ad counts one view of the limit; with none left the button shows when
    // the next views come, and no ad is shown.
    if (AdsLimitTimer::instance && !AdsLimitTimer::instance->hasView()) {
        AdsLimitTimer::instance->showLimit();
        return;
    }
    // The view is checked here but counted in dispatch, so an ad that earns nothing uses up no
    // view.
    play(kSeedCharge);
}

void AdMobManager::VideoPlay_B() { play(kMoneyAds); }
void AdMobManager::VideoPlay_Key() { play(kRouletteKeys); }
void AdMobManager::VideoPlay_Gift() { play(kGiftbox); }
void AdMobManager::VideoPlay_ShopDia() { play(kShopDia); }

// The pages are switched off along with the panel, so showing the panel again does not bring back
// an old page.
void AdMobManager::RewardPanel_Alloff() {
    if (!RewardPanel) return;
    for (int i = 0; i < RewardPanel->childCount(); ++i) RewardPanel->child(i)->setActive(false);
    RewardPanel->setActive(false);
}

void AdMobManager::onFrame() {
    if (Rewardint.load() <= 0) return;
    // The shown video is used up, so the next one is loaded before the reward is paid.
    RequestVideoAd();
    // The kind is copied before the fields are cleared, and they are cleared before dispatch, so
    // one answer is not paid again on the next frame.
    int kind = ItemType;
    Rewardint = 0;
    ItemType = kNone;
    // what the ad pays (or holds for its collect button) and the view it counts go in
    // together, so a game ended after the ad keeps both or neither
    prefs().batch([&] {
        dispatch(kind);
        if (kind != kNone) countQuestAction(QuestAction::WatchAd);
    });
}

void AdMobManager::dispatch(int kind) {
    switch (kind) {
    case kSeedCharge:
    {
        // the view counted and the seeds it bought go in together
        auto countView = [] {
            if (AdsLimitTimer::instance) AdsLimitTimer::instance->KeyUse();
        };
        // Without a seed counter in the scene the view is still counted.
        if (SeedCountCtrl::instance) SeedCountCtrl::instance->chargeFull(countView);
        else countView();
    }
        break;
    case kMoneyAds:
        if (MoneyAdsCtrl::instance) MoneyAdsCtrl::instance->MoneyAdsPanel_complete();
        break;
    case kRouletteKeys: {
        RouleTimer_Ctrl* roulette = rouleTimer_Ctrl ? rouleTimer_Ctrl.get() : currentScene().findComponent<RouleTimer_Ctrl>();
        if (roulette) roulette->RewardVideo_Key();
        break;
    }
    case kGiftbox:
        if (GiftboxLoad_Ctrl::instance) GiftboxLoad_Ctrl::instance->giftbox_AdsComplete();
        break;
    case kShopDia:
        if (ShopDiaRewardCtrl::instance) ShopDiaRewardCtrl::instance->AdsVideoComplete();
        break;
    default:
        // A video shown with no reward kind asked for (the bare second-network show).
        logLine("Rewarded ad earned with no reward kind pending: nothing granted");
        break;
    }
}

FH_COMPONENT(AdMobManager)

}  // namespace fh
