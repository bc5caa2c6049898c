#pragma once
// The small "new collection" popup; its animation ends by hiding it.
#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class PopupFish : public Component {
public:
    void PopupFishAni_False();
    void fields(Fields& f) override;
};

}  // namespace fh
