/*
 * Keeps a book entry's picture in step with its stored owned flag: LoadAndTint reads the flag back
 * and picks the colour from it.
 */
#include "collection/collect_info.h"

#include "collection/plants_collection_ctrl.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(CollectInfo)

void CollectInfo::fields(Fields& f) {
    f.required("collectType", collectType);
    f.field("isPurchased", isPurchased);
    f.required("SaveName", SaveName);
    f.required("Number", Number);
    f.required("image", image);
    f.required("ColorList", ColorList);
}

void CollectInfo::onFirstActive() { LoadAndTint(); }

void CollectInfo::LoadAndTint() {
    // The book and the fallback read the same stored key, so an entry shows the same state in a
    // scene without a book.
    if (auto* book = PlantsCollectionCtrl::instance.get())
        book->LoadCollectButton(*this);
    else
        isPurchased = PlantsCollectionCtrl::storedOwned(SaveName);
    std::size_t tint = isPurchased ? 1 : 0;
    if (tint < ColorList.size()) image->color = ColorList[tint];
}

}  // namespace fh
