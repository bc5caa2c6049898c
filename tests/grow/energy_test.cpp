// Energy: the bar, its recovery while running and across an absence, the fast refill.
#include <gtest/gtest.h>

#include "grow/energy_scene.h"
#include "platform/animation.h"
#include "support/watched_prefs.h"

namespace fh::testing {
namespace {

TEST(EnergyRules, OfflineCreditRoundsWholeSecondsAndCaps) {
    // Elapsed time is a double in seconds because it carries fractions, can be negative and can be
    // far larger than an int holds.
    struct Case {
        int current, max;
        double elapsed;
        int recovery, expected;
    };
    // The credit is the rounded seconds times the recovery, added to the stock. In the capped row
    // 150 + 100 x 2 would be 350 and is held at 200. In the last row the product is 1e18, far
    // beyond a 32-bit int, so the cap has to act before the value is narrowed.
    const Case cases[] = {
        {0, 1000, 100.4, 2, 200},    // 100 whole seconds
        {0, 1000, 100.5, 2, 202},    // rounded up from the half
        {150, 200, 100.4, 2, 200},   // capped at the maximum
        {10, 200, 3600, 0, 10},      // no recovery bought yet
        {10, 200, -3600, 5, 10},     // a clock set back credits nothing
        {0, 200, 1.0e15, 1000, 200}, // a clock far ahead still caps, never overflows
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share one EXPECT line.
        SCOPED_TRACE(::testing::Message() << c.current << " + " << c.elapsed << " s x " << c.recovery);
        EXPECT_EQ(creditedEnergy(c.current, c.max, c.elapsed, c.recovery), c.expected);
    }
}

TEST(EnergyRules, RefillPriceIsOneDiamondPerStartedThousand) {
    // The price rounds up: 1000 missing costs 1, 1001 costs 2 and 10500 costs 11. Even with
    // nothing missing the price is 1, never free.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {1000, 1}, {1001, 2}, {2000, 2}, {2001, 3}, {10500, 11}};
    for (auto [missing, price] : cases) EXPECT_EQ(energyRefillPrice(missing), price) << missing;
}

// Gives the tests below their suite name; TEST_F needs a fixture class of exactly that name.
class Energy : public EnergyScene {};

TEST_F(Energy, FreshInstallShowsAFullBarThatDoesNotRecover) {
    start();
    EXPECT_EQ(energyText(), "200/200");
    EXPECT_EQ(text("/Canvas/Home/Band/Energybar/Recovery"), "+0/sec");
    EXPECT_FLOAT_EQ(fill(), 100.f);
    EXPECT_EQ(store->getString("EnergyTimer_Fernhollow"), "2026-12-23 12:00:00");
    // The extra half second shows that the stored time keeps whole seconds. It moves on even while
    // the recovery is 0; otherwise a recovery gained later would be credited for time already
    // played.
    wait(5.5);
    EXPECT_EQ(energyText(), "200/200");
    EXPECT_EQ(store->getString("EnergyTimer_Fernhollow"), "2026-12-23 12:00:05") << "the start time follows the run";
}

TEST_F(Energy, RecoveryAddsEachSecondAndStopsAtTheMaximum) {
    setStock(190);
    store->setInt("Recovery_Fernhollow", 3);
    start();
    EXPECT_EQ(energyText(), "190/200");
    EXPECT_EQ(text("/Canvas/Home/Band/Energybar/Recovery"), "+3/sec");
    EXPECT_FLOAT_EQ(fill(), 95.f);
    // 199 + 3 would be 202, so the fourth step stops at 200, and the fifth shows that it stays
    // there.
    for (int expected : {193, 196, 199, 200, 200}) {
        wait(1);
        EXPECT_EQ(stock(), expected);
        EXPECT_EQ(energyText(), std::to_string(expected) + "/200");
    }
}

TEST_F(Energy, RecoveryReadsInThePlayersLanguage) {
    // Only the first element spells out std::pair; the list takes its element type from it.
    for (auto [code, expected] : {std::pair{200, "+3/sec"}, {23, "+3/초"}}) {
        SCOPED_TRACE(code);
        // Each language needs a clean start, so the recovery is stored again after this and before
        // start().
        fresh();
        store->setInt("Recovery_Fernhollow", 3);
        start(code);
        EXPECT_EQ(text("/Canvas/Home/Band/Energybar/Recovery"), expected);
    }
}

TEST_F(Energy, BarShowsWholePercentsDropped) {
    // The remainder is cut off, not rounded: 1 of 201 is 0.4975 % and shows an empty bar, while
    // the text still says 1/201.
    setStock(199, 201);
    start();
    EXPECT_FLOAT_EQ(fill(), 99.f);  // 99.0049 % shows as 99
    setStock(1, 201);
    // The second setStock changed only the store, so the bar has to be told to read it again.
    bar().EnergyValueUpdate();
    EXPECT_FLOAT_EQ(fill(), 0.f);
    EXPECT_EQ(energyText(), "1/201");
}

TEST_F(Energy, AnAbsenceIsCreditedInWholeSeconds) {
    setStock(0, 1000);
    store->setInt("Recovery_Fernhollow", 2);
    store->setString("EnergyTimer_Fernhollow", "2026-12-23 12:00:00");
    // The clock moves before the game starts, which makes the time an absence and not a run.
    clock.advance(100.4);
    start();
    EXPECT_EQ(stock(), 200);
    EXPECT_EQ(energyText(), "200/1000");
    // The new start lies 100 seconds after the old one. If it stayed where it was, the next launch
    // would credit the same seconds again.
    EXPECT_EQ(store->getString("EnergyTimer_Fernhollow"), "2026-12-23 12:01:40");

    // a long absence fills the bar and no more
    restart(3600);
    EXPECT_EQ(stock(), 1000);
}

TEST_F(Energy, AClockSetBackCreditsNothingAndCountsFromNow) {
    setStock(50);
    store->setInt("Recovery_Fernhollow", 5);
    store->setString("EnergyTimer_Fernhollow", "2026-12-23 12:00:00");
    // The clock now stands an hour before the stored start, so the elapsed time is negative. The
    // start has to move back with it, or the next hour of absence would still count as negative.
    setTime("2026-12-23 11:00:00");
    start();
    EXPECT_EQ(stock(), 50);
    EXPECT_EQ(store->getString("EnergyTimer_Fernhollow"), "2026-12-23 11:00:00");
    // the seconds after the new start count as usual
    restart(10);
    EXPECT_EQ(stock(), 100);
}

TEST_F(Energy, TheHiddenHomeScreenKeepsRecovering) {
    setStock(100);
    store->setInt("Recovery_Fernhollow", 1);
    start();
    // The timer sits under Managers, outside the Home branch, so hiding Home does not switch it
    // off.
    find("/Canvas/Home")->setActive(false);
    wait(20);
    find("/Canvas/Home")->setActive(true);
    EXPECT_EQ(stock(), 120);
    // One more second must add exactly 1; a larger step would mean the hidden time was credited
    // twice.
    wait(1);
    EXPECT_EQ(stock(), 121);
}

TEST_F(Energy, TimeInTheBackgroundIsCreditedOnReturn) {
    setStock(100);
    store->setInt("Recovery_Fernhollow", 2);
    start();
    // Slightly over a second, so that exactly one recovery step has run before the game leaves the
    // screen.
    wait(1.05);
    EXPECT_EQ(stock(), 102);
    engine->goToBackground();
    // 30 seconds at 2 each make 60, so 102 becomes 162 at the moment of return, before another
    // frame runs.
    clock.advance(30);  // no frames run meanwhile
    engine->comeToForeground();
    EXPECT_EQ(stock(), 162);
    EXPECT_EQ(energyText(), "162/200");
    wait(1);
    EXPECT_EQ(stock(), 164);
}

TEST_F(Energy, ShortageShowsTheEnergyWarningTheGlowAndTheRefillButton) {
    setStock(2);
    start();
    auto& glow = component<Animator>("/Canvas/Home/Band/Energybar/Glow");
    // Both ways of spending have to refuse in the same way: the stock is left whole, not spent
    // down to 0.
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "auto" : "tap");
        // An already visible glow is the hard case: merely activating it again would change
        // nothing, so its clip has to be rewound.
        find("/Canvas/Home/Band/Energybar/Glow")->setActive(true);  // left over from an earlier shortage
        wait(0.2);
        // Without a clip that is already under way, the later check for time 0 would pass even if
        // nothing restarted.
        ASSERT_GT(glow.clipTime(), 0.1f);
        bool spent = automatic ? energy().EnergyUse_Auto(3) : energy().EnergyUse_Tap(3);
        EXPECT_FALSE(spent);
        EXPECT_EQ(stock(), 2);
        EXPECT_EQ(warnings(), "2");
        EXPECT_EQ(text("/Canvas/Warningbar/Msg2"), "Not enough energy.");
        EXPECT_TRUE(shown("/Canvas/Home/Band/Energybar/Glow"));
        EXPECT_EQ(glow.clipTime(), 0.f) << "the glow starts anew";
        EXPECT_TRUE(shown("/Canvas/Home/Band/Energybar/FastBtn"));
    }
    // A cost equal to the stock is allowed and leaves 0; only a cost above it is refused.
    EXPECT_TRUE(energy().EnergyUse_Auto(2));
    EXPECT_EQ(stock(), 0);
    EXPECT_EQ(energyText(), "0/200");
}

