#include "collection/box_list_ctrl.h"

#include "platform/registry.h"
#include "platform/scene.h"

namespace fh {

FH_COMPONENT(BoxListCtrl)

void BoxListCtrl::fields(Fields& f) {
    f.field("root", root);
    f.field("boxTemplate", boxTemplate);
    f.field("objectList", objectList);
    f.operation("OnClickCreateBox", this, &BoxListCtrl::OnClickCreateBox);
}

void BoxListCtrl::onFirstActive() {
    if (!boxTemplate || !root) return;
    objectList.clear();
    for (int i = 0; i < kPoolSize; ++i) {
        GameObject* box = gameObject().scene().copy(boxTemplate.get(), root.get(), false);
        box->transform.localScale = {1, 1, 1};
        box->setActive(false);
        objectList.emplace_back(box);
    }
}

GameObject* BoxListCtrl::GetPoolObj_A() {
    for (const Ref<GameObject>& box : objectList)
        if (box && !box->activeSelf()) return box.get();
    return nullptr;
}

void BoxListCtrl::OnClickCreateBox() {
    if (GameObject* box = GetPoolObj_A()) box->setActive(true);
}

}  // namespace fh
