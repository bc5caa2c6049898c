// The roulette: the weighted choice, the eased wheel with its ticks, the prize, the keys
// and the spins of a period, and the ad panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "core/prefs_values.h"
#include "platform/animation.h"
#include "platform/ui.h"
#include "support/bare_scene.h"
#include "support/language.h"
#include "timers/counter_harness.h"
#include "timers/daily_bonus_controller.h"
#include "timers/probability_controller.h"
#include "timers/roule_timer_ctrl.h"

namespace fh::testing {
namespace {

// The scene's slices: prize 2 at 60 degrees with 40 %, and so on; 50 at 0 with 5 %.
const std::vector<BonusItem> kSlices{{1, 40, 60}, {2, 20, 120}, {3, 15, 180}, {4, 10, 240}, {5, 10, 300}, {6, 5, 0}};
// The float keys are looked up exactly, which works because the angles are small whole numbers.
// This table must agree with kSlices: at() throws on an angle that is not in it.
const std::map<float, int> kPrizeAt{{0.f, 50}, {60.f, 2}, {120.f, 3}, {180.f, 5}, {240.f, 7}, {300.f, 10}};

TEST(RouletteChoice, ARandomValueOfZeroTakesTheHighestChanceAndOneTheLastThatReachesTheTotal) {
    struct Case {
        std::vector<BonusItem> items;
        float atZero, atOne;  // angles chosen
    };
    // With kSlices, 0 takes the 40 % slice at 60 and 1 the 5 % slice at 0. In the third case the
    // two halves already reach the total, so 1 stops at 60 and not on the empty slice; the tie
    // keeps the given order, so 0 picks angle 0.
    const Case cases[] = {
        {kSlices, 60, 0},
        {{{1, 10, 0}, {2, 60, 60}, {3, 30, 120}}, 60, 0},
        {{{1, 50, 0}, {2, 50, 60}, {3, 0, 120}}, 0, 60},  // a slice of no chance is never reached
        {{{1, 25, 0}, {2, 50, 60}}, 60, 0},                // chances below 100 % in all
    };
    for (const Case& c : cases) {
        // ChoiceRandom sorts the list it is given, so each case works on a copy.
        auto items = c.items;
        // The result is an index into the sorted list. Looking it up in c.items would give the
        // wrong slice whenever the case is not listed highest first.
        int zero = ProbabilityController::ChoiceRandom(items, 0.f);
        EXPECT_EQ(items[std::size_t(zero)].Angle, c.atZero);
        for (std::size_t i = 1; i < items.size(); ++i)
            EXPECT_GE(items[i - 1].Percent(), items[i].Percent()) << "sorted, highest chance first";
        int one = ProbabilityController::ChoiceRandom(items, 1.f);
        EXPECT_EQ(items[std::size_t(one)].Angle, c.atOne);
    }
}

TEST(RouletteChoice, ThePlainChoiceWalksTheChancesInOrder) {
    const std::vector<float> p{0.5f, 0.3f, 0.2f};
    struct Case {
        float unit;
        int index;
    };
    const Case cases[] = {{0.f, 0}, {0.5f, 0}, {0.51f, 1}, {0.8f, 1}, {0.81f, 2}, {1.f, 2}};
    for (const Case& c : cases) EXPECT_EQ(ProbabilityController::GetRandom(p, c.unit), c.index) << c.unit;
    // The top value must land on the last entry and not run past the end.
    EXPECT_EQ(ProbabilityController::GetRandom({0.5f, 0.5f}, 1.f), 1);
}

TEST(RouletteChoice, ChancesAbove100PercentFail) {
    try {
        // 0.6 and 0.5 make 1.1. The random value 0 would fit the first entry, so the error has to
        // come from the sum and not from a failed search.
        ProbabilityController::GetRandom({0.6f, 0.5f}, 0.f);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Overall probability is greater than 1");
    }
    // Rounding while adding the six fractions must not push the sum above 1, or the scene's own
    // slices would be refused.
    EXPECT_LE(ProbabilityController::totalPercent(kSlices), 1.f) << "the scene's slices add up to 100 % as floats";
    EXPECT_GT(ProbabilityController::totalPercent({{1, 60, 0}, {2, 41, 60}}), 1.f);
}

TEST(RouletteChoice, ManySpinsPayThePrizesAtTheirChances) {
    // The fixed seed gives the same spins on each run, so this test cannot fail by chance from one
    // run to the next.
    Random rnd(2024);
    const int spins = 100000;
    std::map<int, int> paid;
    // One list serves all spins: the first call sorts it and later calls find it in order, so the
    // returned index fits it each time.
    auto items = kSlices;
    for (int i = 0; i < spins; ++i) {
        int d = ProbabilityController::ChoiceRandom(items, rnd.value());
        ++paid[kPrizeAt.at(items[std::size_t(d)].Angle)];
    }
    const std::map<int, double> chance{{2, 0.40}, {3, 0.20}, {5, 0.15}, {7, 0.10}, {10, 0.10}, {50, 0.05}};
    for (const auto& [prize, p] : chance) {
        // The spread of a count of independent spins. For prize 2 it is sqrt(100000 * 0.4 * 0.6),
        // about 155, so about 775 either side of 40000 is allowed; for prize 50 it is about 69, so
        // 345 around 5000.
        double sigma = std::sqrt(spins * p * (1 - p));
        EXPECT_NEAR(paid[prize], spins * p, 5 * sigma) << "prize " << prize;
    }
}

// The operator orders by rising chance, while ChoiceRandom puts the highest chance first.
// Percent() is a fraction, so 40 becomes 0.4.
TEST(RouletteChoice, SlicesOrderByChance) {
    BonusItem small{1, 5, 0}, big{2, 40, 60};
    EXPECT_TRUE(small < big);
    EXPECT_FALSE(big < small);
    EXPECT_FLOAT_EQ(big.Percent(), 0.4f);
}

// Writes the slices as the JSON array that the DailyBonusController in the test scene loads, with
// a comma before each entry but the first. An empty list gives "[]".
std::string slicesJson(const std::vector<BonusItem>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + std::string("{\"ID\": ") + std::to_string(items[i].ID) +
               ", \"ProbabilityPercent\": " + std::to_string(items[i].ProbabilityPercent) +
               ", \"Angle\": " + std::to_string(items[i].Angle) + "}";
    return out + "]";
}

// Builds the smallest scene in which both roulette components find their targets. The period and
// the slices go in unchecked, so tests can pass bad ones and see the load refuse them. /Wheel
// holds the controller, while /Canvas/RouleWindow/Wheel is the object that turns.
std::string rouletteScene(int maxTime, const std::vector<BonusItem>& slices) {
    // These buttons call the key counter on /Roulette. The Prize button is written out by hand
    // because its call goes to /Wheel.
    auto button = [](const char* call) {
        return std::string(R"({"type": "Button", "onClick": [{"target": "/Roulette", "call": ")") + call + "\"}]}";
    };
    return R"({"objects": [
  {"name": "Roulette", "components": [{"type": "RouleTimer_Ctrl", "Maxcount": 3, "AdsMaxcount": 10,
     "MaxTime": )" + std::to_string(maxTime) + R"(,
     "TimerText": "/Canvas/Home/RouletteBtn/Timer", "Timerbar": "/Canvas/Home/RouletteBtn/Timerbar",
     "ButtonGlow": "/Canvas/Home/RouletteBtn/Glow", "RouletteBtn": "/Canvas/Home/RouletteBtn",
     "bar_0countText": "/Canvas/RouleWindow/Count", "RouleWindow": "/Canvas/RouleWindow",
     "AdsRoulePanel": "/Canvas/AdsRoulePanel", "bar_0Text": "/Canvas/AdsRoulePanel/Offer/Text",
     "bar_1Text": "/Canvas/AdsRoulePanel/Watching/Text", "bar_2Text": "/Canvas/AdsRoulePanel/UsedUp/Text",
     "dailyBonusController": "/Wheel"}]},
  {"name": "Wheel", "components": [{"type": "DailyBonusController", "BonusItems": )" + slicesJson(slices) + R"(,
     "Arrow": "/Canvas/RouleWindow/Wheel", "SpineSound": "roulette_tick", "ChoiceEndedSound": "roulette_stop",
     "Pointer": "/Canvas/RouleWindow/Pointer", "RouleRewardButton": "/Canvas/RouleWindow/Prize",
     "SpineButton": "/Canvas/RouleWindow/Spin", "BackButton": "/Canvas/RouleWindow/Back",
     "RouleRewardText": "/Canvas/RouleWindow/PrizeText", "DiaIcon": "/Canvas/RouleWindow/Dia"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Home", "children": [
      {"name": "RouletteBtn", "components": [)" + button("RouleTimer_Ctrl.RouleWindowOn") + R"(], "children": [
        {"name": "Timer", "components": [{"type": "Text"}]},
        {"name": "Timerbar", "active": false}, {"name": "Glow", "active": false}]}]},
    {"name": "RouleWindow", "active": false, "children": [
      {"name": "Wheel"}, {"name": "Pointer"},
      {"name": "Prize", "active": false, "components": [{"type": "Button", "onClick": [{"target": "/Wheel", "call": "DailyBonusController.RouletteReward_Ok"}]}]},
      {"name": "PrizeText", "components": [{"type": "Text", "text": "+0"}]},
      {"name": "Dia", "active": false},
      {"name": "Spin", "components": [)" + button("RouleTimer_Ctrl.KeyUse") + R"(]},
      {"name": "Back", "components": [)" + button("RouleTimer_Ctrl.RouleWindowOff") + R"(]},
      {"name": "Count", "components": [{"type": "Text"}]}]},
    {"name": "AdsRoulePanel", "active": false, "children": [
      {"name": "Offer", "components": [{"type": "Text"}], "children": [
        {"name": "Text", "components": [{"type": "Text"}]},
        {"name": "Watch", "components": [)" + button("RouleTimer_Ctrl.AdsVideoing") + R"(]},
        {"name": "Close", "components": [)" + button("RouleTimer_Ctrl.AdsRoulePanel_Off") + R"(]}]},
      {"name": "Watching", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "UsedUp", "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}]}
]})";
}

// Boots the scene on the fixture's store, clock and audio, which outlive the engine. A test
// prepares them before boot(), and a second boot() acts as a restart of the game with the same
// saved values.
class Roulette : public BareScene {
protected:
    // Ends the old engine before it starts the new one, so references to components taken earlier
    // are dead after this call. The language is set before the first frame runs.
    void boot(const char* language = "en", int maxTime = 86400, const std::vector<BonusItem>& slices = kSlices) {
        engine.reset();
        start(rouletteScene(maxTime, slices));
        speak(*engine, language);
        frames(1);
    }
    // Looked up on each call, so that it still finds the live component after another boot().
    RouleTimer_Ctrl& keys() { return component<RouleTimer_Ctrl>("/Roulette"); }
    DailyBonusController& wheel() { return component<DailyBonusController>("/Wheel"); }
    // The raw rotation, not reduced to one turn: a finished spin to the slice at 180 reads 540.
    float wheelAngle() { return find("/Canvas/RouleWindow/Wheel")->transform.localRotation; }
    std::string text(const std::string& path) { return component<Text>(path).text; }
    // Reads the object's own flag and ignores its parents, so the prize button can be checked
    // while the window is closed.
    bool shown(const std::string& path) { return find(path)->activeSelf(); }
    bool interactable(const std::string& path) { return component<Button>(path).interactable; }
    // Clicks the component directly, so tests can press Spin without opening the window first.
    void press(const std::string& path) { component<Button>(path).click(); }
    // The default of -1 tells a count that was not stored from a stored 0.
    int storedKeys() { return store.getInt("KEY_COUNTFernhollow", -1); }
    int spinsMade() { return store.getInt("ADS_COUNTFernhollow", 0); }
    // The default is the 5 diamonds a new game begins with, for when nothing has been stored yet.
    int dia() { return store.getInt("DiaCount_Fernhollow", 5); }
    int played(const std::string& sound) { return int(std::count(audio.played.begin(), audio.played.end(), sound)); }
    // Frames until the wheel stops; the frames it turned.
    int turnToTheEnd() {
        int n = 0;
        // The limit turns a wheel that does not stop into a failed check instead of a test that
        // hangs.
        while (wheel().spinning() && n < 10000) {
            frames(1);
            ++n;
        }
        EXPECT_FALSE(wheel().spinning());
        return n;
    }
};

TEST_F(Roulette, AFirstRunHasFullKeysOnTheThreeStoredKeys) {
    // Set before boot(), because the first start stores the current time as the start of the key
    // period.
    clock.set(at("2026-12-23 12:00:00"));
    boot();
    EXPECT_EQ(storedKeys(), 3);
    EXPECT_EQ(store.getString("KEYTimerFernhollow"), "2026-12-23 12:00:00");
    EXPECT_EQ(spinsMade(), 0);
    EXPECT_EQ(text("/Canvas/Home/RouletteBtn/Timer"), "Full");
    EXPECT_FALSE(shown("/Canvas/Home/RouletteBtn/Timerbar"));
    EXPECT_FALSE(shown("/Canvas/Home/RouletteBtn/Glow"));
    EXPECT_EQ(text("/Canvas/RouleWindow/Count"), "Spins today 0/10");
    EXPECT_FALSE(store.hasKey("KEY_COUNTFernhollowadslimit")) << "the ad-view limit keeps keys of its own";
}

// The same full keys do not glow in the test above, where the tutorial pref is not set. Opening
// the window puts the glow out.
TEST_F(Roulette, TheHomeButtonGlowsOnFullKeysOnceTheTutorialIsDone) {
    store.setInt("TutoCheck_Fernhollow", 1);
    boot();
    EXPECT_TRUE(shown("/Canvas/Home/RouletteBtn/Glow"));
    press("/Canvas/Home/RouletteBtn");
    EXPECT_TRUE(shown("/Canvas/RouleWindow"));
    EXPECT_FALSE(shown("/Canvas/Home/RouletteBtn/Glow"));
    EXPECT_FALSE(shown("/Canvas/RouleWindow/Dia"));
    press("/Canvas/RouleWindow/Back");
    EXPECT_FALSE(shown("/Canvas/RouleWindow"));
}

TEST_F(Roulette, ASpinTakesAKeyLocksTheButtonsAndPaysAfterTheWheelStops) {
    clock.set(at("2026-12-23 12:00:00"));
    boot();
    // The hour sets the spin apart from the start of the period. Without it, a spin that wrongly
    // restarted the period would store the same time and go unnoticed.
    clock.advance(3600);
    press("/Canvas/Home/RouletteBtn");
    press("/Canvas/RouleWindow/Spin");
    EXPECT_EQ(storedKeys(), 2);
    EXPECT_EQ(spinsMade(), 1);
    EXPECT_EQ(text("/Canvas/RouleWindow/Count"), "Spins today 1/10");
    EXPECT_TRUE(wheel().spinning());
    EXPECT_FALSE(shown("/Canvas/RouleWindow/Pointer"));
    EXPECT_FALSE(interactable("/Canvas/RouleWindow/Spin"));
    EXPECT_FALSE(interactable("/Canvas/RouleWindow/Back"));
    EXPECT_TRUE(shown("/Canvas/Home/RouletteBtn/Timerbar"));
    EXPECT_EQ(text("/Canvas/Home/RouletteBtn/Timer"), "23:00:00") << "the countdown shows the time to the day's end";
    EXPECT_EQ(store.getString("KEYTimerFernhollow"), "2026-12-23 12:00:00") << "a spin does not restart the period";

    turnToTheEnd();
    EXPECT_TRUE(shown("/Canvas/RouleWindow/Pointer"));
    EXPECT_TRUE(shown("/Canvas/RouleWindow/Prize"));
    EXPECT_TRUE(shown("/Canvas/RouleWindow/Dia"));
    EXPECT_FALSE(interactable("/Canvas/RouleWindow/Spin")) << "locked until the prize is taken";
    // TestFloat holds the angle chosen for this spin. The choice is random here, so the expected
    // prize is derived from it.
    const int prize = kPrizeAt.at(wheel().TestFloat);
    EXPECT_EQ(text("/Canvas/RouleWindow/PrizeText"), "+" + std::to_string(prize));
    EXPECT_EQ(played("roulette_stop"), 1);

    press("/Canvas/RouleWindow/Prize");
    EXPECT_EQ(dia(), 5 + prize);
    EXPECT_EQ(text("/Canvas/RouleWindow/PrizeText"), "+0");
    EXPECT_FALSE(shown("/Canvas/RouleWindow/Prize"));
    EXPECT_FALSE(shown("/Canvas/RouleWindow/Dia"));
    EXPECT_TRUE(interactable("/Canvas/RouleWindow/Spin"));
    EXPECT_TRUE(interactable("/Canvas/RouleWindow/Back"));
    // Calls the handler directly, since the button is hidden by now: the prize itself must be used
    // up, not just out of reach.
    wheel().RouletteReward_Ok();
    EXPECT_EQ(dia(), 5 + prize) << "a second press adds nothing";
}

TEST_F(Roulette, TheWheelTurnsTwoTurnsLessTheSliceAngleAndPaysItsPrize) {
    for (const auto& [angle, prize] : kPrizeAt) {
        // A single slice at 100 % makes the random choice certain. For the angle 60 the wheel ends
        // at 660 and pays 2; for 0 it ends at 720 and pays 50.
        boot("en", 86400, {{1, 100, angle}});
        // The audio outlives each boot, so the sounds of the previous angle have to be cleared
        // before counting.
        audio.played.clear();
        // Starts the wheel without going through KeyUse, so keys and the day's spins play no part
        // here.
        wheel().ChoiceRandom();
        EXPECT_EQ(wheel().TestFloat, angle);
        turnToTheEnd();
        EXPECT_NEAR(wheelAngle(), 720 - angle, 1e-3) << angle;
        EXPECT_EQ(text("/Canvas/RouleWindow/PrizeText"), "+" + std::to_string(prize)) << angle;
        EXPECT_EQ(wheel().pendingPrize(), prize) << angle;
        EXPECT_EQ(played("roulette_stop"), 1) << angle;
        wheel().ChoiceRandom();
        // The first step turns within the call, so the angle is already a little above 0. A spin
        // that went on from the last stop would read hundreds of degrees.
        EXPECT_LT(wheelAngle(), 13) << "a new spin starts from the wheel's rest";
        turnToTheEnd();
    }
}

TEST_F(Roulette, ATickPlaysEachTimeTheWheelHasTurnedASliceFurther) {
    for (float angle : {0.f, 300.f}) {
        // six slices, the chosen one certain
        std::vector<BonusItem> slices{{1, 100, angle}};
        // Slices of no chance bring the count to six, which sets the tick distance to 360 / 6 = 60
        // degrees without changing the outcome. The angle 360 keeps them apart from both chosen
        // angles.
        for (float other : {60.f, 120.f, 180.f, 240.f, 360.f}) slices.push_back({2, 0, other});
        boot("en", 86400, slices);
        audio.played.clear();
        wheel().ChoiceRandom();  // the first step turns at once
        // The step made inside ChoiceRandom() is recorded before the loop, so that angles and
        // ticked stay in line, one entry for each step.
        std::vector<float> angles{wheelAngle()};
        std::vector<bool> ticked{played("roulette_tick") == 1};
        while (wheel().spinning()) {
            int before = played("roulette_tick");
            frames(1);
            angles.push_back(wheelAngle());
            ticked.push_back(played("roulette_tick") > before);
        }
        // Six slices: a tick once the wheel is 60 degrees past the last tick (or the
        // start); the last, partial step ticks not.
        float next = 60;
        int ticks = 0;
        for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
            // The next tick is measured from where the wheel stood, not from a multiple of 60:
            // after a tick at 66 degrees the next is due at 126. The overshoots add up, which is
            // why fewer ticks come than slices pass.
            bool due = angles[i] >= next;
            EXPECT_EQ(ticked[i], due) << "angle " << angle << ", step " << i << " at " << angles[i];
            if (due) {
                next = angles[i] + 60;
                ++ticks;
            }
        }
        EXPECT_FALSE(ticked.back());
        EXPECT_EQ(played("roulette_tick"), ticks);
        // For the angle 0, 720 / 60 gives 12, so 9 to 11 ticks are accepted; for 300, 420 / 60
        // gives 7, so 4 to 6.
        EXPECT_GE(ticks, (720 - int(angle)) / 60 - 3) << angle;
        EXPECT_LE(ticks, (720 - int(angle)) / 60 - 1) << angle;
        EXPECT_EQ(played("roulette_stop"), 1);
    }
}

TEST_F(Roulette, AWheelHiddenWhileItTurnsStopsOnItsPrize) {
    boot("en", 86400, {{1, 100, 180}});
    press("/Canvas/Home/RouletteBtn");
    press("/Canvas/RouleWindow/Spin");
    frames(10);
    ASSERT_TRUE(wheel().spinning());
    // Hiding the controller's object ends the spin at once at its final angle, 720 - 180 = 540,
    // and the prize of 5 can still be taken after it is shown again.
    find("/Wheel")->setActive(false);
    EXPECT_FALSE(wheel().spinning());
    EXPECT_NEAR(wheelAngle(), 540, 1e-3);
    EXPECT_EQ(text("/Canvas/RouleWindow/PrizeText"), "+5");
    find("/Wheel")->setActive(true);
    press("/Canvas/RouleWindow/Prize");
    EXPECT_EQ(dia(), 10);
    EXPECT_TRUE(interactable("/Canvas/RouleWindow/Back"));
}

TEST_F(Roulette, APrizeIsStoredWithItsKeyAndWaitsOnTheWheelAfterABootUntilItsButton) {
    boot("en", 86400, {{1, 100, 240}});
    press("/Canvas/Home/RouletteBtn");
    press("/Canvas/RouleWindow/Spin");
    frames(5);
    ASSERT_TRUE(wheel().spinning());
    EXPECT_EQ(storedKeys(), 2);
    EXPECT_EQ(store.getInt(DailyBonusController::kPrizeKey, -1), 7) << "stored with the key it cost";

    // A new start mid-spin: the wheel stands on the prize, its button waits, the home
    // button glows, and no spin or key can be taken before it.
    boot();
    // This boot uses the default slices, where 7 has a chance of only 10 %, so the 7 found here
    // comes from the store and not from a new choice.
    EXPECT_FALSE(wheel().spinning());
    EXPECT_EQ(wheel().pendingPrize(), 7);
    EXPECT_TRUE(shown("/Canvas/Home/RouletteBtn/Glow"));
    press("/Canvas/Home/RouletteBtn");
    EXPECT_TRUE(shown("/Canvas/RouleWindow/Prize"));
    EXPECT_TRUE(shown("/Canvas/RouleWindow/Dia")) << "the window keeps the diamond of a waiting prize";
    EXPECT_EQ(text("/Canvas/RouleWindow/PrizeText"), "+7");
    // The slice at 240 stops at 720 - 240 = 480, which is 120 within one turn. The remainder is
    // compared so that either resting value passes.
    EXPECT_NEAR(std::fmod(wheelAngle(), 360.f), 120, 1e-3) << "where a spin to the 7 stops";
    EXPECT_FALSE(interactable("/Canvas/RouleWindow/Spin"));
    EXPECT_FALSE(interactable("/Canvas/RouleWindow/Back"));
    keys().KeyUse();  // a spin request by another way: the ad's reward
    // The reward normally spins at once. With a prize waiting it only fills the keys from 2 to 3,
    // and the count of spins stays at 1.
    keys().RewardVideo_Key();
    EXPECT_FALSE(wheel().spinning());
    EXPECT_EQ(storedKeys(), 3) << "the ad fills the keys; none is taken while the prize waits";
    EXPECT_EQ(spinsMade(), 1);
    EXPECT_EQ(store.getInt(DailyBonusController::kPrizeKey, -1), 7);
    EXPECT_EQ(dia(), 5);

    press("/Canvas/RouleWindow/Prize");
    EXPECT_EQ(dia(), 12);
    EXPECT_EQ(store.getInt(DailyBonusController::kPrizeKey, -1), 0) << "cleared with the credit";
    EXPECT_TRUE(interactable("/Canvas/RouleWindow/Spin"));
    press("/Canvas/RouleWindow/Prize");
    EXPECT_EQ(dia(), 12) << "a second press adds nothing";
    // A further boot shows that the cleared prize reached the store, so a restart does not offer
    // it again.
    boot();
    EXPECT_EQ(wheel().pendingPrize(), 0);
    EXPECT_FALSE(shown("/Canvas/RouleWindow/Prize"));
    EXPECT_EQ(dia(), 12);
}

TEST_F(Roulette, WithNoKeyTheAdOfferOpensAndNothingElseChanges) {
    store.setInt("KEY_COUNTFernhollow", 0);
    store.setInt("ADS_COUNTFernhollow", 3);
    // A period that begins now keeps the boot from crediting a key, which would open a spin
    // instead of the offer.
    store.setString("KEYTimerFernhollow", formatTimestamp(clock.now()));
    boot();
    press("/Canvas/RouleWindow/Spin");
    EXPECT_TRUE(shown("/Canvas/AdsRoulePanel"));
    EXPECT_TRUE(shown("/Canvas/AdsRoulePanel/Offer"));
    EXPECT_FALSE(shown("/Canvas/AdsRoulePanel/Watching"));
    EXPECT_FALSE(shown("/Canvas/AdsRoulePanel/UsedUp"));
    EXPECT_EQ(text("/Canvas/AdsRoulePanel/Offer/Text"), "No keys left.\nWatch an ad to fill the keys?");
    EXPECT_EQ(storedKeys(), 0);
    EXPECT_EQ(spinsMade(), 3);
    EXPECT_FALSE(wheel().spinning());

    press("/Canvas/AdsRoulePanel/Offer/Watch");
    EXPECT_FALSE(shown("/Canvas/AdsRoulePanel/Offer"));
    EXPECT_TRUE(shown("/Canvas/AdsRoulePanel/Watching"));
    EXPECT_EQ(text("/Canvas/AdsRoulePanel/Watching/Text"), "Loading the ad...");
    EXPECT_EQ(storedKeys(), 0) << "the offer grants nothing by itself";
    // Closing the panel while it shows the ad as loading must work without a reward.
    keys().AdsRoulePanel_Off();
    EXPECT_FALSE(shown("/Canvas/AdsRoulePanel"));
}

TEST_F(Roulette, TheAdsRewardFillsTheKeysAndSpinsAtOnce) {
    store.setInt("KEY_COUNTFernhollow", 0);
    store.setString("KEYTimerFernhollow", formatTimestamp(clock.now()));
    boot();
    press("/Canvas/RouleWindow/Spin");
    // Stands for a watched ad by calling its reward directly. The keys go from 0 to 3, and the
    // spin that follows takes one.
    keys().RewardVideo_Key();
    EXPECT_FALSE(shown("/Canvas/AdsRoulePanel"));
    EXPECT_EQ(storedKeys(), 2) << "full, less the spin";
    EXPECT_EQ(spinsMade(), 1);
    EXPECT_TRUE(wheel().spinning());
}

TEST_F(Roulette, TheSpinsOfAPeriodRunOutWhateverTheKeys) {
    store.setInt("KEY_COUNTFernhollow", 3);
    // One spin short of the limit of 10, with full keys, so the second press can be refused only
    // for the spins and not for the keys.
    store.setInt("ADS_COUNTFernhollow", 9);
    store.setString("KEYTimerFernhollow", formatTimestamp(clock.now()));
    boot();
    press("/Canvas/RouleWindow/Spin");
    EXPECT_EQ(spinsMade(), 10);
    turnToTheEnd();
    // The waiting prize locks the spin button, so it has to be taken before the next spin is
    // tried.
    press("/Canvas/RouleWindow/Prize");
    press("/Canvas/RouleWindow/Spin");
    EXPECT_TRUE(shown("/Canvas/AdsRoulePanel/UsedUp"));
    EXPECT_FALSE(shown("/Canvas/AdsRoulePanel/Offer"));
    EXPECT_FALSE(shown("/Canvas/AdsRoulePanel/Watching"));
    EXPECT_EQ(text("/Canvas/AdsRoulePanel/UsedUp/Text"), "No spins left today.\nCome back tomorrow!");
    EXPECT_EQ(storedKeys(), 2);
    EXPECT_EQ(spinsMade(), 10);
    EXPECT_FALSE(wheel().spinning());
}

TEST_F(Roulette, ADayGivesBackOneKeyAndTheSpinsOfTheNewDay) {
    clock.set(at("2026-12-23 12:00:00"));
    store.setInt("KEY_COUNTFernhollow", 0);
    store.setInt("ADS_COUNTFernhollow", 10);
    store.setString("KEYTimerFernhollow", "2026-12-23 12:00:00");
    boot();
    // The clock face shows hours within a day, so a full 24 hours left reads as 00:00:00, the same
    // as none left.
    EXPECT_EQ(text("/Canvas/Home/RouletteBtn/Timer"), "00:00:00") << "a whole day to go";
    clock.advance(86400 - 2);
    // The clock moves only when the test advances it. The frames give the countdown time for its
    // next update, which then reads the new clock.
    frames(61);
    EXPECT_EQ(storedKeys(), 0);
    EXPECT_EQ(text("/Canvas/Home/RouletteBtn/Timer"), "00:00:02");
    clock.advance(2);
    frames(61);
    EXPECT_EQ(storedKeys(), 1) << "the countdown ended";
    EXPECT_EQ(spinsMade(), 0);
    EXPECT_EQ(text("/Canvas/RouleWindow/Count"), "Spins today 0/10");
    EXPECT_EQ(store.getString("KEYTimerFernhollow"), "2026-12-24 12:00:00");

    // Closed for three days: still one key.
    clock.advance(3 * 86400);
    boot();
    // The 1 key from before plus one for the whole absence, not three. The period starts again at
    // the time of this boot, and the bar shows because 2 is still below 3.
    EXPECT_EQ(storedKeys(), 2);
    EXPECT_EQ(store.getString("KEYTimerFernhollow"), "2026-12-27 12:00:00");
    EXPECT_TRUE(shown("/Canvas/Home/RouletteBtn/Timerbar"));
}

TEST_F(Roulette, APeriodOutsideTheCountdownsDayStopsTheLoadNamingTheCounter) {
    // One second too long, several days, zero and negative: the values just outside and well
    // outside the range of 1 to 86400.
    for (int maxTime : {86400 + 1, 3 * 86400, 0, -5}) {
        SCOPED_TRACE(maxTime);
        try {
            boot("en", maxTime);
            FAIL() << "the scene loaded";
        } catch (const SceneError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("/Roulette"), std::string::npos) << what;
            EXPECT_NE(what.find("MaxTime " + std::to_string(maxTime) + " must be from 1 to 86400 seconds"),
                      std::string::npos)
                << what;
        }
    }
    // The upper limit itself is accepted, and this also shows that the fixture can boot again
    // after a load that failed.
    boot("en", 86400);
    EXPECT_EQ(keys().MaxTime, 86400) << "a whole day is the longest period";
}

TEST_F(Roulette, AClockPastTheLastStorableSecondCreditsOneAbsence) {
    // Every start written there reads back as 9999-12-31 23:59:59, already in the past.
    clock.set(at("9999-12-31 23:00:00") + 86400.0 * 400);
    store.setInt("KEY_COUNTFernhollow", 0);
    store.setString("KEYTimerFernhollow", "2026-12-23 12:00:00");
    boot();
    EXPECT_EQ(storedKeys(), 1) << "one absence gives one key";
    EXPECT_EQ(store.getString("KEYTimerFernhollow"), "9999-12-31 23:59:59");
    // An hour passes without a key. A period counted from the stored second would look long over
    // and pay one at once, so the running game has to count from the actual start.
    clock.advance(3600);
    frames(61);
    EXPECT_EQ(storedKeys(), 1) << "the period began at the start, not at the stored second";
    // Completes the day begun at the boot, 3600 + 82800 = 86400 seconds, and only then comes the
    // second key.
    clock.advance(86400 - 3600);
    frames(61);
    EXPECT_EQ(storedKeys(), 2) << "a day of play still gives its key";
}

TEST_F(Roulette, TheAdPanelSpeaksTheRunsLanguage) {
    store.setInt("KEY_COUNTFernhollow", 0);
    store.setString("KEYTimerFernhollow", formatTimestamp(clock.now()));
    boot("ko");
    EXPECT_EQ(text("/Canvas/RouleWindow/Count"), "오늘 돌린 횟수 0/10");
    press("/Canvas/RouleWindow/Spin");
    EXPECT_EQ(text("/Canvas/AdsRoulePanel/Offer/Text"), "열쇠를 모두 사용했어요.\n광고를 보고 열쇠를 채울까요?");
    keys().AdsVideoing();
    EXPECT_EQ(text("/Canvas/AdsRoulePanel/Watching/Text"), "광고를 불러오는 중...");
    // Changed while the game runs, and the next press already obeys it, so the limit is checked
    // against the store at each press.
    store.setInt("ADS_COUNTFernhollow", 10);
    press("/Canvas/RouleWindow/Spin");
    EXPECT_EQ(text("/Canvas/AdsRoulePanel/UsedUp/Text"), "오늘은 룰렛을 모두 돌렸어요.\n내일 다시 만나요!");
}

// 60 and 50 make 110 %. The error surfaces while the scene loads, as a SceneError that names the
// object and carries the probability check's message, and not at the first spin.
TEST_F(Roulette, SlicesAbove100PercentStopTheLoad) {
    try {
        boot("en", 86400, {{1, 60, 0}, {2, 50, 60}});
        FAIL() << "the scene loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("/Wheel"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Overall probability is greater than 1"), std::string::npos) << e.what();
    }
}