TEST_F(Energy, FastRefillPricesTheMissingEnergyAndFillsWithThePayment) {
    // 2200 - 199 = 2001, one above two full thousands, so the price is 3 and the 5 starting
    // diamonds become 2.
    setStock(199, 2200);  // 2001 missing
    start();
    click("/Canvas/Home/Band/Energybar/FastBtn");
    EXPECT_TRUE(shown("/Canvas/EnergyFastPanel/Offer"));
    EXPECT_FALSE(shown("/Canvas/EnergyFastPanel/Refill"));
    EXPECT_EQ(text("/Canvas/EnergyFastPanel/Offer/Price"), "3");
    click("/Canvas/EnergyFastPanel/Offer/PayDia");
    EXPECT_EQ(dia(), 2);
    EXPECT_FALSE(shown("/Canvas/EnergyFastPanel/Offer"));
    EXPECT_TRUE(shown("/Canvas/EnergyFastPanel/Refill"));
    // Checked before "Complete" is pressed, because the stock must not depend on that button.
    EXPECT_EQ(stock(), 2200) << "the energy comes with the payment";
    click("/Canvas/EnergyFastPanel/Refill/Complete");
    EXPECT_FALSE(shown("/Canvas/EnergyFastPanel"));
    EXPECT_EQ(stock(), 2200);
    EXPECT_EQ(energyText(), "2200/2200");
    EXPECT_FALSE(shown("/Canvas/Home/Band/Energybar/FastBtn"));
}

