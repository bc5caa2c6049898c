#pragma once
// The energy bar: "current/max", "+N/sec", a fill from 0 to 100, and the recovery that
// adds the per-second amount while the game runs.
#include "core/bignumber.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/task.h"
#include "platform/ui.h"

namespace fh {

class EnergySlider : public Component {
public:
    Ref<Slider> slider;
    Ref<Text> countText;
    Ref<Text> recoveryText;
    // Copies of the stored energy and maximum as of the last EnergyValueUpdate.
    BigNumber current;
    BigNumber max;

    // Clamps the stock at the maximum, copies it and redraws.
    void EnergyValueUpdate();

    void fields(Fields& f) override;
    void onFirstActive() override;
    void onActivate() override;
    void onForeground() override;

private:
    // Credits the seconds in which no recovery step ran (hidden or in the background).
    void creditGap();
    Task RecoveryLoop();
    void redrawBar();
    TaskHandle recovery_;
    bool started_ = false;
};

}  // namespace fh
