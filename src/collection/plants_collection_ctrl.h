#pragma once
// The collection book: which plants the player owns, the kind counters, the progress
// bars and the collection window.
#include <string>
#include <vector>

#include "collection/collect_info.h"
#include "collection/collect_slider.h"
#include "collection/collect_type.h"
#include "platform/animation.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class PlantsCollectionCtrl : public Component {
public:
    static inline Ref<PlantsCollectionCtrl> instance;

    Ref<GameObject> CollectionPanel;
    Ref<GameObject> CollectionRoot;
    Ref<GameObject> Collectionbar;
    std::vector<Ref<CollectInfo>> collectInfo_Flower;
    std::vector<Ref<CollectInfo>> collectInfo_Leaf;
    std::vector<Ref<CollectInfo>> collectInfo_Cactus;
    std::vector<Ref<CollectInfo>> collectInfo_Rare;
    std::vector<Ref<CollectInfo>> collectBasicList;
    std::vector<Ref<CollectInfo>> collectRareList;
    std::vector<Ref<CollectSlider>> collectSlider;  // by CollectType value
    Ref<CollectSlider> TotalcollectSlider;

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;

    // Owned counts per kind, over the store.
    int FlowerCurrent() const;
    void setFlowerCurrent(int value);
    int LeafCurrent() const;
    void setLeafCurrent(int value);
    int CactusCurrent() const;
    void setCactusCurrent(int value);
    int RareCurrent() const;
    void setRareCurrent(int value);
    int currentOf(CollectType type) const;
    void setCurrentOf(CollectType type, int value);
    int totalCollected() const;

    void GrowCollectResult();
    void LoadCollectButton(CollectInfo& entry);
    void SaveCollectButton(CollectInfo& entry);
    // Plants a new plant in the garden and saves the layout at once, so that it joins
    // the batch of the collection that made it.
    void plantInGarden(int number, const std::string& kind);
    void CollectSlider_sync();
    void CollectionPanel_on();
    void CollectionPanel_off();

    // The entry's own flag key and whether the store holds it as owned.
    static std::string purchasedKey(const std::string& saveName);
    static bool storedOwned(const std::string& saveName);
    // The garden's kind letter of a plant collected from the pot.
    static const char* plantLetter(CollectType type);

private:
    void buildLists();
    const std::vector<Ref<CollectInfo>>& entriesOf(CollectType type) const;

    static constexpr const char* key = "Fernhollow";
};

}  // namespace fh
