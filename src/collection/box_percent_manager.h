#pragma once
// The chance test of the rare draw: true with a given percent.
#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class BoxPercentManager : public Component {
public:
    static inline Ref<BoxPercentManager> instance;

    // Rolls run from 1 to this, both included.
    static constexpr int kRolls = 10000000;

    bool GetThisChanceResult_Percentage(float Percentage_Chance);
    // One roll of the test, with or without the scene's manager.
    static bool roll(float percent);
    // Whether a roll of 1..kRolls hits at `percent`: 0 never does, 100 always does.
    static bool hits(float percent, int roll);

    void fields(Fields& f) override;
    void onCreate() override;
};

}  // namespace fh
