#pragma once
// The ad front: keeps a rewarded video of the primary network loaded, falls back to the
// second network, and turns the networks' reward answers into one pending-reward flag
// that is dispatched on the next frame to the feature that asked for the ad.
#include <atomic>
#include <string>

#include "platform/ads.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "timers/roule_timer_ctrl.h"

namespace fh {

class ADS_Ctrl;

class AdMobManager : public Component, public AdListener {
public:
    // What the pending reward is for.
    enum RewardKind {
        kNone = 0,
        kSeedCharge = 1,    // the seed charge panel
        kMoneyAds = 2,      // the gold-for-an-ad offer
        kRouletteKeys = 3,  // the roulette's keys
        kGiftbox = 4,       // the gift box's ad step
        kShopDia = 5,       // the shop's free diamonds
    };

    std::string android_banner_id, android_video_id, android_interstitial_id;
    int ItemType = kNone;
    Ref<GameObject> RewardPanel;
    Ref<ADS_Ctrl> ads_Ctrl;
    Ref<RouleTimer_Ctrl> rouleTimer_Ctrl;
    // Set by the networks' answers, which on a phone come from another thread.
    std::atomic<int> Rewardint{0};

    static inline Ref<AdMobManager> instance;
    // The front of GM's adMobManager object, else the scene's; none when there is none.
    static AdMobManager* front();

    void VideoPlay_A();
    void VideoPlay_B();
    void VideoPlay_Key();
    void VideoPlay_Gift();
    void VideoPlay_ShopDia();
    void ShowRewardAd();
    void ShowAd();  // straight to the second network, asking for no reward kind
    void RewardPanel_Alloff();
    void RequestVideoAd();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    void onFrame() override;

    void onAdEarned(const std::string& placement) override;
    void onAdLoadFailed(const std::string& placement, const std::string& error, const std::string& message) override;
    void onAdShowFailed(const std::string& placement, const std::string& error, const std::string& message) override;

private:
    void play(RewardKind kind);
    void dispatch(int kind);
};

}  // namespace fh
