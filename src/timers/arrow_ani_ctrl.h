#pragma once
// The roulette's pointer: it flicks each time a slice marker passes under it.
#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class ArrowAniCtrl : public Component {
public:
    static constexpr const char* kMarkerTag = "rouletteColl";
    static constexpr const char* kTrigger = "ArrowTrigger";

    void onTriggerEnter(Collider2D& other) override;
};

}  // namespace fh
