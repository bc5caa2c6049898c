/*
 * Brings up the second ad network from onCreate and waits for its answer before asking ADS_Ctrl
 * for a video. Ids set in the scene win over the ad settings, and with no second network nothing
 * is started.
 */
#include "ads/ads_initializer.h"

#include "ads/ads_ctrl.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace fh {

void AdsInitializer::fields(Fields& f) {
    f.field("_androidGameId", _androidGameId);
    f.field("_iOsGameId", _iOsGameId);
    f.field("_testMode", _testMode);
    f.field("_enablePerPlacementMode", _enablePerPlacementMode);
    f.field("ads_Ctrl", ads_Ctrl);
    f.operation("InitializeAds", this, &AdsInitializer::InitializeAds);
}

void AdsInitializer::onCreate() {
    AdSettings settings = adSettings();
    if (_androidGameId.empty()) _androidGameId = settings.androidGameId;
    if (_iOsGameId.empty()) _iOsGameId = settings.iosGameId;
    // Looked up before InitializeAds: an answer arriving within that call would otherwise find no
    // ads_Ctrl and load nothing.
    if (!ads_Ctrl) ads_Ctrl = Ref<ADS_Ctrl>(gameObject().getComponent<ADS_Ctrl>());
    InitializeAds();
}

void AdsInitializer::InitializeAds() {
    _gameId = _androidGameId;  // not an iPhone
    if (auto* network = adNetworks().second) network->initialise(_gameId, _testMode, listenerOf(this));
}

void AdsInitializer::onAdsInitialised() {
    logLine("Ads initialisation complete.");
    // the placement is loaded at once, so the first fallback has a video
    if (ads_Ctrl) ads_Ctrl->LoadAd();
}

// A failure is only logged; no retry follows, and no video is loaded from here.
void AdsInitializer::onAdsInitialisationFailed(const std::string& error, const std::string& message) {
    logf("Ads initialisation failed: {} - {}", error, message);
}

FH_COMPONENT(AdsInitializer)

}  // namespace fh
