#pragma once
// Starts the second ad network when the scene is made, then loads its placement.
#include <string>

#include "platform/ads.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace fh {

class ADS_Ctrl;

class AdsInitializer : public Component, public AdListener {
public:
    std::string _androidGameId;
    std::string _iOsGameId;
    bool _testMode = true;
    bool _enablePerPlacementMode = true;
    std::string _gameId;
    Ref<ADS_Ctrl> ads_Ctrl;

    void InitializeAds();

    void fields(Fields& f) override;
    void onCreate() override;

    void onAdsInitialised() override;
    void onAdsInitialisationFailed(const std::string& error, const std::string& message) override;
};

}  // namespace fh
