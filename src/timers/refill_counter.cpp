#include "timers/refill_counter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/number_text.h"
#include "core/prefs_values.h"
#include "platform/services.h"

namespace fh {

namespace {

// A time span's whole components, truncated toward zero like a clock's reading.
struct SpanParts {
    std::int64_t hours, minutes, seconds;
};

SpanParts spanParts(double totalSeconds) {
    auto whole = static_cast<std::int64_t>(std::trunc(totalSeconds));
    return {(whole / 3600) % 24, (whole / 60) % 60, whole % 60};
}

std::string d2(std::int64_t v) { return formatD(v, 2); }

}  // namespace

std::string countdownMinutesSeconds(double seconds) {
    SpanParts p = spanParts(seconds);
    return d2(p.minutes) + ":" + d2(p.seconds);
}

std::string countdownHoursMinutesSeconds(double seconds) {
    SpanParts p = spanParts(seconds);
    return d2(p.hours) + ":" + d2(p.minutes) + ":" + d2(p.seconds);
}

double RefillCounter::now() const { return clock_->now(); }

void RefillCounter::storeCount() { store_->setInt(keys_.count, Keycount); }

bool RefillCounter::loadStoredCount() {
    // a damaged count reads as none stored: the counter starts as on a first run
    const auto stored = storedInt(*store_, keys_.count);
    if (!stored) return false;
    Keycount = *stored;
    if (Keycount >= maxCount()) {
        Keycount = maxCount();
        showFull();
    }
    storeCount();
    return true;
}

void RefillCounter::startFullOnFirstRun() {
    if (loadStoredCount()) {
        RefilKey();
        return;
    }
    Keycount = maxCount();
    storeCount();
    DayCheck();
    showFull();
}

void RefillCounter::DayCheck() {
    startTime = now();
    startTimestr = formatTimestamp(startTime);
    store_->setString(keys_.timer, startTimestr);
    onPeriodRestart();
}

void RefillCounter::Time_Load() {
    const double kept = startTime;
    startTimestr = store_->getString(keys_.timer);
    auto parsed = parseTimestamp(startTimestr);
    if (!parsed) {
        // Without a readable start the counter would never refill: begin a period now.
        DayCheck();
        parsed = parseTimestamp(startTimestr);
    }
    startTime = parsed ? *parsed : now();
    // A clock past the last second a stored start can hold writes that second, which is
    // already past: the period this counter began keeps its real start, so it is not
    // credited again at once; a later run credits the absence since that second once.
    static const double lastStart = *parseTimestamp("9999-12-31 23:59:59");
    if (startTime == lastStart && kept > lastStart) startTime = kept;
}

void RefillCounter::restartAfterClockSetBack() {
    // A start in the future: the period begins again now and nothing is credited for the
    // time the clock went back, so the wait is never longer than one period.
    DayCheck();
    ts = 0;
}

void RefillCounter::RefilKey() {
    // One credit at most: the step after it finds the count full or a period that began
    // now, whatever the clock or the stored start say.
    bool credited = false;
    for (;;) {
        Keycount = getStoredInt(*store_, keys_.count, 0);
        onRefillStepBegin();
        Time_Load();
        if (Keycount >= maxCount()) {
            showFull();
            break;
        }
        ts = now() - startTime;
        if (ts < 0) restartAfterClockSetBack();
        if (ts >= double(MaxTime) && !credited) {
            double elapsed = ts;
            // the credit and the new period's start go in together, so a kill between
            // them never credits the same periods twice
            store_->batch([&] {
                DayCheck();  // the new period begins now; time beyond the credit is dropped
                Keycount = creditedCount(Keycount, elapsed);
                if (Keycount >= maxCount()) {
                    Keycount = maxCount();
                    showFull();
                }
                storeCount();
            });
            afterCredit();
            credited = true;
            continue;
        }
        KeyTimer_Play = true;
        startCountdown();
        break;
    }
    onRefillStepEnd();
}

void RefillCounter::startCountdown() {
    onCountdownStarted();
    if (countdownRunning_) return;  // the waiting task reads startTime afresh
    countdownRunning_ = true;
    ++countdownLaunches_;
    launchCountdown();
}

bool RefillCounter::countdownTick() {
    if (!KeyTimer_Play) {
        countdownRunning_ = false;
        return false;
    }
    ts = now() - startTime;
    if (ts < 0) restartAfterClockSetBack();
    // never more than a whole period to wait, whatever the clock did
    double remaining = std::min(displayPeriod() - ts, displayPeriod());
    if (remaining <= 0) {
        KeyTimer_Play = false;
        countdownRunning_ = false;
        RefilKey();
        onCountdownEnd();
        return false;
    }
    lastRemaining_ = remaining;
    showRemaining(remaining);
    return true;
}

bool RefillCounter::countdownAfterWait() {
    if (Keycount >= maxCount()) {
        countdownRunning_ = false;
        return false;
    }
    showRemaining(lastRemaining_);
    return true;
}

}  // namespace fh