// Closing the game before "Complete" keeps both the payment and the energy it bought.
TEST_F(Energy, ARefillClosedBeforeCompleteKeepsItsEnergy) {
    // The second value is the diamonds left: the paid way costs 3 of 5, the free way none.
    const std::pair<const char*, int> ways[] = {{"PayDia", 2}, {"FreeDiaBtn", 5}};
    for (const auto& [button, diaLeft] : ways) {
        SCOPED_TRACE(button);
        // The free refill exists once per player and the paid one uses up diamonds, so each way
        // needs its own new player.
        fresh();
        setStock(199, 2200);
        start();
        energy().EnergyFastPanel_Open();
        click(std::string("/Canvas/EnergyFastPanel/Offer/") + button);
        ASSERT_TRUE(shown("/Canvas/EnergyFastPanel/Refill"));
        restart();
        EXPECT_EQ(dia(), diaLeft);
        EXPECT_EQ(stock(), 2200);
    }
}

// The energy credited for the time away and the new start reach the store together:
// a kill between them would credit the same seconds again.
TEST_F(Energy, ACreditAndItsNewStartAreOneCommit) {
    // After 60 seconds at 1 each, the 100 becomes 160.
    setStock(100, 200);
    store->setInt("Recovery_Fernhollow", 1);
    setTimestamp(*store, "EnergyTimer_Fernhollow", clock.now() - 60);
    WatchedPrefs watched(*store);
    // The watching store has to be in place before start(), since the credit is written during the
    // launch.
    engine->services().prefs = &watched;
    start();
    EXPECT_EQ(stock(), 160);
    // If both keys gave -1, the comparison below would pass without proving anything.
    ASSERT_NE(watched.commitOf("currentenergyFernhollow"), -1);
    EXPECT_EQ(watched.commitOf("currentenergyFernhollow"), watched.commitOf("EnergyTimer_Fernhollow"));
}

