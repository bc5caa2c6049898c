#include "collection/collect_info.h"

#include "collection/plants_collection_ctrl.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(CollectInfo)

void CollectInfo::fields(Fields& f) {
    f.field("collectType", collectType);
    f.field("isPurchased", isPurchased);
    f.field("SaveName", SaveName);
    f.field("Number", Number);
    f.field("image", image);
    f.field("ColorList", ColorList);
}

void CollectInfo::onFirstActive() { LoadAndTint(); }

void CollectInfo::LoadAndTint() {
    if (auto* book = PlantsCollectionCtrl::instance.get())
        book->LoadCollectButton(*this);
    else
        isPurchased = PlantsCollectionCtrl::storedOwned(SaveName);
    if (!image) return;
    std::size_t tint = isPurchased ? 1 : 0;
    if (tint < ColorList.size()) image->color = ColorList[tint];
}

}  // namespace fh
