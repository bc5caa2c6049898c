#include "timers/go_home_timer_ctrl.h"

#include "core/prefs_values.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/services.h"

namespace fh {

void GoHomeTimerCtrl::fields(Fields& f) {
    f.field("MaxTime", MaxTime);
    f.operation("StartTimer", this, &GoHomeTimerCtrl::StartTimer);
    f.operation("LoadTimer", this, &GoHomeTimerCtrl::LoadTimer);
}

void GoHomeTimerCtrl::onCreate() { bindServices(&prefs(), &wallClock()); }

void GoHomeTimerCtrl::onFirstActive() {
    // a damaged start is no start: count from now, as on a first run
    if (!getTimestamp(*store_, timerKey())) DayCheck();
}

void GoHomeTimerCtrl::DayCheck() {
    startTime = clock_->now();
    startTimestr = formatTimestamp(startTime);
    store_->setString(timerKey(), startTimestr);
}

void GoHomeTimerCtrl::Time_Load() {
    startTimestr = store_->getString(timerKey());
    auto parsed = parseTimestamp(startTimestr);
    if (!parsed) {
        DayCheck();  // no readable moment of leaving: count from now
        parsed = parseTimestamp(startTimestr);
    }
    startTime = parsed ? *parsed : clock_->now();
}

bool GoHomeTimerCtrl::RefilKey() {
    Time_Load();
    ts = clock_->now() - startTime;
    if (ts < 0) {
        DayCheck();  // a clock set back before the moment of leaving counts from now
        ts = 0;
    }
    if (ts >= double(MaxTime)) {
        DayCheck();
        Fullbool = true;
        tracef("Timer + {}", ts);
        if (Engine::exists()) engine().loadScene(kMainScene);
        return true;
    }
    Fullbool = false;
    tracef("GoHomeTimer + {}", ts);
    return false;
}

FH_COMPONENT(GoHomeTimerCtrl)

}  // namespace fh
