#pragma once
// The draw window: a plant for 90 pearls or for 10 duplicates, rare with the data
// controller's chance; a plant already owned counts as one more duplicate.
#include <string>
#include <vector>

#include "collection/collect_info.h"
#include "platform/animation.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace fh {

class DrawCollectionCtrl : public Component {
public:
    static inline Ref<DrawCollectionCtrl> instance;

    static constexpr int kPearlPrice = 90;
    static constexpr int kDupPrice = 10;
    static constexpr int kPearlWarning = 5;
    static constexpr int kDupWarning = 1;
    // Result labels.
    static constexpr int kNewLabel = 0;
    static constexpr int kDupLabel = 1;
    static constexpr int kRareLabel = 2;

    Ref<GameObject> DrawPlantsPanel;
    Ref<GameObject> PopupPlantsAni;  // a basic plant, or any duplicate
    Ref<Image> PlantsImage;
    Ref<GameObject> PopupRareAni;    // a new rare plant
    Ref<Image> RareImage;
    std::vector<Ref<Button>> BtnList;
    std::vector<Ref<GameObject>> ResultbarList;
    Ref<Animator> RanPotIcon;
    Ref<Text> DupText;

    // Duplicates from draws not yet spent, over the store.
    int DupCurrent() const;
    void setDupCurrent(int value);

    void OnClickRareResult_Draw();
    void OnClickRareResult_Dup();
    void DrawPlantsPanel_on();
    void DrawPlantsPanel_off();
    void GrowCollectResult();
    void RareCollectResult();
    void BtnList_on();
    void InputDupText_Sync();

    void fields(Fields& f) override;
    void onCreate() override;

private:
    void startDraw();
    void drawResult();
    CollectInfo* pickShown(const std::vector<Ref<CollectInfo>>& list);
    CollectInfo* pickRare(const std::vector<Ref<CollectInfo>>& list);
    // A plant already owned: one more duplicate, shown in the plain popup.
    void showDuplicate();
    void countDuplicate();
    // A new plant: owned, counted, saved, tinted, the bars refreshed.
    void takeNew(CollectInfo& entry, bool countKind);
    void hideLabels();
    Task showLabel(int label);

    std::string key = "Fernhollow";
};

}  // namespace fh
