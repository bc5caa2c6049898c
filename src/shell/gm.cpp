/*
 * Opens and closes the shell's panels, follows the app to the background and back, and opens store
 * pages. The panel handlers are registered as named operations in fields and go through showPanel.
 * Other code can reach the component through Instance, whose stored reference onCreate also sets.
 * The review window works in two steps: ReviewIconList_Find collects the purchased plants, then
 * ReviewWindow_Open puts their pictures on the icons. Store links are read from the settings on
 * first use and kept.
 */
#include "shell/gm.h"

#include <nlohmann/json.hpp>

#include "collection/plants_collection_ctrl.h"
#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace fh {

StoreLinks storeLinksFrom(const std::string& settingsJson) {
    StoreLinks links;
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an object,
    // so the links stay empty.
    auto settings = nlohmann::json::parse(settingsJson, nullptr, false);
    if (!settings.is_object() || !settings.contains("storeLinks")) return links;
    const auto& store = settings["storeLinks"];
    if (!store.is_object()) return links;
    // The type is checked first because converting a number or null to a string would throw.
    if (store.contains("thisGame") && store["thisGame"].is_string()) links.thisGame = store["thisGame"];
    if (store.contains("otherGame") && store["otherGame"].is_string()) links.otherGame = store["otherGame"];
    return links;
}

namespace {
// A GM made up in code has no panels attached: its panel operations show nothing.
void showPanel(const Ref<GameObject>& panel, bool shown) {
    if (panel) panel->setActive(shown);
}
}  // namespace

GM& GM::Instance() {
    if (instance) return *instance;
    Scene& scene = currentScene();
    if (auto* found = scene.findComponent<GM>()) {
        instance = Ref<GM>(found);
        return *found;
    }
    GameObject* made = scene.createObject(kMadeObjectName);
    auto* gm = made->addComponent<GM>();
    // Stored here so that the next call finds this GM without another search.
    instance = Ref<GM>(gm);
    return *gm;
}

void GM::fields(Fields& f) {
    f.required("LoadingPanel", LoadingPanel);
    f.required("LoadingImage", LoadingImage);
    f.required("OptionPanel", OptionPanel);
    f.required("ShopPanel", ShopPanel);
    f.required("ExitPanel", ExitPanel);
    f.required("ReviewPanel", ReviewPanel);
    f.required("Reviewbar_0", Reviewbar_0);
    f.required("Reviewbar_1", Reviewbar_1);
    f.required("ReviewIconList", ReviewIconList);
    f.field("adMobManager", adMobManager);
    f.required("goHomeTimerCtrl", goHomeTimerCtrl);
    f.operation("OptionWindow_Open", this, &GM::OptionWindow_Open);
    f.operation("OptionWindow_Close", this, &GM::OptionWindow_Close);
    f.operation("ShopPanel_Open", this, &GM::ShopPanel_Open);
    f.operation("ShopPanel_Close", this, &GM::ShopPanel_Close);
    f.operation("ExitPanel_Yes", this, &GM::ExitPanel_Yes);
    f.operation("ExitPanel_No", this, &GM::ExitPanel_No);
    f.operation("ReviewIconList_Find", this, &GM::ReviewIconList_Find);
    f.operation("ReviewWindow_Open", this, &GM::ReviewWindow_Open);
    f.operation("ReviewWindow_Yes", this, &GM::ReviewWindow_Yes);
    f.operation("ReviewWindow_Close", this, &GM::ReviewWindow_Close);
    f.operation("ReviewLinkurl", this, &GM::ReviewLinkurl);
    f.operation("BrindleportUrl", this, &GM::BrindleportUrl);
}

void GM::onCreate() {
    instance = Ref<GM>(this);
    bridge().keepScreenOn(true);
}

void GM::onFirstActive() {
    showPanel(LoadingPanel, true);
    showLoadingPicture();
}

void GM::onFrame() {
    if (input().backPressed()) showPanel(ExitPanel, true);
}

void GM::onBackground() {
    isPaused = true;
    traceLine("어플리케이션이 비활성화");
    if (goHomeTimerCtrl) goHomeTimerCtrl->DayCheck();
}

