/*
 * Switches the collection window between four pages. Each tab operation passes its index to
 * selectPage, which recolours the tabs, brings the page to the front and points the one shared
 * scroll area at that page's content. Tabs, pages and contents are matched by position, so BtnList
 * and ContentList must keep the order A to D.
 */
#include "collection/collect_btn_ctrl.h"

#include "platform/registry.h"
#include "shell/gm.h"

namespace fh {

FH_COMPONENT(CollectBtnCtrl)

void CollectBtnCtrl::fields(Fields& f) {
    f.required("scrollview_A", scrollview_A);
    f.required("scrollview_B", scrollview_B);
    f.required("scrollview_C", scrollview_C);
    f.required("scrollview_D", scrollview_D);
    f.required("ScrollView", ScrollView);
    f.required("ContentList", ContentList);
    f.required("BtnList", BtnList);
    f.required("fakeRoot", fakeRoot);
    f.required("parentRoot", parentRoot);
    f.required("ColorList", ColorList);
    f.operation("Tap_A_Btn", this, &CollectBtnCtrl::Tap_A_Btn);
    f.operation("Tap_B_Btn", this, &CollectBtnCtrl::Tap_B_Btn);
    f.operation("Tap_C_Btn", this, &CollectBtnCtrl::Tap_C_Btn);
    f.operation("Tap_D_Btn", this, &CollectBtnCtrl::Tap_D_Btn);
}

void CollectBtnCtrl::onFirstActive() {
    // Before the tutorial is over the tabs keep the look the scene gives them.
    if (GM::Instance().TutoCheck() != 0) selectPage(0);
}

void CollectBtnCtrl::Tap_A_Btn() { selectPage(0); }
void CollectBtnCtrl::Tap_B_Btn() { selectPage(1); }
void CollectBtnCtrl::Tap_C_Btn() { selectPage(2); }
void CollectBtnCtrl::Tap_D_Btn() { selectPage(3); }

// Null for an index outside 0 to 3. selectPage refuses such an index first, and so uses the result
// without a check.
GameObject* CollectBtnCtrl::page(int index) const {
    switch (index) {
    case 0: return scrollview_A.get();
    case 1: return scrollview_B.get();
    case 2: return scrollview_C.get();
    case 3: return scrollview_D.get();
    default: return nullptr;
    }
}

// A tab without an image, a short ColorList or a missing child leaves just that part of the look
// as it was.
void CollectBtnCtrl::tintTab(GameObject& tab, std::size_t colour, bool selected) {
    if (auto* img = tab.getComponent<Image>(); img && colour < ColorList.size()) img->color = ColorList[colour];
    if (auto* on = tab.child(0)) on->setActive(selected);
    if (auto* off = tab.child(1)) off->setActive(!selected);
}

void CollectBtnCtrl::selectPage(int index) {
    if (index < 0 || index > 3) return;
    // Every tab goes back to the unselected look before the chosen one is tinted, so the earlier
    // selection need not be remembered.
    for (auto& tab : BtnList) tintTab(*tab, 1, false);
    if (std::size_t(index) < BtnList.size())
        tintTab(*BtnList[std::size_t(index)], 0, true);

    // Moving out and back in makes the page the last child, drawn in front.
    GameObject* front = page(index);
    front->setParent(fakeRoot.get(), false);
    front->setParent(parentRoot.get(), false);
    front->transform.localScale = {1, 1, 1};
    if (std::size_t(index) < ContentList.size())
        ScrollView->setContent(ContentList[std::size_t(index)].get());
}

}  // namespace fh
