/*
 * Keeps the shared big-number style, its stored value and the numbers on screen in step. onCreate
 * loads the style from the preferences; each switch flips it, stores it and then rewrites the
 * sample and the visible numbers.
 */
#include "shell/number_format_ctrl.h"

#include "core/data_controller.h"
#include "core/number_text.h"
#include "core/prefs_values.h"
#include "grow/item_button.h"
#include "grow/upgrade_button.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui_show.h"
#include "shell/gold_text_ctrl.h"

namespace fh {

FH_COMPONENT(NumberFormatCtrl)

void NumberFormatCtrl::fields(Fields& f) {
    f.required("Sample", Sample);
    f.operation("NumberFormat_Switch", this, &NumberFormatCtrl::NumberFormat_Switch);
}

void NumberFormatCtrl::onCreate() {
    // Only a stored 1 selects Scientific; a missing key reads as 0 and gives Letters.
    setBigNumberStyle(getStoredInt(prefs(), kNumberFormatKey, 0) == 1 ? BigNumberStyle::Scientific
                                                                      : BigNumberStyle::Letters);
}

void NumberFormatCtrl::onFirstActive() { showSample(); }

void NumberFormatCtrl::showSample() { setText(Sample, changeMoney("1234")); }

void NumberFormatCtrl::NumberFormat_Switch() {
    const BigNumberStyle next =
        bigNumberStyle() == BigNumberStyle::Letters ? BigNumberStyle::Scientific : BigNumberStyle::Letters;
    prefs().setInt(kNumberFormatKey, int(next));
    // Set before the redraws, which format with the style in force.
    setBigNumberStyle(next);
    showSample();
    redrawNumbers();
}

void NumberFormatCtrl::redrawNumbers() {
    Scene& scene = engine().scene();
    // Written directly because GoldTextCtrl skips its own update while the stored amount is
    // unchanged, and a switch of style does not change it.
    for (auto* gold : scene.findComponents<GoldTextCtrl>())
        if (gold->GoldText) gold->GoldText->text = changeMoney(DataController::Instance().gold().toString());
    for (auto* button : scene.findComponents<UpgradeButton>()) button->UpdateUI();
    for (auto* item : scene.findComponents<ItemButton>()) item->UpdateUI();
}

}  // namespace fh
