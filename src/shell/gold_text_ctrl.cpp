#include "shell/gold_text_ctrl.h"

#include "core/data_controller.h"
#include "core/number_text.h"
#include "platform/registry.h"

namespace fh {

void GoldTextCtrl::fields(Fields& f) { f.required("GoldText", GoldText); }

void GoldTextCtrl::onFrame() {
    if (!GoldText) return;
    // the stored text is compared as it stands; it is parsed only when it changed
    std::string stored = DataController::Instance().goldText();
    if (stored == shown_ && !GoldText->text.empty()) return;
    shown_ = stored;
    GoldText->text = changeMoney(DataController::Instance().gold().toString());
}

FH_COMPONENT(GoldTextCtrl)

}  // namespace fh
