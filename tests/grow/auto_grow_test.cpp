// Auto-grow: taps at once and every AutoSpeed seconds, each paid with one energy, and
// switches itself off when energy or seeds run out.
#include <gtest/gtest.h>

#include "grow/energy_scene.h"
#include "grow/plants_grow_ctrl.h"

namespace fh::testing {
namespace {

class AutoGrow : public EnergyScene {
protected:
    // A plant half grown, far from its target, so that every tap adds one.
    void growingPot() {
        store->setInt("GrowCurrent_Fernhollow", 1);
        store->setInt("GrowMax_Fernhollow", 299);  // the widest band: nothing completes here
    }
    int grown() { return store->getInt("GrowCurrent_Fernhollow") - 1; }
    bool on() { return autoGrow().Autobool; }
    bool startShown() { return find("/Canvas/Home/Band/AutoStart")->activeSelf(); }
    bool stopShown() { return find("/Canvas/Home/Band/AutoStop")->activeSelf(); }
};

TEST_F(AutoGrow, TapsAtOnceThenEveryAutoSpeedUntilSwitchedOff) {
    growingPot();
    start();
    EXPECT_FALSE(on()) << "off after every start";
    click("/Canvas/Home/Band/AutoStart");
    EXPECT_TRUE(on());
    EXPECT_FALSE(startShown());
    EXPECT_TRUE(stopShown());
    EXPECT_EQ(grown(), 1) << "the first tap comes at once";
    EXPECT_EQ(stock(), 199);
    wait(0.45);
    EXPECT_EQ(grown(), 1);
    wait(0.1);
    EXPECT_EQ(grown(), 2);
    wait(1.0);
    EXPECT_EQ(grown(), 4);
    EXPECT_EQ(stock(), 196) << "one energy per automatic tap";

    click("/Canvas/Home/Band/AutoStop");
    EXPECT_FALSE(on());
    EXPECT_TRUE(startShown());
    EXPECT_FALSE(stopShown());
    wait(2);
    EXPECT_EQ(grown(), 4);
    EXPECT_EQ(stock(), 196);
}

TEST_F(AutoGrow, TapsByHandAreFree) {
    growingPot();
    start();
    for (int i = 0; i < 5; ++i) PlantsGrowCtrl::instance->OnClickBtn_Tap(0);
    EXPECT_EQ(grown(), 5);
    EXPECT_EQ(stock(), 200);
}

TEST_F(AutoGrow, EachLoopKeepsTheAutoSpeedItStartedWith) {
    growingPot();
    store->setFloat("AutoSpeedFernhollow", 0.5f);
    start();
    autoGrow().OnClickBtn_AutoStop();
    store->setFloat("AutoSpeedFernhollow", 0.25f);  // an upgrade bought meanwhile
    wait(2.05);
    EXPECT_EQ(grown(), 1 + 4);
    autoGrow().OnClickBtn_AutoStart();
    autoGrow().OnClickBtn_AutoStop();
    wait(1.05);
    EXPECT_EQ(grown(), 5 + 1 + 4);
}

// {AutoSpeed, automatic taps in 49 s after the first}: at sixty frames a second the waits
// of 0.49 and 0.5 s both end on the 30th frame, but their taps must not.
class AutoGrowPace : public AutoGrow, public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(AutoGrowPace, SpeedsBetweenTwoFrameStepsKeepTheirPace) {
    auto [speed, taps] = GetParam();
    growingPot();
    store->setFloat("AutoSpeedFernhollow", speed);
    start();
    autoGrow().OnClickBtn_AutoStop();
    wait(49.0 + 0.1);
    EXPECT_EQ(grown(), 1 + taps);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AutoGrowPace,
                         ::testing::Values(std::pair{0.5f, 98}, std::pair{0.49f, 100}, std::pair{0.48f, 102}));

TEST_F(AutoGrow, SwitchingOnTwiceRunsOneLoop) {
    growingPot();
    start();
    autoGrow().OnClickBtn_AutoStop();
    autoGrow().OnClickBtn_AutoStop();
    wait(1.05);
    EXPECT_EQ(grown(), 2 + 2);
}

TEST_F(AutoGrow, StopsWhenEnergyRunsOut) {
    struct Case {
        int energy;
        int taps;  // made before the stop
    };
    for (const Case c : {Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.energy);
        fresh();
        growingPot();
        setStock(c.energy);
        start();
        autoGrow().OnClickBtn_AutoStop();
        wait(0.5 * c.taps + 0.05);
        EXPECT_EQ(grown(), c.taps);
        EXPECT_EQ(stock(), 0);
        EXPECT_FALSE(on());
        EXPECT_TRUE(startShown());
        EXPECT_FALSE(stopShown());
        EXPECT_EQ(warnings(), "2");
        EXPECT_TRUE(shown("/Canvas/Home/Band/Energybar/Glow"));
        EXPECT_TRUE(shown("/Canvas/Home/Band/Energybar/FastBtn"));
        wait(2);
        EXPECT_EQ(grown(), c.taps) << "no further taps";
    }
}

TEST_F(AutoGrow, StopsWhenANewPlantFindsNoSeed) {
    // an empty pot and an empty seed stock, stored a moment ago
    store->setInt("KEY_COUNTFernhollowseedtimer", 0);
    store->setString("KEYTimerFernhollowseedtimer", now());
    start();
    autoGrow().OnClickBtn_AutoStop();
    EXPECT_FALSE(on());
    EXPECT_TRUE(startShown());
    EXPECT_EQ(warnings(), "0");
    EXPECT_TRUE(shown("/Canvas/SeedChargePanel"));
    EXPECT_EQ(store->getInt("GrowCurrent_Fernhollow"), 0);
    wait(2);
    EXPECT_EQ(store->getInt("GrowCurrent_Fernhollow"), 0);
    EXPECT_EQ(stock(), 199) << "the energy of the tap that found no seed is spent";
}

TEST_F(AutoGrow, RunsUntilTheLastSeedIsUsedUp) {
    // one seed left: the first plant grows and completes, the next finds no seed
    store->setInt("KEY_COUNTFernhollowseedtimer", 1);
    store->setString("KEYTimerFernhollowseedtimer", now());
    store->setInt("GrowMax_Fernhollow", 3);
    start();
    autoGrow().OnClickBtn_AutoStop();
    EXPECT_EQ(store->getInt("GrowCurrent_Fernhollow"), 1);
    wait(1.05);
    EXPECT_EQ(store->getInt("GrowCurrent_Fernhollow"), 0) << "the third tap completes the plant";
    EXPECT_TRUE(on());
    wait(0.5);
    EXPECT_FALSE(on()) << "the next plant finds no seed";
    EXPECT_TRUE(shown("/Canvas/SeedChargePanel"));
}

}  // namespace
}  // namespace fh::testing
