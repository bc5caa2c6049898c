/*
 * Keeps the large-text setting, its stored value and the switch's label in step. Creation applies
 * the stored size and the switch reverses it; showLabel reads largeText(), so setLargeText has to
 * come first.
 */
#include "shell/text_size_ctrl.h"

#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui_show.h"
#include "shell/language_ctrl.h"

namespace fh {

FH_COMPONENT(TextSizeCtrl)

void TextSizeCtrl::fields(Fields& f) {
    f.required("Label", Label);
    f.operation("TextSize_Switch", this, &TextSizeCtrl::TextSize_Switch);
}

// Only a stored 1 means large; a missing value falls back to 0, normal.
void TextSizeCtrl::onCreate() { setLargeText(getStoredInt(prefs(), kTextSizeKey, 0) == 1); }

void TextSizeCtrl::onFirstActive() { showLabel(); }

void TextSizeCtrl::showLabel() {
    const bool korean = koreanLanguage();
    setText(Label, largeText() ? (korean ? "크게" : "Large") : (korean ? "보통" : "Normal"));
}

void TextSizeCtrl::TextSize_Switch() {
    const bool large = !largeText();
    prefs().setInt(kTextSizeKey, large ? 1 : 0);
    setLargeText(large);
    showLabel();
    engine().requestRender();
}

}  // namespace fh
