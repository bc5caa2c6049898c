#pragma once
// The second network's rewarded placement: loads it, shows it, and reports a completed
// video to the ad front as a pending reward.
#include <string>

#include "platform/ads.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace fh {

class AdMobManager;

class ADS_Ctrl : public Component, public AdListener {
public:
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOsAdUnitId = "Rewarded_iOS";
    std::string _adUnitId;
    bool Show_Ads = false;
    Ref<AdMobManager> adMobManager;

    void LoadAd();
    void ShowAd();

    void fields(Fields& f) override;
    void onCreate() override;

    void onAdLoaded(const std::string& placement) override;
    void onAdLoadFailed(const std::string& placement, const std::string& error, const std::string& message) override;
    void onAdShowFailed(const std::string& placement, const std::string& error, const std::string& message) override;
    void onAdShowComplete(const std::string& placement, AdCompletion state) override;
};

}  // namespace fh
