#pragma once
// A refill counter that lives in the scene: binds the engine's store and clock when
// created and runs its countdown as a resumable task on its object.
#include "platform/object.h"
#include "platform/task.h"
#include "timers/refill_counter.h"

namespace fh {

class CounterComponent : public Component, public RefillCounter {
public:
    void onCreate() override;
    void onDeactivate() override;

protected:
    using RefillCounter::RefillCounter;
    void launchCountdown() override;
    Task RoutineTimer();

private:
    TaskHandle countdown_;
};

}  // namespace fh
