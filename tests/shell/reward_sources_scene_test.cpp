// Every reward of the real scene is paid once, at once, whatever its flight does: as it
// flies, with every value text showing, in a scene without flights, and with the scene
// loaded anew or the game restarted while its icons are in the air. (A kill mid-flight:
// tests/e2e/reward_kill_test.cpp.)
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <map>
#include <string>
#include <utility>

#include "ads/giftbox_load_ctrl.h"
#include "ads/money_ads_ctrl.h"
#include "ads/shop_dia_reward_ctrl.h"
#include "core/data_controller.h"
#include "core/number_text.h"
#include "core/reward.h"
#include "platform/prefs_sqlite.h"
#include "quests/main_quest_ctrl.h"
#include "shell/coin_value.h"
#include "shell/coins_manager.h"
#include "support/scene_fixture.h"
#include "timers/daily_bonus_controller.h"

namespace fh {
// Test failures print the decimal text of the amounts. The function stands in the namespace of
// BigNumber because googletest finds PrintTo by argument-dependent lookup; in the unnamed test
// namespace it would not be found.
inline void PrintTo(const BigNumber& n, std::ostream* os) { *os << n.toString(); }
}  // namespace fh

namespace fh::testing {
namespace {

// The least and the most a source may pay.
using Span = std::pair<BigNumber, BigNumber>;

// What happens to the flight after the payment. The test crosses these five with the seven
// sources, so it starts the game 35 times.
enum class Flights { AsTheyAre, EveryTextShowing, NoFlights, SceneLoadedAnew, GameRestarted };

// Serves the trace text, so that a failed check tells which source and which flight it belongs to.
const char* nameOf(Flights f) {
    switch (f) {
    case Flights::AsTheyAre: return "as they are";
    case Flights::EveryTextShowing: return "every value text showing";
    case Flights::NoFlights: return "no reward flights in the scene";
    case Flights::SceneLoadedAnew: return "the scene loaded anew mid-flight";
    case Flights::GameRestarted: return "the game restarted mid-flight";
    }
    return "?";
}

// The payments in the table below are plain lambdas, not members. The using declarations give them
// public access to the fixture's script, frame and scene helpers.
class RewardSources : public SceneFixture {
public:
    // for the sources' own steps
    using SceneFixture::frames;
    using SceneFixture::run;
    using SceneFixture::scene;

protected:
    // Asks for the controller at each call and keeps no reference, as the test also reads balances
    // after the scene was loaded anew or the game restarted.
    BigNumber balance(Currency c) {
        DataController& data = DataController::Instance();
        switch (c) {
        case Currency::Gold: return data.gold();
        case Currency::Dia: return data.Dia();
        case Currency::Pearl: return data.Pearl();
        }
        return 0;
    }
    // A snapshot of all three currencies, so that the test can also see a source touching a
    // currency it does not pay in.
    std::map<Currency, BigNumber> balances() {
        return {{Currency::Gold, balance(Currency::Gold)}, {Currency::Dia, balance(Currency::Dia)},
                {Currency::Pearl, balance(Currency::Pearl)}};
    }
    // Counts the active icons right under the currency's root; a hidden one adds 0. An icon that
    // has landed must therefore be inactive to drop out of the count.
    int flying(Currency c) {
        const char* root = c == Currency::Gold ? "CoinRoot" : c == Currency::Dia ? "DiaRoot" : "PearlRoot";
        int n = 0;
        for (auto& icon : scene().find(std::string("/Canvas/RewardFlights/") + root)->children())
            n += icon->activeSelf();
        return n;
    }
    // Needs the CoinsManager object, which the run without flights destroys. The test does not
    // come here in that run.
    CoinValueList& valueTexts() {
        return *scene().find("/ShellManagers/CoinsManager")->getComponent<CoinValueList>();
    }
    // Compares the whole text of the first child, and skips inactive entries because their text
    // may be left from before.
    bool aValueTextShows(const std::string& shown) {
        for (auto& text : valueTexts().objectList)
            if (text->activeSelf() && text->child(0)->getComponent<Text>()->text == shown) return true;
        return false;
    }
    // Takes up the whole pool, so that the next reward finds no free value text. The closing
    // assertion proves that the pool has nothing left to give. It leaves this function on failure,
    // which is why the function returns void.
    void fillValueTexts() {
        for (auto& text : valueTexts().objectList) {
            text->setActive(true);
            text->child(0)->getComponent<Text>()->text = "";  // not an earlier reward's
        }
        ASSERT_EQ(valueTexts().GetPoolObj_A(), nullptr);
    }
};

// One way of being paid. A null `before` means that the source starts from an empty store; `pay`
// returns the bounds that the balance change is checked against.
struct Source {
    const char* name;
    Currency currency;
    bool isTheDaysClaim;  // the daily panel is its own: it is not closed before
    int taps;             // presses on the pot, each a direct add of gold per click
    std::function<void(SqlitePrefs&)> before;  // what the store holds at the start
    std::function<Span(RewardSources&)> pay;   // pays as a player would; what it may pay
};

// Every basic plant owned and the pot one tap from done: the next plant is a duplicate.
void aDuplicateIsNext(SqlitePrefs& s) {
    // Writes keys such as Flower_0Fernhollow_isPurchased up to Flower_19, then
    // FlowerCurrent_Fernhollow = 20, and likewise for 20 leaves and 10 cacti.
    const std::pair<const char*, int> kinds[] = {{"Flower", 20}, {"Leaf", 20}, {"Cactus", 10}};
    for (auto [kind, count] : kinds) {
        for (int i = 0; i < count; ++i)
            s.setInt(std::string(kind) + "_" + std::to_string(i) + "Fernhollow_isPurchased", 1);
        s.setInt(std::string(kind) + "Current_Fernhollow", count);
    }
    s.setInt("GrowCurrent_Fernhollow", 1);
    s.setInt("GrowMax_Fernhollow", 2);
}

const Source kSources[] = {
    {"the pot's duplicate", Currency::Pearl, false, 1, aDuplicateIsNext,
     [](RewardSources& t) {
         t.run("press PlantsGrowCtrl.MainPot");
         // The amount varies, so anything from 5 to 9 passes here; sources with a known amount
         // give the same number twice.
         return Span{5, 9};
     }},
    {"the day's claim", Currency::Dia, true, 0, nullptr,
     [](RewardSources& t) {
         t.run("press DailyRewardCtrl.RewardBtn\npress /Canvas/DailyRewardPanel/Card/OK");
         return Span{3, 3};
     }},
    {"the roulette's prize", Currency::Dia, false, 0, nullptr,
     [](RewardSources& t) {
         t.run("press /Canvas/Home/RouletteButton\npress DailyBonusController.SpineButton");
         auto& wheel = *t.scene().find("/ShellManagers/RouletteWheel")->getComponent<DailyBonusController>();
         // Stops after 1200 frames even if the wheel is still turning, so a stuck wheel fails the
         // test and does not hang it.
         for (int i = 0; i < 60 * 20 && wheel.spinning(); ++i) t.frames(1);
         // The resting angle must match a key exactly: 120 gives 3. Any other angle gives -1, an
         // upper bound that no positive payment can meet.
         const std::map<float, int> prizeAt{{0.f, 50}, {60.f, 2}, {120.f, 3}, {180.f, 5}, {240.f, 7}, {300.f, 10}};
         const int prize = prizeAt.count(wheel.TestFloat) ? prizeAt.at(wheel.TestFloat) : -1;
         t.run("press DailyBonusController.RouleRewardButton");
         return Span{prize, prize};
     }},
    {"a main quest step", Currency::Dia, false, 0,
     [](SqlitePrefs& s) {
         s.setInt("TutoCheck_Fernhollow", 1);
         s.setInt("MainQuestLevel_Fernhollow", 2);  // visit the garden, once
     },
     [](RewardSources&) {
         countQuestAction(QuestAction::OpenGarden);
         // Level 2 is the one written to the store by the step above, so the expected amount is
         // looked up for that same level.
         return Span{mainQuestReward(2), mainQuestReward(2)};
     }},
    {"the gift box", Currency::Dia, false, 0, nullptr,
     [](RewardSources&) {
         GiftboxLoad_Ctrl& gift = *GiftboxLoad_Ctrl::instance;
         gift.giftbox_Btn();
         gift.giftbox_AdsComplete();
         gift.giftbox_RewardBtn();
         const int amount = gift.dia.at(std::size_t(gift.rewardNum));
         return Span{amount, amount};
     }},
    {"the shop's free diamonds", Currency::Dia, false, 0, nullptr,
     [](RewardSources&) {
         ShopDiaRewardCtrl& shop = *ShopDiaRewardCtrl::instance;
         shop.AdsVideoComplete();
         shop.RewardOkBtn();
         return Span{shop.RewardDia, shop.RewardDia};
     }},
    {"the gold offer", Currency::Gold, false, 0, nullptr,
     [](RewardSources&) {
         MoneyAdsCtrl& money = *MoneyAdsCtrl::instance;
         money.OnClickButton_On();
         money.MoneyAdsPanel_complete();  // the ad's reward
         money.OnClickButton_ok();
         return Span{money.moneyAdsBig, money.moneyAdsBig};
     }},
};

TEST_F(RewardSources, EverySourcePaysOnceAndAtOnceWhateverItsFlightDoes) {
    for (Flights flights : {Flights::AsTheyAre, Flights::EveryTextShowing, Flights::NoFlights, Flights::SceneLoadedAnew,
                            Flights::GameRestarted}) {
        for (const Source& source : kSources) {
            SCOPED_TRACE(std::string(source.name) + ", " + nameOf(flights));
            // The old game goes before its folder is emptied, so it cannot write into the next
            // round's store.
            runner.reset();
            app.reset();
            dir.clear();
            if (source.before) {
                // The inner scope closes this store before the game opens the same file.
                SqlitePrefs prefs(dir.str() + "/prefs.sqlite");
                source.before(prefs);
            }
            startGame();
            // The loading bar needs two seconds to fill and hide its panel; the panel would
            // otherwise still be up.
            run("wait 2.1");
            if (source.isTheDaysClaim) {
                run("wait 0.5");
            } else {
                closeDailyPanel();
            }
            if (flights == Flights::EveryTextShowing) fillValueTexts();
            if (flights == Flights::NoFlights) {
                target("/ShellManagers/CoinsManager")->destroy();
                // The frame lets the destruction take effect before the instance is checked.
                frames(1);
                ASSERT_EQ(CoinsManager::instance.get(), nullptr);
            }

            const auto was = balances();
            const auto [least, most] = source.pay(*this);
            // Read straight after the payment, without waiting for the icons: the balance must not
            // depend on their landing.
            const BigNumber paid = balance(source.currency) - was.at(source.currency);
            EXPECT_GE(paid, least) << "paid at once: " << paid.toString();
            EXPECT_LE(paid, most) << paid.toString();
            EXPECT_GT(paid, BigNumber(0));
            const std::string shown = Reward{source.currency, paid}.shown();
            if (flights != Flights::NoFlights) {
                EXPECT_GT(flying(source.currency), 0) << "its icons fly";
                // With the whole pool in use the amount must not appear in any text, yet the icons
                // still fly and the payment stands.
                EXPECT_EQ(aValueTextShows(shown), flights != Flights::EveryTextShowing) << shown;
            }

            // Both interruptions come here, after the icons were seen in the air and before they
            // can land.
            if (flights == Flights::SceneLoadedAnew) DataController::Instance().ResetScene();
            if (flights == Flights::GameRestarted) app->restart();
            run("wait 2");  // every icon home, every text hidden
            for (const auto& [currency, before] : was) {
                // For a duplicate that paid 6 pearls, pearls must stand at the old count plus 6,
                // gold at the old amount plus 1 for the single tap, and diamonds unchanged. A
                // second payment on landing or after a reload would break the equality.
                BigNumber expected = currency == source.currency ? before + paid : before;
                if (currency == Currency::Gold) expected += BigNumber(source.taps);
                EXPECT_EQ(balance(currency), expected) << currencyName(currency) << ": paid once, nothing else";
            }
            if (flights != Flights::NoFlights && flights != Flights::EveryTextShowing) {
                EXPECT_EQ(flying(source.currency), 0);
            }
        }
    }
}

}  // namespace
}  // namespace fh::testing
