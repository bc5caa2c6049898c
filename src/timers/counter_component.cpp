#include "timers/counter_component.h"

#include "platform/engine.h"

namespace fh {

void CounterComponent::onCreate() {
    bindServices(&prefs(), &wallClock());
}

void CounterComponent::onDeactivate() {
    // The engine stops the object's tasks; the next refill step may start a new one.
    countdownStopped();
}

void CounterComponent::launchCountdown() { countdown_ = startTask(RoutineTimer()); }

Task CounterComponent::RoutineTimer() {
    while (countdownTick()) {
        co_await waitSeconds(1.0);
        if (!countdownAfterWait()) co_return;
    }
}

}  // namespace fh
