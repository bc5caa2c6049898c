#pragma once
// A refill counter that lives in the scene: binds the engine's store and clock when
// created and runs its countdown as a resumable task on its object.
#include "platform/fields.h"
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
    // MaxTime from 1 s to the countdown's period: a longer period would end the
    // countdown before it is over, every second again.
    void periodRule(const Fields& f) const;
    void launchCountdown() override;
    Task RoutineTimer();

private:
    TaskHandle countdown_;
};

}  // namespace fh