// The pointer's trigger reaches half a unit around the origin, and both small boxes start 5 units
// away, out of touch. They have the same shape and body and differ in their tag. Kinematic bodies
// without gravity stay where the test puts them.
constexpr const char* kPointerScene = R"({"objects": [
  {"name": "Pointer", "pos": [0, 0, 0], "components": [
     {"type": "BoxCollider2D", "isTrigger": true, "boxSize": [1, 1]},
     {"type": "Animator", "clips": [{"name": "Flick", "length": 0.3}], "triggers": {"ArrowTrigger": "Flick"}},
     {"type": "ArrowAniCtrl"}]},
  {"name": "Marker", "tag": "rouletteColl", "pos": [5, 0, 0], "components": [
     {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
     {"type": "BoxCollider2D", "boxSize": [0.2, 0.2]}]},
  {"name": "Other", "tag": "Untagged", "pos": [-5, 0, 0], "components": [
     {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
     {"type": "BoxCollider2D", "boxSize": [0.2, 0.2]}]}
]})";

class RoulettePointer : public BareScene {};

TEST_F(RoulettePointer, FlicksWhenASliceMarkerPassesUnderIt) {
    start(kPointerScene);
    frames(2);
    auto& animator = component<Animator>("/Pointer");
    EXPECT_FALSE(animator.isPlaying());
    // The untagged box goes first and stays under the pointer, so the flick that follows can be
    // put down to the marker alone.
    find("/Other")->transform.localPosition = {0, 0, 0};
    frames(2);
    EXPECT_FALSE(animator.isPlaying()) << "only the slice markers count";
    find("/Marker")->transform.localPosition = {0, 0, 0};
    frames(2);
    // The clip lasts 0.3 seconds, longer than the two frames just run, so it is still playing when
    // it is checked.
    EXPECT_TRUE(animator.isPlaying());
    EXPECT_EQ(animator.currentClip(), "Flick");
}

}  // namespace
}  // namespace fh::testing
