/*
 * Switches the tab icons so that the chosen tab shows its on icon and the others their off icons.
 * BottomButtonIcon does this for a tab number, and the first activation calls it with 0.
 */
#include "shell/bottom_bg_bar.h"

#include "platform/registry.h"
#include "platform/ui_show.h"

namespace fh {

void BottomBGbar::fields(Fields& f) {
    f.required("IconList_on", IconList_on);
    f.required("IconList_off", IconList_off);
    f.required("GNewmark", GNewmark);
    f.operation("BottomButtonIcon", this, &BottomBGbar::BottomButtonIcon);
}

void BottomBGbar::onCreate() { instance = Ref<BottomBGbar>(this); }

void BottomBGbar::onFirstActive() { BottomButtonIcon(0); }

void BottomBGbar::BottomButtonIcon(int num) {
    if (num < 0 || num >= int(IconList_on.size())) return;
    auto index = std::size_t(num);
    for (const Ref<GameObject>& icon : IconList_on) setShown(icon, false);
    setShown(IconList_on[index], true);
    if (num == kGardenTab) setShown(GNewmark, false);
    // The off icon goes only once the on icon is shown, so a tab without an on icon keeps its off
    // icon. The off list may be shorter, hence its own bound.
    if (isShown(IconList_on[index]) && index < IconList_off.size()) setShown(IconList_off[index], false);
    for (std::size_t i = 0; i < IconList_off.size(); ++i)
        if (i != index) setShown(IconList_off[i], true);
}

FH_COMPONENT(BottomBGbar)

}  // namespace fh
