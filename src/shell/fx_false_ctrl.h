#pragma once
// An effect that hides itself when its animation ends.
#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class FXfalseCtrl : public Component {
public:
    void FXfalse();
    void fields(Fields& f) override;
};

}  // namespace fh
