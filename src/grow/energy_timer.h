#pragma once
// Energy regained while the game was closed: the stored start time is the moment up to
// which recovery has been credited.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

// Energy after `elapsed` seconds at `recovery` per second: whole seconds, rounded,
// capped at the maximum. A clock set back (negative elapsed) credits nothing.
int creditedEnergy(int current, int maxenergy, double elapsed, int recovery);

class EnergyTimer : public Component {
public:
    double startTime = 0;       // local wall-clock seconds
    std::string startTimestr;
    double elapsed = 0;         // seconds from startTime to now, as of the last credit

    void RefilKey();  // credit the time since the stored start, then start anew
    void DayCheck();  // store now as the start time

    std::string timerKey() const { return "EnergyTimer_" + key; }

    void fields(Fields& f) override;
    void onFirstActive() override;

private:
    std::string key = "Fernhollow";
};

}  // namespace fh
