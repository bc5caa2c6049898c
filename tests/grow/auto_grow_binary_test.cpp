// The real binary: switching auto-grow on taps the pot at once and then every AutoSpeed
// seconds until the energy or the seeds run out, as a scenario script shows it.
#include <gtest/gtest.h>

#include <string>

#include "support/binary_run.h"

namespace fh::testing {
namespace {

TEST(AutoGrowBinary, TapsAtOnceAndEveryAutoSpeedUntilTheEnergyRunsOut) {
    // {stored AutoSpeed ("" keeps the default of 0.5 s), the wait between taps}
    for (auto [stored, speed] : {std::pair{"", "0.5"}, {"0.3", "0.3"}}) {
        SCOPED_TRACE(speed);
        TempDir dir;
        const std::string half = std::to_string(std::stod(speed) / 2);
        std::string setSpeed = *stored ? std::string("set pref AutoSpeedFernhollow float ") + stored + "\n" : "";
        BinaryRun r = runScript(dir, R"(wait 2.5
set pref currentenergyFernhollow int 3
)" + setSpeed + R"(restart
wait 2.5
)" + kClaimAndCloseDaily + R"(expect text EnergySlider.countText "3/200"
press PlantsAutoCtrl.AutoStartBtn
# the first tap comes at once
expect pref GrowCurrent_Fernhollow 1
expect text EnergySlider.countText "2/200"
expect active PlantsAutoCtrl.AutoStopBtn 1
wait )" + half + R"(
expect pref GrowCurrent_Fernhollow 1
wait )" + speed + R"(
expect pref GrowCurrent_Fernhollow 2
wait )" + speed + R"(
expect pref GrowCurrent_Fernhollow 3
expect text EnergySlider.countText "0/200"
# the next tap finds no energy: auto-grow switches off with the warning and the refill button
wait )" + speed + R"(
expect pref GrowCurrent_Fernhollow 3
expect active PlantsAutoCtrl.AutoStartBtn 1
expect active PlantsAutoCtrl.AutoStopBtn 0
expect active /Canvas/Warningbar/Msg2 1
expect active EnergybarCtrl.EnergyFastBtn 1
wait 3
expect pref GrowCurrent_Fernhollow 3
)");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
    }
}

TEST(AutoGrowBinary, StopsWhenTheNextPlantFindsNoSeed) {
    TempDir dir;
    // one seed left and a plant of three taps: the fourth tap needs a new seed
    BinaryRun r = runScript(dir, std::string(R"(wait 2.5
set pref KEY_COUNTFernhollowseedtimer int 1
set pref GrowMax_Fernhollow int 3
restart
wait 2.5
)") + kClaimAndCloseDaily + R"(expect text SeedCountCtrl.KeyText "1/5"
press PlantsAutoCtrl.AutoStartBtn
expect pref GrowCurrent_Fernhollow 1
expect text SeedCountCtrl.KeyText "0/5"
wait 0.75
expect pref GrowCurrent_Fernhollow 2
wait 0.5
expect pref GrowCurrent_Fernhollow 0
expect pref ObjChildCountFernhollow 1
expect active PlantsAutoCtrl.AutoStopBtn 1
wait 0.5
expect active PlantsAutoCtrl.AutoStartBtn 1
expect active PlantsAutoCtrl.AutoStopBtn 0
expect active SeedCountCtrl.SeedChargePanel 1
expect active /Canvas/Warningbar/Msg0 1
expect pref currentenergyFernhollow 196
wait 3
expect pref GrowCurrent_Fernhollow 0
expect pref currentenergyFernhollow 196
)");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
}  // namespace fh::testing
