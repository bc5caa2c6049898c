#pragma once
// The gold counter of the top bar: the amount in its unit-letter form ("1.5A").
#include <string>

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
    std::string shown_;  // the decimal text last shown; the text is redone only when it changes
};

}  // namespace fh
