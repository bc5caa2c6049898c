// The real binary: a wall clock set back an hour while a seed refills neither stretches
// the countdown past its period nor holds the seed back.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/binary_run.h"

namespace fh::testing {
namespace {

TEST(ClockBinary, AfterAnHourBackTheSeedCountdownStaysWithinItsPeriodAndTheSeedComesBack) {
    TempDir dir;
    std::string script = R"(wait 2.1
)" + std::string(kClaimAndCloseDaily) + R"(press PlantsGrowCtrl.MainPot
expect text SeedCountCtrl.KeyText "4/5"
wait 20
clock -3600
)";
    // the seed's period is 300 s: sample the countdown through it
    for (int i = 0; i < 10; ++i) script += "wait 1\nprint text SeedCountCtrl.TimerText\n";
    for (int i = 0; i < 9; ++i) script += "wait 30\nprint text SeedCountCtrl.TimerText\n";
    script += R"(wait 25
expect text SeedCountCtrl.KeyText "5/5"
expect text SeedCountCtrl.TimerText "Complete"
)";
    BinaryRun r = runScript(dir, script);
    EXPECT_EQ(r.status, 0) << r.out << r.err;

    const std::regex shown(R"re(text SeedCountCtrl\.TimerText = "(\d\d):(\d\d)")re");
    int samples = 0;
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), shown), end; it != end; ++it) {
        const int seconds = std::stoi((*it)[1]) * 60 + std::stoi((*it)[2]);
        EXPECT_LE(seconds, 300) << it->str();
        ++samples;
    }
    EXPECT_EQ(samples, 19) << r.out;
}

}  // namespace
}  // namespace fh::testing
