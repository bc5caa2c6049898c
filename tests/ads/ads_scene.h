/*
 * Builds a cut-down scene in which the ad front and the offers it pays for run against two
 * scripted networks, so that a test decides how each ad ends. The scene is one JSON text whose
 * components name their partners by path, and the fixture loads it after handing the networks to
 * the engine. The roulette's timer is the exception: it is attached and wired from code while the
 * scene loads. A test calls start() first, then an offer's own methods, and runs frames so that
 * the networks can answer. It reads the outcome from the view counts, the diamonds and which
 * objects are shown.
 */
#pragma once
// The ad front and the ad-funded offers in a small scene of their own, on two scripted
// ad networks.
#include <string>

#include "ads/ad_mob_manager.h"
#include "ads/ads_ctrl.h"
#include "ads/giftbox_load_ctrl.h"
#include "ads/money_ads_ctrl.h"
#include "ads/shop_dia_reward_ctrl.h"
#include "core/data_controller.h"
#include "platform/ads.h"
#include "support/small_scene.h"
#include "timers/ads_limit_timer.h"
#include "timers/roule_timer_ctrl.h"
#include "timers/seed_count_ctrl.h"

namespace fh::testing {

// The paths in the fields under Managers must match the tree under Canvas, so an object renamed or
// moved there has to be changed in both places. Objects with "active": false start hidden, as the
// game's closed panels do, and tests rely on that: the seed panel begins with Offer on and Charged
// off. The limits are set here too, 10 views for seeds and 5 for the shop. The gold offer is 2500,
// written as text, and the tests expect that amount in its two messages.
inline const char* kAdsSceneJson = R"({"objects": [
  {"name": "Managers", "children": [
    {"name": "Data", "components": [{"type": "DataController"}]},
    {"name": "Ads", "components": [{"type": "ADS_Ctrl"}, {"type": "AdMobManager"}, {"type": "AdsInitializer"}]},
    {"name": "Limit", "components": [{"type": "AdsLimitTimer", "Maxcount": 10,
       "TimerText": "/Canvas/Seed/Offer/AdButton/Timerbar/TimerText",
       "AdsCountText": "/Canvas/Seed/Offer/AdButton/AdsCountText", "Timerbar": "/Canvas/Seed/Offer/AdButton/Timerbar"}]},
    {"name": "Seeds", "components": [{"type": "SeedCountCtrl", "TimerRoot": "/Canvas/SeedTimer",
       "TimerText": "/Canvas/SeedTimer/Text", "KeyText": "/Canvas/SeedKeys", "SeedChargePanel": "/Canvas/Seed",
       "seedText": "/Canvas/Seed/Offer/Seeds", "FastdiaText": "/Canvas/Seed/Offer/Price", "FreeDiaBtn": "/Canvas/Seed/Offer/Free"}]},
    {"name": "Money", "components": [{"type": "MoneyAdsCtrl", "MoneyAdsPanel": "/Canvas/Money", "MoneyAdsBtn": "/Canvas/MoneyBtn",
       "moneyAdsBig": "2500", "MoneyAdsText_0": "/Canvas/Money/Offer/Text", "MoneyAdsText_1": "/Canvas/Money/Ready/Text"}]},
    {"name": "Gift", "components": [{"type": "GiftboxTimer_Ctrl", "Maxcount": 1, "giftbox": "/Canvas/GiftBox"},
      {"type": "GiftboxLoad_Ctrl", "GiftPopupPanel": "/Canvas/GiftPopup", "dia": [3, 5, 7, 10, 15],
       "giftbar": ["/Canvas/GiftPopup/Bar0", "/Canvas/GiftPopup/Bar1", "/Canvas/GiftPopup/Bar2", "/Canvas/GiftPopup/Bar3", "/Canvas/GiftPopup/Bar4"],
       "BackBtn": "/Canvas/GiftPopup/Back", "AdsBtn": "/Canvas/GiftPopup/Ads", "RewardBtn": "/Canvas/GiftPopup/Reward"}]},
    {"name": "Shop", "components": [{"type": "ShopDiaAdsTimer_Ctrl", "KeyName": "ShopDiaAds", "Maxcount": 5, "AdsMaxcount": 5,
       "TimerText": "/Canvas/Shop/Timer", "bar_0countText": "/Canvas/Shop/Count", "slider": "/Canvas/Shop/Bar",
       "Warningbar": "/Canvas/Shop/Warning"},
      {"type": "ShopDiaRewardCtrl", "ShopDiaRewardPanel": "/Canvas/ShopReward", "RewardText": "/Canvas/ShopReward/Amount",
       "shopDiaAdsTimer_Ctrl": "/Managers/Shop"}]},
    {"name": "Roule"}]},
  {"name": "Canvas", "children": [
    {"name": "SeedTimer", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "SeedKeys", "components": [{"type": "Text"}]},
    {"name": "Seed", "active": false, "children": [
      {"name": "Offer", "children": [
        {"name": "Seeds", "components": [{"type": "Text"}]}, {"name": "Price", "components": [{"type": "Text"}]},
        {"name": "Free", "active": false},
        {"name": "AdButton", "children": [{"name": "AdsCountText", "components": [{"type": "Text"}]},
          {"name": "Timerbar", "active": false, "children": [{"name": "TimerText", "components": [{"type": "Text"}]}]}]}]},
      {"name": "Charged", "active": false}]},
    {"name": "MoneyBtn"},
    {"name": "Money", "active": false, "children": [
      {"name": "Offer", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "Ready", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]},
    {"name": "GiftBox", "active": false},
    {"name": "GiftPopup", "active": false, "children": [
      {"name": "Bar0", "active": false}, {"name": "Bar1", "active": false}, {"name": "Bar2", "active": false},
      {"name": "Bar3", "active": false}, {"name": "Bar4", "active": false},
      {"name": "Back", "components": [{"type": "Button", "onClick": [{"target": "/Managers/Gift", "call": "GiftboxLoad_Ctrl.giftbox_Close"}]}]},
      {"name": "Ads"}, {"name": "Reward", "active": false}]},
    {"name": "Shop", "children": [{"name": "Timer", "components": [{"type": "Text"}]}, {"name": "Count", "components": [{"type": "Text"}]},
      {"name": "Bar", "components": [{"type": "Slider"}]}, {"name": "Warning", "active": false}]},
    {"name": "Roule", "children": [{"name": "Timer", "components": [{"type": "Text"}]},
      {"name": "Bar0", "components": [{"type": "Text"}]}, {"name": "Bar0Count", "components": [{"type": "Text"}]},
      {"name": "Bar1", "components": [{"type": "Text"}]}, {"name": "Bar2", "components": [{"type": "Text"}]},
      {"name": "AdsPanel", "active": false, "children": [{"name": "Offer"}, {"name": "Running"}, {"name": "UsedUp"}]},
      {"name": "Window"}, {"name": "Timerbar"}, {"name": "Glow"}]},
    {"name": "ShopReward", "active": false, "children": [{"name": "Amount", "components": [{"type": "Text"}]}]}
  ]}]})";

