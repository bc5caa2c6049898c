#pragma once
// The gold counter of the top bar: the amount in its unit-letter form ("1.5A").
#include <cstdint>

#include "core/data_controller.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class GoldTextCtrl : public Component {
public:
    Ref<Text> GoldText;

    void fields(Fields& f) override;
    void onFrame() override;

private:
    // the gold last shown, as the controller's count of changes: redone only when it moves
    Ref<DataController> shownFrom_;
    std::uint64_t shownChanges_ = 0;
};

}  // namespace fh