TEST_F(Energy, TooFewDiamondsOpenTheShopAndSpendNothing) {
    // 3000 missing costs 3 diamonds, one more than the 2 stored below.
    setStock(0, 3000);
    store->setInt("DiaCount_Fernhollow", 2);
    start();
    energy().EnergyFastPanel_Open();
    click("/Canvas/EnergyFastPanel/Offer/PayDia");
    EXPECT_EQ(dia(), 2);
    EXPECT_EQ(warnings(), "4");
    EXPECT_TRUE(shown("/Canvas/ShopPanel"));
    // The offer stays open, so the player can still pay after visiting the shop.
    EXPECT_TRUE(shown("/Canvas/EnergyFastPanel/Offer"));
    EXPECT_EQ(stock(), 0);
}

TEST_F(Energy, TheFreeRefillIsThereOnce) {
    setStock(10);
    start();
    energy().EnergyFastPanel_Open();
    ASSERT_TRUE(shown("/Canvas/EnergyFastPanel/Offer/FreeDiaBtn"));
    click("/Canvas/EnergyFastPanel/Offer/FreeDiaBtn");
    EXPECT_EQ(store->getInt("FreeDiaCheck_Fernhollow"), 1);
    EXPECT_EQ(dia(), 5);
    EXPECT_TRUE(shown("/Canvas/EnergyFastPanel/Refill"));
    click("/Canvas/EnergyFastPanel/Refill/Complete");
    EXPECT_EQ(stock(), 200);

    // gone for good, also after a restart; a stray call refills nothing more
    setStock(10);
    restart();
    energy().EnergyFastPanel_Open();
    EXPECT_FALSE(shown("/Canvas/EnergyFastPanel/Offer/FreeDiaBtn"));
    // Called directly because the button is hidden: the handler has to check the stored flag
    // itself and not rely on the button being out of reach.
    energy().OnClickBtn_FreeDia();
    EXPECT_TRUE(shown("/Canvas/EnergyFastPanel/Offer"));
    EXPECT_FALSE(shown("/Canvas/EnergyFastPanel/Refill"));
}

TEST_F(Energy, RefillPanelTextsInBothLanguages) {
    struct Case {
        int code;
        const char* texts[4];
    };
    const Case cases[] = {
        {200, {"Energy charge", "Instantly charge your energy", "Energy charge", "Energy is charged."}},
        {23, {"에너지 충전소", "에너지 즉시 충전하기", "에너지 충전", "에너지가 충전 됩니다."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        fresh();
        // A scene of its own with four bare texts, since energySceneJson() has no labels for these
        // strings.
        load(R"({"objects": [{"name": "Texts"},
             {"name": "T0", "components": [{"type": "Text"}]}, {"name": "T1", "components": [{"type": "Text"}]},
             {"name": "T2", "components": [{"type": "Text"}]}, {"name": "T3", "components": [{"type": "Text"}]}]})",
             [&] {
                 auto& texts = addComponent<Language_Ctrl>("/Texts");
                 // The code has to be set before LanguageStart(), which fills the texts assigned
                 // below.
                 texts.LanguageCode = c.code;
                 texts.EnergyText_0 = ref<Text>("/T0");
                 texts.EnergyText_1 = ref<Text>("/T1");
                 texts.EnergyText_2 = ref<Text>("/T2");
                 texts.EnergyText_3 = ref<Text>("/T3");
                 texts.LanguageStart();
             });
        for (int i = 0; i < 4; ++i) EXPECT_EQ(text("/T" + std::to_string(i)), c.texts[i]);
    }
}

TEST_F(Energy, MaxEnergyUpgradeSteps) {
    start();
    // The maxima are the level times a number that grows by one: 2 x 202 = 404, 3 x 203 = 609, 4 x
    // 204 = 816, 5 x 205 = 1025. The count stored afterwards is 206, the next number in that row,
    // so the levels have to be taken in this order.
    for (auto [level, max] : {std::pair{2, 404}, {3, 609}, {4, 816}, {5, 1025}}) {
        energy().Upgradenergy_count(level);
        EXPECT_EQ(store->getInt("maxenergyFernhollow"), max) << level;
    }
    EXPECT_EQ(store->getInt("upgradecountFernhollow"), 206);
    EXPECT_EQ(stock(), 200) << "the stock is not raised";
}

}  // namespace
}  // namespace fh::testing
