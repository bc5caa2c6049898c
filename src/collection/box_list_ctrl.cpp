/*
 * Fills a pool of hidden boxes under root on first activation, and each create click then shows
 * one of them instead of building a new object.
 */
#include "collection/box_list_ctrl.h"

#include "platform/pool.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(BoxListCtrl)

void BoxListCtrl::fields(Fields& f) {
    f.required("root", root);
    f.required("boxTemplate", boxTemplate);
    f.field("objectList", objectList);
    f.operation("OnClickCreateBox", this, &BoxListCtrl::OnClickCreateBox);
}

void BoxListCtrl::onFirstActive() {
    objectList = makePool(*boxTemplate, *root, kPoolSize);
}

GameObject* BoxListCtrl::GetPoolObj_A() { return firstHidden(objectList); }

void BoxListCtrl::OnClickCreateBox() {
    // A null means no hidden box is left, and the click does nothing.
    if (GameObject* box = GetPoolObj_A()) box->setActive(true);
}

}  // namespace fh
