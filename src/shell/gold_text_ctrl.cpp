#include "shell/gold_text_ctrl.h"

#include "core/number_text.h"
#include "platform/registry.h"

namespace fh {

void GoldTextCtrl::fields(Fields& f) { f.required("GoldText", GoldText); }

void GoldTextCtrl::onFrame() {
    DataController& data = DataController::Instance();
    if (shownFrom_.get() == &data && shownChanges_ == data.goldChanges()) return;
    shownFrom_ = Ref<DataController>(&data);
    shownChanges_ = data.goldChanges();
    GoldText->text = changeMoney(data.gold().toString());
}

FH_COMPONENT(GoldTextCtrl)

}  // namespace fh
