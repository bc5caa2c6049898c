#pragma once
// The refill counter: a stored count with a maximum, refilled by periods of wall-clock
// time (also while the game is closed), with a once-per-second countdown. The steps
// keep the game's names (DayCheck, Time_Load, RefilKey, RoutineTimer); each counter
// component supplies what is its own through the hooks below.
#include <string>

namespace fh {

class PrefsStore;
class WallClock;

// Remaining time as "{0:D2}:{1:D2}" of its minutes and seconds components (hours are
// not shown) and as "{0:D2}:{1:D2}:{2:D2}" of hours, minutes and seconds.
std::string countdownMinutesSeconds(double seconds);
std::string countdownHoursMinutesSeconds(double seconds);

// The stored keys of one counter: the fixed names followed by its suffix.
struct RefillKeys {
    std::string count, timer, ads;
    static RefillKeys forSuffix(const std::string& suffix) {
        return {"KEY_COUNT" + suffix, "KEYTimer" + suffix, "ADS_COUNT" + suffix};
    }
};

class RefillCounter {
public:
    virtual ~RefillCounter() = default;

    int Keycount = 0;         // mirror of the stored count
    int MaxTime = 300;        // seconds of one refill period
    double startTime = 0;     // local wall-clock seconds
    std::string startTimestr;
    double ts = 0;            // seconds from startTime to now, as of the last step
    bool KeyTimer_Play = false;

    // The services this counter reads; components bind the engine's, tests their own.
    void bindServices(PrefsStore* store, WallClock* clock) {
        store_ = store;
        clock_ = clock;
    }

    void DayCheck();   // restart the period now
    void Time_Load();  // load the stored start; a missing or damaged one restarts the period
    void RefilKey();   // the refill step

    // The countdown task's two halves: before and after its one-second wait. Each
    // returns false when the task ends there.
    bool countdownTick();
    bool countdownAfterWait();
    bool countdownRunning() const { return countdownRunning_; }
    // How many countdown tasks this counter has started.
    int countdownLaunches() const { return countdownLaunches_; }
    // The task was stopped from outside (its object went inactive).
    void countdownStopped() { countdownRunning_ = false; }

    virtual int maxCount() const = 0;
    const RefillKeys& keys() const { return keys_; }

protected:
    explicit RefillCounter(RefillKeys keys) : keys_(std::move(keys)) {}

    double now() const;
    PrefsStore& store() const { return *store_; }
    void storeCount();
    // A later run: the stored count, capped at the maximum (then shown as full), stored
    // back. False on a first run, when no count is stored yet.
    bool loadStoredCount();
    // The start step of a counter that begins full: a later run loads the stored count
    // and runs the refill step; a first run fills the count and begins a period.
    void startFullOnFirstRun();
    void startCountdown();
    void restartAfterClockSetBack();

    // What each counter does at the named moments.
    virtual void showFull() = 0;
    virtual int creditedCount(int count, double elapsed) = 0;
    virtual void showRemaining(double remainingSeconds) = 0;
    virtual double displayPeriod() const { return MaxTime; }
    virtual void onRefillStepBegin() {}
    virtual void afterCredit() {}
    virtual void onCountdownStarted() {}
    virtual void onCountdownEnd() {}
    virtual void onRefillStepEnd() {}
    virtual void onPeriodRestart() {}
    // Starts the resumable task that runs countdownTick / wait 1 s / countdownAfterWait.
    virtual void launchCountdown() {}

    RefillKeys keys_;

private:
    PrefsStore* store_ = nullptr;
    WallClock* clock_ = nullptr;
    bool countdownRunning_ = false;
    int countdownLaunches_ = 0;
    double lastRemaining_ = 0;
};

}  // namespace fh
