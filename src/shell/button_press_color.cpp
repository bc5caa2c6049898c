#include "shell/button_press_color.h"

#include "platform/registry.h"
#include "platform/ui.h"

namespace fh {

void ButtonPressColor::fields(Fields& f) {
    f.required("TileColorList", TileColorList);
    f.operation("PressBtn", this, &ButtonPressColor::PressBtn);
}

void ButtonPressColor::PressBtn() { startTask(flash()); }

Task ButtonPressColor::flash() {
    ++flashing_;
    paint(1);
    co_await waitSeconds(kFlashSeconds);
    paint(0);
    --flashing_;
}

void ButtonPressColor::paint(std::size_t entry) {
    Image* image = gameObject().getComponent<Image>();
    if (image && entry < TileColorList.size()) image->color = TileColorList[entry];
}

// A button hidden mid-flash (its panel closed by the press) stops the flash; it must
// not come back showing the pressed colour.
void ButtonPressColor::onDeactivate() {
    if (flashing_ == 0) return;
    flashing_ = 0;
    paint(0);
}

FH_COMPONENT(ButtonPressColor)

}  // namespace fh
