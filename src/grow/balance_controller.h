#pragma once
// Draws the growth target of the next plant from the size of the collection.
#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

struct GrowthBand {
    int lower;
    int upperExclusive;
};

class BalanceController : public Component {
public:
    static inline Ref<BalanceController> instance;

    void onCreate() override;
    void fields(Fields& f) override;

    void BalanceLevelDesign();

    // The band of targets for a collection of `total` owned plants.
    static GrowthBand bandFor(int total);
};

}  // namespace fh
