#pragma once
// Auto-grow: while on, the pot is tapped at once and then every AutoSpeed seconds, each
// automatic tap paid with one energy.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/task.h"

namespace fh {

class PlantsAutoCtrl : public Component {
public:
    static inline Ref<PlantsAutoCtrl> instance;

    static constexpr int kEnergyPerTap = 1;

    Ref<GameObject> AutoStartBtn;  // shown while auto-grow is off
    Ref<GameObject> AutoStopBtn;   // shown while auto-grow is on
    bool Autobool = false;

    // Mind the names: AutoStop switches auto-grow on (its button then shows "stop"),
    // AutoStart switches it off.
    void OnClickBtn_AutoStop();
    void OnClickBtn_AutoStart();
    void Start_LoopMethod();
    void Stop_LoopMethod();

    void fields(Fields& f) override;
    void onCreate() override;

private:
    Task AutoLoop();
    void autoTap();
    TaskHandle loop_;
};

}  // namespace fh