void GM::onForeground() {
    // Acts only after an onBackground, so a foreground call without one refills nothing.
    if (!isPaused) return;
    isPaused = false;
    traceLine("어플리케이션이 활성화 되었습니다.");
    if (goHomeTimerCtrl) goHomeTimerCtrl->RefilKey();
}

int GM::TutoCheck() const { return getStoredInt("TutoCheck_" + key, 0); }
// Must build the same key as TutoCheck, or the saved flag is never read back.
void GM::setTutoCheck(int value) { prefs().setInt("TutoCheck_" + key, value); }

void GM::OptionWindow_Open() { showPanel(OptionPanel, true); }
void GM::OptionWindow_Close() { showPanel(OptionPanel, false); }
void GM::ShopPanel_Open() { showPanel(ShopPanel, true); }
void GM::ShopPanel_Close() { showPanel(ShopPanel, false); }

void GM::ExitPanel_Yes() {
    // Hidden first, so the question is not still open when the player returns to the game.
    showPanel(ExitPanel, false);
    bridge().sendToBackground();
}

void GM::ExitPanel_No() { showPanel(ExitPanel, false); }

void GM::ReviewIconList_Find() {
    auto* book = PlantsCollectionCtrl::instance.get();
    if (!book) return;
    for (const auto* kind : {&book->collectInfo_Flower, &book->collectInfo_Leaf, &book->collectInfo_Cactus,
                             &book->collectInfo_Rare})
        for (const Ref<CollectInfo>& entry : *kind)
            if (entry && entry->isPurchased) ReviewImageList.push_back(entry);
}

void GM::ReviewWindow_Open() {
    showPanel(ReviewPanel, true);
    // Stops at the shorter list: 3 collected plants on 8 icons fill the first 3 and leave the
    // sprites of the others alone.
    for (std::size_t i = 0; i < ReviewImageList.size() && i < ReviewIconList.size(); ++i)
        ReviewIconList[i]->sprite = ReviewImageList[i]->image->sprite;
}

void GM::ReviewWindow_Yes() {
    showPanel(Reviewbar_0, false);
    showPanel(Reviewbar_1, true);
}

void GM::ReviewWindow_Close() { showPanel(ReviewPanel, false); }

void GM::ReviewLinkurl() {
    // The flag is saved by the press itself, whether or not a store link exists.
    prefs().setInt("ReviewYesCheck2_" + key, 1);
    if (!links().thisGame.empty()) bridge().openUrl(links().thisGame);
    showPanel(ReviewPanel, false);
}

void GM::BrindleportUrl() {
    if (!links().otherGame.empty()) bridge().openUrl(links().otherGame);
}

// Kind 2 with index 5 gives "Cactus/cactus_5"; a kind outside 0 to 3 gives an empty path. The
// index is not checked.
std::string GM::plantPicturePath(int kind, int index) {
    static const char* const prefixes[] = {"Flower/flower_", "Leaf/leaf_", "Cactus/cactus_", "Rare/rare_"};
    if (kind < 0 || kind > 3) return "";
    return prefixes[kind] + std::to_string(index);
}

void GM::showLoadingPicture() {
    auto* book = PlantsCollectionCtrl::instance.get();
    if (!book || !LoadingImage) return;
    // This relies on range leaving out its upper end: kind indexes four lists and must never be 4.
    int kind = random().range(0, 4);
    // The same order as the prefixes in plantPicturePath; changing one alone would pair an index
    // with another kind's pictures.
    const std::vector<Ref<CollectInfo>>* kinds[] = {&book->collectInfo_Flower, &book->collectInfo_Leaf,
                                                    &book->collectInfo_Cactus, &book->collectInfo_Rare};
    int count = int(kinds[kind]->size());
    // With no plants of the drawn kind the panel keeps the picture it has; no other kind is tried.
    if (count == 0) return;
    int index = random().range(0, count);
    LoadingImage->sprite.name = plantPicturePath(kind, index);
}

const StoreLinks& GM::links() {
    if (!linksRead_) {
        // Set before reading, so missing settings are looked up once and not on each call.
        linksRead_ = true;
        if (auto text = resources().settings()) links_ = storeLinksFrom(*text);
    }
    return links_;
}

FH_COMPONENT(GM)

}  // namespace fh
