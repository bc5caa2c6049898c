/*
 * Switches the scene between light and dark and remembers the choice. The stored mode is applied
 * when the component first becomes active; DarkModeBtn flips it, saves it and applies it again.
 * Colours and icons are set in apply alone, so both paths give the same look.
 */
#include "shell/dark_mode_ctrl.h"

#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

namespace {
// A list too short for the entry leaves the colour as it was.
void setColor(const std::vector<Color>& list, std::size_t entry, Color& into) {
    if (entry < list.size()) into = list[entry];
}
}  // namespace

void DarkModeCtrl::fields(Fields& f) {
    f.required("BackColorList", BackColorList);
    f.required("BtnColorList", BtnColorList);
    f.required("BGCam", BGCam);
    f.required("BtnImage", BtnImage);
    f.required("SunIcon", SunIcon);
    f.required("DarkIcon", DarkIcon);
    f.field("SkyImageList", SkyImageList);
    f.field("SkyColorList", SkyColorList);
    f.operation("DarkModeBtn", this, &DarkModeCtrl::DarkModeBtn);
}

int DarkModeCtrl::DarkModeCheck() const { return getStoredInt("DarkModeCheck" + key, 0); }

void DarkModeCtrl::onFirstActive() { apply(DarkModeCheck()); }

void DarkModeCtrl::DarkModeBtn() {
    int mode = DarkModeCheck();
    // Only 0 and 1 have an opposite; with another stored value the press changes nothing.
    if (mode != 0 && mode != 1) return;
    mode = 1 - mode;
    prefs().setInt("DarkModeCheck" + key, mode);
    apply(mode);
}

void DarkModeCtrl::apply(int mode) {
    if (mode != 0 && mode != 1) return;
    bool dark = mode == 1;
    std::size_t entry = dark ? 1 : 0;
    if (BGCam) setColor(BackColorList, entry, BGCam->backgroundColor);
    if (BtnImage) setColor(BtnColorList, dark ? 0 : 1, BtnImage->color);
    for (const Ref<Image>& sky : SkyImageList)
        if (sky) setColor(SkyColorList, entry, sky->color);
    // SunIcon shows in dark mode and DarkIcon in light mode, so the icon stands for the mode a
    // press leads to.
    if (SunIcon) SunIcon->setActive(dark);
    if (DarkIcon) DarkIcon->setActive(!dark);
    engine().requestRender();
}

FH_COMPONENT(DarkModeCtrl)

}  // namespace fh
