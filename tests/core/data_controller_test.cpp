// The currencies over the store, the counters on screen and the gold button.
#include "core/data_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "shell/shell_fixture.h"

namespace fh::testing {
namespace {

// Adds nothing to ShellScene; the name of its own only groups these tests into one suite.
class DataControllerScene : public ShellScene {};

TEST_F(DataControllerScene, FreshInstallDefaultsWithoutWritingThem) {
    startGame();
    run("wait 2.1");  // the daily panel open, its diamonds not yet claimed
    DataController& data = DataController::Instance();
    EXPECT_EQ(data.gold(), BigNumber(0));
    EXPECT_EQ(data.goldPerClick(), BigNumber(1));
    EXPECT_EQ(data.Dia(), 5);
    EXPECT_EQ(data.Pearl(), 0);
    EXPECT_FLOAT_EQ(data.AutoSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(data.RarePercent(), 3.f);
    // By now gold() and goldPerClick() have both been read, so a getter that stored its fallback
    // would make these keys appear.
    EXPECT_FALSE(store().hasKey("GoldFernhollow"));
    EXPECT_FALSE(store().hasKey("GoldPerClickFernhollow"));
}

TEST_F(DataControllerScene, GoldBeyondMachineIntegersRoundTrips) {
    startHome();
    // 402 digits, where a 64-bit integer ends at 19; the differing first and last digits show up a
    // lost end.
    std::string digits = "9" + std::string(400, '7') + "1";
    DataController::Instance().setGold(BigNumber(digits));
    EXPECT_EQ(store().getString("GoldFernhollow"), digits);
    EXPECT_EQ(DataController::Instance().gold().toString(), digits);
}

TEST_F(DataControllerScene, ClickButtonAddsGoldPerClick) {
    startHome();
    ClickButton button;
    button.OnClick();
    EXPECT_EQ(DataController::Instance().gold(), BigNumber(1));
    button.OnClick();
    EXPECT_EQ(store().getString("GoldFernhollow"), "2");
    // The same button adds the new amount, so the gain is read at each click and not kept from
    // construction: 2 + 40 = 42.
    DataController::Instance().setGoldPerClick(BigNumber(40));
    button.OnClick();
    EXPECT_EQ(DataController::Instance().gold(), BigNumber(42));
}

TEST_F(DataControllerScene, CountersShowDiamondsAndPearlsEveryFrame) {
    startHome();
    // The largest int, grouped 2|147|483|647: three groups after the first give the unit C, and
    // the next three digits give 2.147C.
    DataController::Instance().setDia(2147483647);
    DataController::Instance().setPearl(1234567);
    run("frames 1");
    // past five digits a count shortens as gold does, so its chip holds it
    run("expect text UIManager.DiaDisplayer \"2.147C\"");
    run("expect text UIManager.PearlDisplayer \"1.234B\"");
    // Both sides of the limit: five digits stay as they are, six are shortened.
    DataController::Instance().setDia(99999);
    DataController::Instance().setPearl(100000);
    run("frames 1");
    run("expect text UIManager.DiaDisplayer \"99999\"");
    run("expect text UIManager.PearlDisplayer \"100A\"");
}

TEST_F(DataControllerScene, ResetSceneReloadsAndKeepsTheCurrencies) {
    startHome();
    DataController& data = DataController::Instance();
    data.setDia(17);
    data.setPearl(9);
    data.setGold(BigNumber(123));
    Ref<DataController> before = DataController::instance;
    data.ResetScene();
    // From here `data` belongs to the old scene, so the currencies are read through a new
    // Instance() call; `before` must have turned false.
    run("frames 1");
    EXPECT_FALSE(before);
    EXPECT_EQ(DataController::Instance().Dia(), 17);
    EXPECT_EQ(DataController::Instance().Pearl(), 9);
    EXPECT_EQ(DataController::Instance().gold(), BigNumber(123));
    EXPECT_TRUE(active("/Canvas/LoadingPanel")) << "the scene started again";
}

TEST_F(DataControllerScene, InstanceMakesOneWhenTheSceneHasNone) {
    startHome();
    // Read before the scene is replaced, to compare with what the newly made controller reports.
    const int dia = DataController::Instance().Dia();
    app->engine().loadSceneText("Bare", R"({"objects": []})");
    DataController& made = DataController::Instance();
    EXPECT_EQ(made.gameObject().name, "DataCountroller");
    // A second call must find the controller just made, not make another.
    EXPECT_EQ(&DataController::Instance(), &made);
    EXPECT_EQ(made.Dia(), dia) << "the same store";
}

}  // namespace
}  // namespace fh::testing
