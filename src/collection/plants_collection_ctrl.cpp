/*
 * Keeps the record of owned plants as one stored flag per entry and one stored count per kind.
 * First activation merges the kind lists into a basic and a rare pool, from which the draw window
 * also picks, and loads the flags. GrowCollectResult draws from the basic pool for the pot, stores
 * a new plant in one batch, then refreshes the picture, the bars and the popup. The bars compare
 * stored counts with list sizes and do not look at the flags, so flag and count have to be changed
 * together.
 */
#include "collection/plants_collection_ctrl.h"

#include "core/prefs_values.h"
#include "garden/drag_and_drop.h"
#include "garden/tile_save_position.h"
#include "grow/plants_grow_ctrl.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(PlantsCollectionCtrl)

namespace {
// These prefixes are part of the saved keys: the flower count is stored under
// FlowerCurrent_Fernhollow. Changing one would leave the counts already saved behind. A value
// outside the enum uses the flower counter.
const char* counterName(CollectType type) {
    switch (type) {
    case CollectType::Flower: return "FlowerCurrent_";
    case CollectType::Leaf: return "LeafCurrent_";
    case CollectType::Cactus: return "CactusCurrent_";
    case CollectType::Rare: return "RareCurrent_";
    }
    return "FlowerCurrent_";
}
}  // namespace

void PlantsCollectionCtrl::fields(Fields& f) {
    f.required("CollectionPanel", CollectionPanel);
    f.required("CollectionRoot", CollectionRoot);
    f.required("Collectionbar", Collectionbar);
    f.required("collectInfo_Flower", collectInfo_Flower);
    f.required("collectInfo_Leaf", collectInfo_Leaf);
    f.required("collectInfo_Cactus", collectInfo_Cactus);
    f.required("collectInfo_Rare", collectInfo_Rare);
    // The two pools are not required from the scene, since buildLists fills them on first
    // activation.
    f.field("collectBasicList", collectBasicList);
    f.field("collectRareList", collectRareList);
    f.required("collectSlider", collectSlider);
    f.required("TotalcollectSlider", TotalcollectSlider);
    f.operation("GrowCollectResult", this, &PlantsCollectionCtrl::GrowCollectResult);
    f.operation("CollectSlider_sync", this, &PlantsCollectionCtrl::CollectSlider_sync);
    f.operation("CollectionPanel_on", this, &PlantsCollectionCtrl::CollectionPanel_on);
    f.operation("CollectionPanel_off", this, &PlantsCollectionCtrl::CollectionPanel_off);
}

void PlantsCollectionCtrl::onCreate() { instance = Ref<PlantsCollectionCtrl>(this); }

void PlantsCollectionCtrl::onFirstActive() {
    buildLists();
    // Entries on closed pages get no first-active hook of their own yet, and the
    // duplicate test reads their flags from the first collection on.
    for (auto* list : {&collectBasicList, &collectRareList})
        for (auto& entry : *list) entry->LoadAndTint();
}

void PlantsCollectionCtrl::buildLists() {
    // Emptied first, so that entries already present are not listed twice and drawn with double
    // chance.
    collectBasicList.clear();
    collectRareList.clear();
    // The kinds go into one pool and a draw picks by entry, so a kind with more entries comes up
    // more often.
    for (auto* kind : {&collectInfo_Flower, &collectInfo_Leaf, &collectInfo_Cactus})
        collectBasicList.insert(collectBasicList.end(), kind->begin(), kind->end());
    collectRareList.insert(collectRareList.end(), collectInfo_Rare.begin(), collectInfo_Rare.end());
}

// ---- counters -------------------------------------------------------------------------

int PlantsCollectionCtrl::currentOf(CollectType type) const {
    // A kind with nothing saved yet counts as 0.
    return getStoredInt(std::string(counterName(type)) + key, 0);
}
void PlantsCollectionCtrl::setCurrentOf(CollectType type, int value) {
    prefs().setInt(std::string(counterName(type)) + key, value);
}
int PlantsCollectionCtrl::FlowerCurrent() const { return currentOf(CollectType::Flower); }
void PlantsCollectionCtrl::setFlowerCurrent(int value) { setCurrentOf(CollectType::Flower, value); }
int PlantsCollectionCtrl::LeafCurrent() const { return currentOf(CollectType::Leaf); }
void PlantsCollectionCtrl::setLeafCurrent(int value) { setCurrentOf(CollectType::Leaf, value); }
int PlantsCollectionCtrl::CactusCurrent() const { return currentOf(CollectType::Cactus); }
void PlantsCollectionCtrl::setCactusCurrent(int value) { setCurrentOf(CollectType::Cactus, value); }
int PlantsCollectionCtrl::RareCurrent() const { return currentOf(CollectType::Rare); }
void PlantsCollectionCtrl::setRareCurrent(int value) { setCurrentOf(CollectType::Rare, value); }

int PlantsCollectionCtrl::totalCollected() const {
    // Each partial sum saturates too, so large stored counts do not overflow on the way to the
    // total.
    return saturatingAdd(saturatingAdd(FlowerCurrent(), LeafCurrent()), saturatingAdd(CactusCurrent(), RareCurrent()));
}

// ---- flags --------------------------------------------------------------------------------

