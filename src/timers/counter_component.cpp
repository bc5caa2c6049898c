#include "timers/counter_component.h"

#include <string>

#include "platform/engine.h"

namespace fh {

void CounterComponent::onCreate() {
    bindServices(&prefs(), &wallClock());
}

void CounterComponent::periodRule(const Fields& f) const {
    const auto period = static_cast<long long>(displayPeriod());
    f.rule(MaxTime > 0 && MaxTime <= period, "MaxTime " + std::to_string(MaxTime) + " must be from 1 to " +
                                                 std::to_string(period) + " seconds, the period its countdown shows");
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
