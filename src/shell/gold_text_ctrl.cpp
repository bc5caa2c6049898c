#include "shell/gold_text_ctrl.h"

#include "core/data_controller.h"
#include "core/number_text.h"
#include "platform/registry.h"

namespace fh {

void GoldTextCtrl::fields(Fields& f) { f.required("GoldText", GoldText); }

void GoldTextCtrl::onFrame() {
    if (!GoldText) return;
    std::string gold = DataController::Instance().gold().toString();
    if (gold == shown_) return;
    shown_ = gold;
    GoldText->text = changeMoney(gold);
}

FH_COMPONENT(GoldTextCtrl)

}  // namespace fh