std::string PlantsCollectionCtrl::purchasedKey(const std::string& saveName) {
    // A SaveName of Rose gives RoseFernhollow_isPurchased. Save names must differ between entries,
    // or two plants would share one flag.
    return saveName + key + "_isPurchased";
}

bool PlantsCollectionCtrl::storedOwned(const std::string& saveName) {
    // Just the value 1 means owned; a missing key or another number reads as not owned.
    return getStoredInt(purchasedKey(saveName), 0) == 1;
}

void PlantsCollectionCtrl::LoadCollectButton(CollectInfo& entry) { entry.isPurchased = storedOwned(entry.SaveName); }

void PlantsCollectionCtrl::SaveCollectButton(CollectInfo& entry) {
    prefs().setInt(purchasedKey(entry.SaveName), entry.isPurchased ? 1 : 0);
}

// Rare has no letter of its own here and would give F. The draw window passes R itself for plants
// from the rare list.
const char* PlantsCollectionCtrl::plantLetter(CollectType type) {
    if (type == CollectType::Cactus) return "C";
    if (type == CollectType::Leaf) return "L";
    return "F";
}

// ---- collecting ---------------------------------------------------------------------------

void PlantsCollectionCtrl::GrowCollectResult() {
    // An empty pool has no valid index, so nothing is drawn and the pot stays as it is.
    if (collectBasicList.empty()) return;
    int index = random().range(0, int(collectBasicList.size()));
    CollectInfo* entry = collectBasicList[std::size_t(index)].get();
    auto* pot = PlantsGrowCtrl::instance.get();
    // Set before the owned test, so the pot has the right picture for a new plant and for a
    // duplicate.
    if (pot) pot->PlantsImage->sprite = entry->image->sprite;

    // A duplicate from the pot goes to ResultPearlGet and leaves flag, count and garden alone. It
    // does not add to the draw window's duplicate counter.
    if (entry->isPurchased) {
        if (pot) pot->ResultPearlGet();
        return;
    }
    // The counter, the owned mark and the garden go in together: a kill between them
    // would leave a plant counted but not owned, or owned but not in the garden.
    prefs().batch([&] {
        entry->isPurchased = true;
        setCurrentOf(entry->collectType, saturatingAdd(currentOf(entry->collectType), 1));
        SaveCollectButton(*entry);
        plantInGarden(entry->Number, plantLetter(entry->collectType));
    });
    // Has to follow the save, because it replaces isPurchased with the stored value.
    entry->LoadAndTint();
    CollectSlider_sync();
    if (pot) {
        // A popup still open from an earlier plant is closed first, so that each new plant opens
        // it afresh.
        if (pot->PopupPlantsPanel->activeSelf()) pot->PopupPlantsPanel_Close();
        pot->PopupPlantsPanel_Open();
    }
}

void PlantsCollectionCtrl::plantInGarden(int number, const std::string& kind) {
    DragAndDrop* garden = DragAndDrop::Instance();
    // In a scene without a garden the plant is still owned and counted, but none is placed.
    if (!garden || !garden->tileSavePosition) return;
    garden->tileSavePosition->NewPlantsInstantiate(number, kind);
    garden->tileSavePosition->saveLayoutNow();
}

// ---- bars and window ----------------------------------------------------------------------

const std::vector<Ref<CollectInfo>>& PlantsCollectionCtrl::entriesOf(CollectType type) const {
    switch (type) {
    case CollectType::Flower: return collectInfo_Flower;
    case CollectType::Leaf: return collectInfo_Leaf;
    case CollectType::Cactus: return collectInfo_Cactus;
    case CollectType::Rare: return collectInfo_Rare;
    }
    // The same fallback as in counterName, so that a bar's count and its size come from one kind.
    return collectInfo_Flower;
}

void PlantsCollectionCtrl::CollectSlider_sync() {
    for (int i = 0; i < 4; ++i) {
        auto type = CollectType(i);
        // A scene may have fewer bars than kinds: with three, the rare count has no bar of its own
        // but still enters the total.
        if (std::size_t(i) >= collectSlider.size()) continue;
        collectSlider[std::size_t(i)]->SliderStart(currentOf(type), int(entriesOf(type).size()));
    }
    TotalcollectSlider->SliderStart(totalCollected(), int(collectBasicList.size() + collectRareList.size()));
}

void PlantsCollectionCtrl::CollectionPanel_on() {
    CollectionPanel->setActive(true);
    // The bar is one object used in two places. It moves under the panel here, and
    // CollectionPanel_off moves it back to CollectionRoot. Scale and position are set after each
    // move, so it sits at its new parent's origin at full size.
    Collectionbar->setParent(CollectionPanel.get(), false);
    Collectionbar->transform.localScale = {1, 1, 1};
    Collectionbar->transform.localPosition = {0, 0, 0};
    if (auto* ani = Collectionbar->getComponent<Animator>()) ani->setEnabled(true);
    // Brings in plants collected while the window was closed.
    CollectSlider_sync();
}

void PlantsCollectionCtrl::CollectionPanel_off() {
    CollectionPanel->setActive(false);
    Collectionbar->setParent(CollectionRoot.get(), false);
    Collectionbar->transform.localScale = {1, 1, 1};
    Collectionbar->transform.localPosition = {0, 0, 0};
    // The animator is on just while the bar sits in the open window.
    if (auto* ani = Collectionbar->getComponent<Animator>()) ani->setEnabled(false);
}

}  // namespace fh