// The engine is given the addresses of the two networks, so they are members that last as long as
// the fixture and not locals of start().
class AdsScene : public SmallScene {
protected:
    // Both networks earn unless a test says otherwise. To see an ad fail for good a test must
    // script both, because the second can still pay when the first has no video.
    void start(AdScript primaryScript = AdScript::Earn, AdScript secondScript = AdScript::Earn) {
        // The scripts are set before the scene loads, since the networks are already asked during
        // the first frames below.
        primary.setScript(primaryScript);
        second.setScript(secondScript);
        // The order counts: the first network in the list is the main one and the second is its
        // fallback.
        engine->services().ads = {&primary, &second};
        // The callback looks up objects by path, so it can only work on a tree that has been
        // built. The roulette's fields are filled here by hand because the JSON gives it no
        // component.
        load(kAdsSceneJson, [this] {
            // the roulette without its wheel: the keys and the ad panel are what the ads reach
            roulette = &addComponent<RouleTimer_Ctrl>("/Managers/Roule");
            roulette->TimerText = ref<Text>("/Canvas/Roule/Timer");
            roulette->bar_0Text = ref<Text>("/Canvas/Roule/Bar0");
            roulette->bar_0countText = ref<Text>("/Canvas/Roule/Bar0Count");
            roulette->bar_1Text = ref<Text>("/Canvas/Roule/Bar1");
            roulette->bar_2Text = ref<Text>("/Canvas/Roule/Bar2");
            // Panels, window and glow are wired as whole objects, while the texts above are wired
            // as their Text components.
            roulette->AdsRoulePanel = object("/Canvas/Roule/AdsPanel");
            roulette->RouleWindow = object("/Canvas/Roule/Window");
            roulette->Timerbar = object("/Canvas/Roule/Timerbar");
            roulette->ButtonGlow = object("/Canvas/Roule/Glow");
        });
        frame();  // the networks' first answers: loaded, initialised
        frame();
    }
    AdMobManager& front() { return component<AdMobManager>("/Managers/Ads"); }
    // Goes through the timer's static instance, as shopViews() does, so a scene holding that timer
    // must have been loaded by start().
    int seedViews() { return AdsLimitTimer::instance->Adscount(); }
    int shopViews() { return ShopDiaAdsTimer_Ctrl::instance->Adscount(); }
    int dia() { return DataController::Instance().Dia(); }
    // Both halves are needed, because charging swaps Offer for Charged. Offer is asked for its own
    // flag, so merely closing the panel around it does not count as the swap.
    bool charged() { return shown("/Canvas/Seed/Charged") && !find("/Canvas/Seed/Offer")->activeSelf(); }

    // Tests may read these directly, for example the number of ads shown by primary.
    ScriptedAdNetwork primary, second;
    // Null until start() has run. Each further start() points it at the roulette of the scene just
    // loaded.
    RouleTimer_Ctrl* roulette = nullptr;
};

}  // namespace fh::testing
