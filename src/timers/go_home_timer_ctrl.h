#pragma once
// Sends the player back to a freshly loaded main scene after a long absence.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class PrefsStore;
class WallClock;

class GoHomeTimerCtrl : public Component {
public:
    static constexpr const char* kMainScene = "MainScene_01";

    float MaxTime = 600;
    bool Fullbool = false;
    double startTime = 0;
    std::string startTimestr;
    double ts = 0;

    void bindServices(PrefsStore* store, WallClock* clock) {
        store_ = store;
        clock_ = clock;
    }
    std::string timerKey() const { return "GoHomeTimerStr" + key; }

    void DayCheck();  // the moment of leaving
    void Time_Load();
    // The time-away check: true when it reloaded the main scene.
    bool RefilKey();
    void StartTimer() { DayCheck(); }
    void LoadTimer() { RefilKey(); }

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;

private:
    std::string key = "Fernhollow";
    PrefsStore* store_ = nullptr;
    WallClock* clock_ = nullptr;
};

}  // namespace fh
