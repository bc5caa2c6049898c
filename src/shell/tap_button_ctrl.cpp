/*
 * Switches between two scroll views by recolouring the tabs and moving the chosen view to the
 * front. Both tab operations go through select, which first returns both tabs to the normal
 * colour.
 */
#include "shell/tap_button_ctrl.h"

#include "platform/registry.h"
#include "shell/gm.h"

namespace fh {

void TapButtonCtrl::fields(Fields& f) {
    f.required("scrollview_A", scrollview_A);
    f.required("scrollview_B", scrollview_B);
    f.required("Tap_A", Tap_A);
    f.required("Tap_B", Tap_B);
    f.required("fakeRoot", fakeRoot);
    f.required("parentRoot", parentRoot);
    f.required("ColorList", ColorList);
    f.operation("Tap_A_Btn", this, &TapButtonCtrl::Tap_A_Btn);
    f.operation("Tap_B_Btn", this, &TapButtonCtrl::Tap_B_Btn);
}

void TapButtonCtrl::onCreate() { instance = Ref<TapButtonCtrl>(this); }

void TapButtonCtrl::onFirstActive() {
    // A tab is selected at the start only when TutoCheck is not 0; otherwise the scene's own
    // arrangement stays.
    if (GM::Instance().TutoCheck() != 0) Tap_A_Btn();
}

void TapButtonCtrl::resetTabs() {
    if (ColorList.size() < 2) return;
    Tap_A->color = ColorList[1];
    Tap_B->color = ColorList[1];
}

void TapButtonCtrl::select(const Ref<Image>& tab, const Ref<GameObject>& view) {
    resetTabs();
    if (!ColorList.empty()) tab->color = ColorList[0];
    // Through the spare parent and back: the view becomes the last child, drawn in front.
    view->setParent(fakeRoot.get(), false);
    view->setParent(parentRoot.get(), false);
    // Set after both moves, so the view ends at full scale whatever it had before.
    view->transform.localScale = {1, 1, 1};
}

void TapButtonCtrl::Tap_A_Btn() { select(Tap_A, scrollview_A); }
void TapButtonCtrl::Tap_B_Btn() { select(Tap_B, scrollview_B); }

FH_COMPONENT(TapButtonCtrl)

}  // namespace fh
