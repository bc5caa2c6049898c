// The seed stock, its charge panel and the speed boost in the real scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "grow/plants_grow_ctrl.h"
#include "shell/shell_fixture.h"
#include "support/binary_run.h"
#include "support/temp_folder.h"
#include "timers/timer_dia_ctrl.h"

namespace fh::testing {
namespace {

// Adds pot-playing helpers to the shell scene. Tests reach a situation either by real presses, by
// calling the controller, or by writing the store and restarting.
class SeedScene : public ShellScene {
protected:
    // Growth of the current plant. It rises with taps and falls back to 0 when the plant is done,
    // which is how growPlants counts.
    int growCurrent() { return store().getInt("GrowCurrent_Fernhollow"); }
    // Grows plants (new or duplicate) with real presses on the pot, closing each
    // new-plant popup.
    void growPlants(int count) {
        int grown = 0;
        // The step limit turns a scene that no longer grows into a failed assertion below instead
        // of an endless loop.
        for (int step = 0; step < 5000 && grown < count; ++step) {
            int before = growCurrent();
            pressPotOrPopup();
            // The check for a value above 0 beforehand keeps presses on the popup, or a pot that
            // is still empty, from counting as a finished plant.
            if (before > 0 && growCurrent() == 0) ++grown;
        }
        ASSERT_EQ(grown, count);
        // The loop above ends at the moment the last plant is done, so its popup may still be open
        // or about to accept a press; it is closed here because it would take the next press meant
        // for the pot.
        for (int step = 0; step < 200 && active("/Canvas/PopupPlantsPanel"); ++step) pressPotOrPopup();
        ASSERT_FALSE(active("/Canvas/PopupPlantsPanel"));
    }
    // Does one step of play: taps the pot, or confirms the popup, or lets 5 frames pass while the
    // popup's button is not yet interactable. A step that merely waits still counts towards the
    // callers' limits.
    void pressPotOrPopup() {
        if (!active("/Canvas/PopupPlantsPanel")) return run("press PlantsGrowCtrl.MainPot");
        if (PlantsGrowCtrl::instance->OkButton->interactable) return run("press PlantsGrowCtrl.OkButton");
        frames(5);
    }
    // Spending the last seed must not open the charge panel by itself; the next press on the empty
    // pot does. That press shows warning 0 and leaves the growth at 0.
    void fivePlantsThenEmptyPot() {
        growPlants(5);
        run("expect text SeedCountCtrl.KeyText \"0/5\"");
        EXPECT_FALSE(active("/Canvas/SeedChargePanel"));
        run("press PlantsGrowCtrl.MainPot");
        EXPECT_TRUE(active("/Canvas/SeedChargePanel/Offer"));
        EXPECT_FALSE(active("/Canvas/SeedChargePanel/Charged"));
        EXPECT_EQ(shownWarnings(), "0");
        run("expect text SeedCountCtrl.KeyText \"0/5\"");
        EXPECT_EQ(store().getInt("GrowCurrent_Fernhollow"), 0) << "no seed, no growth";
    }
    // Empties the stock as spent seeds would, and shows it as a restart would.
    void stockAt(int count) {
        // The running controller keeps its own count, so a value written to the store shows up
        // only after the restart has loaded it.
        store().setInt("KEY_COUNTFernhollowseedtimer", count);
        run("restart");
        run("wait 2.1");
    }
};

TEST_F(SeedScene, FreshInstallReadsFullAndComplete) {
    startHome();
    run("expect text SeedCountCtrl.KeyText \"5/5\"");
    run("expect text SeedCountCtrl.TimerText \"Complete\"");
    // With a full stock there is no wait to show, so the countdown's root is hidden while its text
    // still reads "Complete".
    run("expect active SeedCountCtrl.TimerRoot 0");
    run("expect pref Maxcount_Fernhollowseedtimer (missing)");
    run("expect text UIManager.DiaDisplayer \"8\"");  // 5, and the first day's 3
    run("expect text UIManager.PearlDisplayer \"0\"");
}

TEST_F(SeedScene, FivePlantsUseFiveSeedsAndTheSixthOpensTheChargePanel) {
    pastTutorialAndQuests();
    startHome("en");
    fivePlantsThenEmptyPot();
    EXPECT_EQ(warningText(0), "Not enough seed.");
}

// Same path as the English test; the warning keeps its number and just its text changes with the
// language.
TEST_F(SeedScene, TheSeedWarningInKorean) {
    pastTutorialAndQuests();
    startHome("ko");
    fivePlantsThenEmptyPot();
    EXPECT_EQ(warningText(0), "씨앗이 부족합니다.");
}

TEST_F(SeedScene, TheCountdownRunsOnWallClockTimeAndRefills) {
    startHome();
    seeds().KeyUse();
    run("expect text SeedCountCtrl.KeyText \"4/5\"");
    run("expect active SeedCountCtrl.TimerRoot 1");
    run("frames 1");
    std::string first = text("SeedCountCtrl.TimerText");
    // Two readings are accepted because the frame just played may already have carried the
    // countdown past a whole second.
    EXPECT_TRUE(first == "05:00" || first == "04:59") << first;
    run("wait 60");
    std::string later = text("SeedCountCtrl.TimerText");
    EXPECT_TRUE(later == "04:00" || later == "03:59") << later;
    // 60 and 241 seconds make 301, one past the period, so the refill does not hang on the exact
    // boundary.
    run("wait 241");
    run("expect text SeedCountCtrl.KeyText \"5/5\"");
    run("expect text SeedCountCtrl.TimerText \"Complete\"");
    run("expect active SeedCountCtrl.TimerRoot 0");
}

TEST_F(SeedScene, AwayForTwoPeriodsGivesBackTwoSeeds) {
    startHome();
    for (int i = 0; i < 3; ++i) seeds().KeyUse();
    run("expect text SeedCountCtrl.KeyText \"2/5\"");
    // 600 seconds are two whole periods: 2 seeds become 4, one short of full, so the countdown has
    // to be running again.
    run("away 600");
    run("frames 1");
    run("expect text SeedCountCtrl.KeyText \"4/5\"");
    run("expect active SeedCountCtrl.TimerRoot 1");
    // the new period starts at the new start: a full period to go
    std::string left = text("SeedCountCtrl.TimerText");
    EXPECT_TRUE(left == "05:00" || left == "04:59") << left;
}

// The price is the maximum, not the number of seeds missing: a stock of 2 lacks 3 seeds, yet 5
// diamonds are taken and 7 become 2.
TEST_F(SeedScene, ChargeWithDiamondsCostsTheMaximum) {
    startHome();
    stockAt(2);
    setDia(7);
    seeds().SeedChargePanel_Open();
    run("expect text SeedCountCtrl.seedText \"5\"");
    run("expect text SeedCountCtrl.FastdiaText \"5\"");
    run("press /Canvas/SeedChargePanel/Offer/PayDia");
    EXPECT_EQ(dia(), 2);
    EXPECT_FALSE(active("/Canvas/SeedChargePanel/Offer"));
    EXPECT_TRUE(active("/Canvas/SeedChargePanel/Charged"));
    // the seeds come with the payment, in one transaction with it
    run("expect text SeedCountCtrl.KeyText \"5/5\"");
    run("expect pref KEY_COUNTFernhollowseedtimer 5");
    // This button closes the panel; the count was already 5 before the press and must not change
    // with it.
    run("press /Canvas/SeedChargePanel/Charged/Complete");
    EXPECT_FALSE(active("/Canvas/SeedChargePanel"));
    run("expect text SeedCountCtrl.KeyText \"5/5\"");
    run("expect text SeedCountCtrl.TimerText \"Complete\"");
    run("expect pref KEY_COUNTFernhollowseedtimer 5");
}

// Closing the game on the charged view, before "Complete", keeps what was paid for.
TEST_F(SeedScene, AChargeClosedBeforeCompleteKeepsItsSeeds) {
    startHome();
    setDia(7);
    // Both ways of charging go through the same check. Starting from 7 diamonds, the paid charge
    // leaves 2 and the free one takes nothing, hence the 2 expected after the loop.
    for (const char* button : {"PayDia", "FreeDiaBtn"}) {
        SCOPED_TRACE(button);
        stockAt(0);
        seeds().SeedChargePanel_Open();
        run(std::string("press /Canvas/SeedChargePanel/Offer/") + button);
        ASSERT_TRUE(active("/Canvas/SeedChargePanel/Charged"));
        // Read after the charge and before the restart, so the comparison shows that the restart
        // neither refunds the payment nor takes it twice.
        const int paid = dia();
        run("restart");
        run("expect pref KEY_COUNTFernhollowseedtimer 5");
        EXPECT_EQ(dia(), paid);
    }
    EXPECT_EQ(dia(), 2);
}

// 4 diamonds are one short of the price of 5. The refusal leaves diamonds and seeds alone, keeps
// the offer open, and adds warning 4 and the shop.
TEST_F(SeedScene, TooFewDiamondsChargeNothingAndOpenTheShop) {
    startHome();
    stockAt(2);
    setDia(4);
    seeds().SeedChargePanel_Open();
    run("press /Canvas/SeedChargePanel/Offer/PayDia");
    EXPECT_EQ(dia(), 4);
    EXPECT_TRUE(active("/Canvas/SeedChargePanel/Offer"));
    EXPECT_TRUE(active("/Canvas/ShopPanel"));
    EXPECT_EQ(shownWarnings(), "4");
    run("expect pref KEY_COUNTFernhollowseedtimer 2");
}

TEST_F(SeedScene, TheFreeChargeWorksOncePerInstall) {
    startHome();
    stockAt(0);
    const int before = dia();
    seeds().SeedChargePanel_Open();
    ASSERT_TRUE(active("/Canvas/SeedChargePanel/Offer/FreeDiaBtn"));
    run("press /Canvas/SeedChargePanel/Offer/FreeDiaBtn");
    EXPECT_TRUE(active("/Canvas/SeedChargePanel/Charged"));
    // This stored flag, not the state of the panel, is what makes the free charge a single one.
    run("expect pref FreeDiaCheck_Fernhollowseedtimer 1");
    run("press /Canvas/SeedChargePanel/Charged/Complete");
    run("expect text SeedCountCtrl.KeyText \"5/5\"");
    EXPECT_EQ(dia(), before);

    // The button has to be gone both when the panel is reopened in the same run and after a
    // restart, when just the stored flag can tell.
    seeds().SeedChargePanel_Open();
    EXPECT_FALSE(active("/Canvas/SeedChargePanel/Offer/FreeDiaBtn"));
    run("restart");
    run("wait 2.1");
    seeds().SeedChargePanel_Open();
    EXPECT_FALSE(active("/Canvas/SeedChargePanel/Offer/FreeDiaBtn"));
}

// The seed maximum is a diamond purchase from the seed wait's panel, one step at a time
// for 50 x (maximum - 4), each step filling the stock; the charge price follows it.
TEST_F(SeedScene, TheSeedMaximumIsBoughtOneStepAtATimeAndSaved) {
    startHome();
    // The five steps cost 50 + 100 + 150 + 200 + 250 = 750, so 1000 diamonds are enough for the
    // whole way to ten.
    setDia(1000);
    // With one seed spent the stock is 4 of 5, so the 6/6 after the first step shows that a step
    // fills the stock and does not just add one seed.
    seeds().KeyUse();
    run("press /Canvas/TopBar/SeedTimer");
    ASSERT_TRUE(active("/Canvas/FastdiaPanel"));
    run("expect text TimerDiaCtrl.MaxText \"Seed maximum 5 -> 6\"");
    run("expect text TimerDiaCtrl.MaxPriceText \"50\"");
    std::string paid;
    for (int max = 6; max <= 10; ++max) {
        SCOPED_TRACE(max);
        const int before = dia();
        run("press TimerDiaCtrl.MaxBtn");
        // Collects what each press really took, so one comparison after the loop checks every
        // price and their order.
        paid += std::to_string(before - dia()) + " ";
        EXPECT_EQ(store().getInt("Maxcount_Fernhollowseedtimer"), max);
        EXPECT_EQ(text("SeedCountCtrl.KeyText"), std::to_string(max) + "/" + std::to_string(max));
        EXPECT_TRUE(active("/Canvas/FastdiaPanel")) << "the panel stays for the next step";
    }
    EXPECT_EQ(paid, "50 100 150 200 250 ");
    run("expect text TimerDiaCtrl.MaxText \"Seed maximum 10\"");
    EXPECT_FALSE(active("/Canvas/FastdiaPanel/Card/Maximum/Buy"));
    EXPECT_TRUE(active("/Canvas/FastdiaPanel/Card/Maximum/Lock"));
    const int left = dia();
    // The buy button is hidden by now, so the method is called directly: the limit of ten must
    // hold in the method itself.
    seeds().UpgradeMaxcount();
    EXPECT_EQ(dia(), left) << "no step past ten";
    EXPECT_EQ(store().getInt("Maxcount_Fernhollowseedtimer"), 10);
    seeds().SeedChargePanel_Open();
    run("expect text SeedCountCtrl.FastdiaText \"10\"");
    run("expect text SeedCountCtrl.seedText \"10\"");
    // saved: a restart keeps the larger stock
    seeds().KeyUse();
    run("restart");
    run("wait 2.1");
    run("expect text SeedCountCtrl.KeyText \"9/10\"");
    run("expect pref Maxcount_Fernhollowseedtimer 10");
}

TEST_F(SeedScene, TooFewDiamondsForTheMaximumChargeNothing) {
    startHome();
    // One diamond short of the first step's price of 50. The stock is full here, so this also
    // shows that the panel opens with no seed to wait for.
    setDia(49);
    run("press /Canvas/TopBar/SeedTimer");
    run("press TimerDiaCtrl.MaxBtn");
    EXPECT_EQ(dia(), 49);
    EXPECT_EQ(seeds().Maxcount(), 5);
    EXPECT_EQ(shownWarnings(), "4");
    EXPECT_TRUE(active("/Canvas/ShopPanel"));
}

// The skip pays the running period's seed at once for a diamond per minute left (at
// least one) and starts a new period.
TEST_F(SeedScene, TheSkipPaysTheRunningPeriodsSeedForItsMinutesLeft) {
    startHome();
    setDia(100);
    seeds().KeyUse();
    // Two seeds are spent so that the first skip ends at 4/5 with a period still running and the
    // second one fills the stock.
    seeds().KeyUse();
    run("wait 30");  // 4:30 left
    run("press /Canvas/TopBar/SeedTimer");
    ASSERT_TRUE(active("/Canvas/FastdiaPanel"));
    run("expect text TimerDiaCtrl.diaText \"5\"");
    // rfind with position 0 compares the start of the text only, which leaves the seconds free to
    // vary by a frame.
    EXPECT_EQ(text("TimerDiaCtrl.TimeText").rfind("Next seed in 04:", 0), 0u) << text("TimerDiaCtrl.TimeText");
    // 61 seconds have gone by, so 239 are left; rounded up that is 4 minutes, and the skip takes 4
    // of the 100 diamonds.
    run("wait 31");  // 3:59 left: the price follows the wait while the panel is open
    run("expect text TimerDiaCtrl.diaText \"4\"");
    run("press TimerDiaCtrl.UseBtn");
    EXPECT_EQ(dia(), 96);
    EXPECT_FALSE(active("/Canvas/FastdiaPanel"));
    run("expect text SeedCountCtrl.KeyText \"4/5\"");
    run("expect pref KEY_COUNTFernhollowseedtimer 4");
    // Above 299 of 300 seconds: the skip starts a whole new period instead of carrying on with the
    // 239 seconds of the old one.
    EXPECT_GT(seeds().secondsToNextSeed(), 299) << "a new period begins";
    run("expect active SeedCountCtrl.TimerRoot 1");
    // the last seed of the stock: full, and nothing left to skip
    run("press /Canvas/TopBar/SeedTimer");
    run("expect text TimerDiaCtrl.diaText \"5\"");
    run("press TimerDiaCtrl.UseBtn");
    EXPECT_EQ(dia(), 91);
    run("expect text SeedCountCtrl.KeyText \"5/5\"");
    run("expect text SeedCountCtrl.TimerText \"Complete\"");
    run("press /Canvas/TopBar/SeedTimer");
    EXPECT_FALSE(active("/Canvas/FastdiaPanel/Card/Skip/Use"));
    EXPECT_TRUE(active("/Canvas/FastdiaPanel/Card/Skip/Full"));
    run("expect text TimerDiaCtrl.TimeText \"Your seeds are full\"");
    // With a full stock the panel hides the button, so the handler is called directly to show that
    // it refuses on its own and takes nothing.
    TimerDiaCtrl::instance->OnClickTimerDiaUse();
    EXPECT_EQ(dia(), 91) << "nothing to skip, nothing paid";
}

TEST_F(SeedScene, TooFewDiamondsForTheSkipChargeNothing) {
    startHome();
    seeds().KeyUse();
    setDia(4);  // five minutes left: 5 diamonds
    run("press /Canvas/TopBar/SeedTimer");
    run("press TimerDiaCtrl.UseBtn");
    EXPECT_EQ(dia(), 4);
    EXPECT_EQ(shownWarnings(), "4");
    // Unlike a successful skip, a refused one leaves the panel open.
    EXPECT_TRUE(active("/Canvas/FastdiaPanel"));
    run("expect text SeedCountCtrl.KeyText \"4/5\"");
}

TEST_F(SeedScene, TheSeedWaitPanelInKorean) {
    startHome("ko");
    seeds().KeyUse();
    run("press /Canvas/TopBar/SeedTimer");
    // The prefix ends at the first digit of the minutes, so the check covers the Korean wording
    // without fixing the time.
    EXPECT_EQ(text("TimerDiaCtrl.TimeText").rfind("다음 씨앗까지 0", 0), 0u) << text("TimerDiaCtrl.TimeText");
    run("expect text TimerDiaCtrl.MaxText \"씨앗 최대 5 -> 6\"");
    run("expect text /Canvas/FastdiaPanel/Card/Ribbon/Title \"씨앗 기다림\"");
}

TEST_F(SeedScene, BoostCostsTwoDiamondsAndRunsTenSeconds) {
    startHome();
    const int before = dia();
    run("press /Canvas/SpeedBoost");
    EXPECT_EQ(dia(), before - 2);
    ASSERT_TRUE(SeedSpeedTimer::instance->canSlider);
    EXPECT_EQ(PlantsGrowCtrl::instance->seedSpeedTimer.get(), SeedSpeedTimer::instance.get());  // the pot sees it
    run("frames 1");
    run("expect active SeedSpeedTimer.Speedbarx2 1");
    run("expect text SeedSpeedTimer.TimerText \"10\"");
    // The press has to be ignored: it must not take another 2 diamonds while the boost is on.
    run("press /Canvas/SpeedBoost");  // locked while it runs
    EXPECT_EQ(dia(), before - 2);
    // Just under 0.1 second is left. The text already reads 0 while the boost still works, so
    // canSlider, not the text, tells whether it has ended.
    run("wait 9.9");
    EXPECT_TRUE(SeedSpeedTimer::instance->canSlider);
    run("expect text SeedSpeedTimer.TimerText \"0\"");
    run("wait 0.2");
    EXPECT_FALSE(SeedSpeedTimer::instance->canSlider);
    run("expect active SeedSpeedTimer.Speedbarx2 0");
    run("expect active SeedSpeedTimer.BtnTextobj 1");
}

// The price is the scene's: a copy of the game's files with another price charges that.
TEST_F(SeedScene, BoostChargesThePriceOfItsSceneEntry) {
    // The price is edited in a temporary copy, so the source resources that other tests read stay
    // untouched.
    TempFolder copy;
    std::filesystem::copy(FH_SOURCE_RESOURCES, copy.path(), std::filesystem::copy_options::recursive);
    std::string hud = fileText(copy.file("scenes/shell_hud.json"));
    auto at = hud.find("\"price\": 2,");
    // Without this check a missing entry would pass npos to replace, which throws. The 11
    // characters replaced are exactly the searched text, and the first match in the file is the
    // one changed.
    ASSERT_NE(at, std::string::npos);
    hud.replace(at, 11, "\"price\": 4,");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the scene is loaded from it.
    std::ofstream(copy.file("scenes/shell_hud.json")) << hud;
    options.resources = copy.path().string();
    startHome();
    setDia(5);
    run("expect text /Canvas/SpeedBoost/Button/BtnText/Price \"4\"");
    run("press /Canvas/SpeedBoost");
    EXPECT_EQ(dia(), 1);
    EXPECT_TRUE(SeedSpeedTimer::instance->canSlider);
    // Waits beyond the ten seconds of the boost, so the second press is refused for its price, 1
    // diamond against 4, and not because a boost is still running.
    run("wait 10.2");
    run("press /Canvas/SpeedBoost");
    EXPECT_EQ(dia(), 1);
    EXPECT_FALSE(SeedSpeedTimer::instance->canSlider);
    EXPECT_EQ(shownWarnings(), "3");
}

TEST_F(SeedScene, BoostWithTooFewDiamondsWarns) {
    startHome("ko");
    setDia(1);
    run("press /Canvas/SpeedBoost");
    EXPECT_EQ(dia(), 1);
    EXPECT_FALSE(SeedSpeedTimer::instance->canSlider);
    // The boost has its own warning, number 3; the seed charge, the skip and the maximum show
    // number 4.
    EXPECT_EQ(shownWarnings(), "3");
    EXPECT_EQ(warningText(3), "보석이 부족합니다.");
}

}  // namespace
}  // namespace fh::testing
