#include "ads/ads_ctrl.h"

#include "ads/ad_mob_manager.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace fh {

void ADS_Ctrl::fields(Fields& f) {
    f.field("_androidAdUnitId", _androidAdUnitId);
    f.field("_iOsAdUnitId", _iOsAdUnitId);
    f.field("adMobManager", adMobManager);
    f.operation("LoadAd", this, &ADS_Ctrl::LoadAd);
    f.operation("ShowAd", this, &ADS_Ctrl::ShowAd);
}

void ADS_Ctrl::onCreate() {
    AdSettings settings = adSettings();
    if (_androidAdUnitId.empty()) _androidAdUnitId = settings.androidPlacement;
    if (_iOsAdUnitId.empty()) _iOsAdUnitId = settings.iosPlacement;
    _adUnitId = _androidAdUnitId;  // the desktop and the phone builds here are not iPhones
    if (!adMobManager) adMobManager = Ref<AdMobManager>(gameObject().getComponent<AdMobManager>());
}

void ADS_Ctrl::LoadAd() {
    logf("Loading Ad: {}", _adUnitId);
    if (auto* network = adNetworks().second) network->load(_adUnitId, listenerOf(this));
}

void ADS_Ctrl::ShowAd() {
    auto* network = adNetworks().second;
    if (!network) return;
    // Nothing loaded: this show fails, and the load gives the next press a video.
    if (!Show_Ads && !network->isLoaded(_adUnitId)) LoadAd();
    Show_Ads = false;
    network->show(_adUnitId, listenerOf(this));
}

void ADS_Ctrl::onAdLoaded(const std::string& placement) {
    logf("Ad Loaded: {}", placement);
    if (placement == _adUnitId) Show_Ads = true;
}

void ADS_Ctrl::onAdLoadFailed(const std::string& placement, const std::string& error, const std::string& message) {
    logf("Error loading Ad Unit {}: {} - {}", placement, error, message);
}

void ADS_Ctrl::onAdShowFailed(const std::string& placement, const std::string& error, const std::string& message) {
    logf("Error showing Ad Unit {}: {} - {}", placement, error, message);
}

void ADS_Ctrl::onAdShowComplete(const std::string& placement, AdCompletion state) {
    if (placement != _adUnitId) return;
    if (state == AdCompletion::Completed) {
        logLine("Rewarded ad completed");
        if (adMobManager) adMobManager->Rewardint = 1;
    }
    // a skipped video is used up too: the next press needs a new one
    LoadAd();
}

FH_COMPONENT(ADS_Ctrl)

}  // namespace fh
