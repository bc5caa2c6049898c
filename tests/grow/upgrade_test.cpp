// Upgrades and items: prices, purchases, their effects on auto-grow and energy, the
// stored state, the item slider.
#include <gtest/gtest.h>

#include "grow/upgrade_scene.h"
#include "shell/gm.h"
#include "support/watched_prefs.h"

namespace fh::testing {
namespace {

// Checks what buying upgrades and items charges, changes, shows and stores. Tests usually write
// gold and saved keys before start, so that the scene loads them, then buy through PurchaseUpgrade
// or PurchaseItem and read the component, the scene's texts and the store. After restart they look
// the component up again instead of keeping an old reference, so what they read has come back
// through the store. Tests that go through two languages call fresh before each pass.
class Upgrades : public UpgradeScene {};

TEST_F(Upgrades, PriceIsTheStartTimesTheBaseToTheLevel) {
    setGold("1000");
    start();
    auto& speed = upgrade("AutoSpeed");  // start price 1, base 3
    std::string prices;
    for (int i = 0; i < 4; ++i) {
        prices += speed.currentCost.toString() + " ";
        speed.PurchaseUpgrade();
    }
    // The next price uses the level just reached: the first purchase leads to level 2 and 3^2 = 9,
    // so 3 itself never appears. At level 5 the price is 3^5 = 243.
    EXPECT_EQ(prices, "1 9 27 81 ");
    EXPECT_EQ(gold(), std::to_string(1000 - 1 - 9 - 27 - 81));
    EXPECT_EQ(upgradeText("AutoSpeed", "Price"), "243");
    EXPECT_EQ(speed.level, 5);
    // level and price are stored and come back after a restart
    restart();
    EXPECT_EQ(upgrade("AutoSpeed").level, 5);
    EXPECT_EQ(upgrade("AutoSpeed").currentCost.toString(), "243");
}

// The gold paid and the level and price bought reach the store as one commit.
TEST_F(Upgrades, APurchaseIsOneCommit) {
    setGold("1000000");
    WatchedPrefs watched(*store);
    // Installed before start, so the writes of the purchases pass through the wrapper that numbers
    // the commits.
    engine->services().prefs = &watched;
    start();
    upgrade("AutoSpeed").PurchaseUpgrade();
    item(2).PurchaseItem();
    for (const char* name : {"AutoSpeed", "train_Item2"}) {
        SCOPED_TRACE(name);
        const int commit = watched.commitOf(std::string(name) + "_level");
        // -1 stands for a key that was not committed. Without this check two absent keys would
        // compare as equal below.
        ASSERT_NE(commit, -1);
        EXPECT_EQ(watched.commitOf(std::string(name) + "_cost"), commit);
    }
    // the item was bought last, so the gold's last commit is its
    EXPECT_EQ(watched.commitOf("GoldFernhollow"), watched.commitOf("train_Item2_level"));
    // The two purchases must also differ from each other. Otherwise one late commit of everything
    // would satisfy the checks above.
    EXPECT_NE(watched.commitOf("AutoSpeed_level"), watched.commitOf("train_Item2_level"));
}

TEST_F(Upgrades, GoldExactlyThePriceLeavesNothingAndTheButtonTurnsGrey) {
    setGold("10");
    start();
    auto& button = component<Button>("/Canvas/Upgrades/Recovery");
    auto& image = component<Image>("/Canvas/Upgrades/Recovery");
    // Having exactly the price is enough: 10 gold against a price of 10 leaves the button usable.
    EXPECT_TRUE(button.interactable);
    EXPECT_EQ(image.color, (Color{1, 0.8f, 0, 1}));
    upgrade("Recovery").PurchaseUpgrade();
    EXPECT_EQ(gold(), "0");
    // No time passes after the purchase, so the purchase itself must refresh the button and not
    // the refresh that runs every second.
    EXPECT_FALSE(button.interactable);
    // The colour for an affordable price has different red and green parts, 1 and 0.8, so equal
    // ones rule it out.
    EXPECT_EQ(image.color.r, image.color.g) << "entry 0, the grey";
    EXPECT_EQ(EnergybarCtrl::instance->Recovery(), 1);
    EXPECT_EQ(upgradeText("Recovery", "Title"), "Energy per second  1 -> 2");
    EXPECT_EQ(text("/Canvas/Energybar/Recovery"), "+1/sec") << "the bar is redrawn";
}

TEST_F(Upgrades, ShortOfGoldSpendsNothingAndWarnsOfGold) {
    // One gold short of the price, the closest case that must be refused.
    setGold("9");
    start();
    upgrade("MaxEnergy").PurchaseUpgrade();
    EXPECT_EQ(gold(), "9");
    EXPECT_EQ(upgrade("MaxEnergy").level, 1);
    EXPECT_EQ(warnings(), "7");
    EXPECT_EQ(text("/Canvas/Warningbar/Msg7"), "Not enough gold.");
    // The price is set by hand, so that the same 9 gold is one short for the item too.
    item(1).currentCost = BigNumber(10);
    item(1).PurchaseItem();
    EXPECT_EQ(item(1).level, 1);
    EXPECT_EQ(gold(), "9");
    EXPECT_EQ(warnings(), "7");
}

TEST_F(Upgrades, WarningOfGoldReadsInKorean) {
    start(kKoreanLanguageCode);
    // The message is already in the scene's language after the start, so no refused purchase is
    // needed to read it.
    EXPECT_EQ(text("/Canvas/Warningbar/Msg7"), "골드가 부족합니다.");
}

TEST_F(Upgrades, AutoSpeedFromTheDefaultShowsTheNextStep) {
    setGold("1");
    start();
    EXPECT_EQ(upgradeText("AutoSpeed", "Title"), "Auto speed  0.5 -> 0.49") << "as configured";
    upgrade("AutoSpeed").PurchaseUpgrade();
    // The purchase takes 0.01 off the interval, reaching the figure the title had announced on its
    // right-hand side.
    EXPECT_FLOAT_EQ(DataController::Instance().AutoSpeed(), 0.49f);
    EXPECT_EQ(upgradeText("AutoSpeed", "Title"), "Auto speed  0.49 -> 0.48");
}

TEST_F(Upgrades, AfterARestartTheValuesShownAreThoseBought) {
    setGold("100");
    start();
    upgrade("AutoSpeed").PurchaseUpgrade();
    upgrade("MaxEnergy").PurchaseUpgrade();
    restart();
    // The title must continue from the bought value. Falling back to 0.5 would mean the value was
    // lost, and 0.48 on the left would mean the level was applied twice.
    EXPECT_EQ(upgradeText("AutoSpeed", "Title"), "Auto speed  0.49 -> 0.48");
    EXPECT_EQ(upgradeText("MaxEnergy", "Title"), "Max energy  404 -> 609");
}

TEST_F(Upgrades, MaxEnergyFromTheDefaults) {
    setGold("100");
    start();
    upgrade("MaxEnergy").PurchaseUpgrade();
    EXPECT_EQ(EnergybarCtrl::instance->maxenergy(), 404);
    EXPECT_EQ(upgradeText("MaxEnergy", "Title"), "Max energy  404 -> 609");
    EXPECT_EQ(text("/Canvas/Energybar/Count"), "200/404") << "the stock itself is not raised";
    // The title announced 609 as the next maximum, and this second purchase has to reach exactly
    // that.
    upgrade("MaxEnergy").PurchaseUpgrade();
    EXPECT_EQ(EnergybarCtrl::instance->maxenergy(), 609);
}

TEST_F(Upgrades, WithoutStartcheckOnlyThePriceAndLevelMove) {
    setGold("100");
    start();
    auto& speed = upgrade("AutoSpeed");
    // With the flag off, the purchase still takes 1 gold and moves the level from 1 to 2, but the
    // effect on the auto speed is skipped.
    speed.startcheck = false;
    speed.PurchaseUpgrade();
    EXPECT_FLOAT_EQ(DataController::Instance().AutoSpeed(), 0.5f);
    EXPECT_EQ(speed.level, 2);
    EXPECT_EQ(gold(), "99");
}

TEST_F(Upgrades, AtTheMaximumLevelTheLockShowsAndNothingIsSpent) {
    store->setInt("AutoSpeed_level", 30);
    // Far more than a price of 3^30, about 2 x 10^14, so only the level can be the reason for
    // refusing.
    setGold("999999999999999999999999");
    start();
    EXPECT_TRUE(shown("/Canvas/Upgrades/AutoSpeed/Lock"));
    const std::string before = gold();
    upgrade("AutoSpeed").PurchaseUpgrade();
    EXPECT_EQ(gold(), before);
    EXPECT_EQ(upgrade("AutoSpeed").level, 30);
}

TEST_F(Upgrades, ItemPricesDoubleAndShowWithUnitLetters) {
    setGold("1000000");
    start();
    std::string prices;
    for (int i = 0; i < 4; ++i) {
        // The price is noted before each purchase, because buying replaces it with the doubled
        // one.
        prices += item(2).currentCost.toString() + " ";
        item(2).PurchaseItem();
    }
    EXPECT_EQ(prices, "1 2 4 8 ");
    // The ticket doubles along with the price, so four purchases take it from 1 to 16.
    EXPECT_EQ(item(2).TicketCost.toString(), "16");
    EXPECT_EQ(text("/Canvas/Items/Item2/Level"), "5");
    // Written straight to the store and picked up by the restart. 1500 then shows as 1.5A, the
    // letter standing for thousands.
    store->setString("train_Item3_cost", "1500");
    restart();
    EXPECT_EQ(item(2).level, 5);
    EXPECT_EQ(text("/Canvas/Items/Item2/Cost"), "16");
    EXPECT_EQ(text("/Canvas/Items/Item3/Cost"), "1.5A");
}

// Each item level bought pays its ticket on every tap from then on, and the row says
// what the next level adds.
TEST_F(Upgrades, AnItemLevelRaisesTheGoldOfATapByItsTicket) {
    for (auto [code, first] : {std::pair{200, "+1 gold per tap"}, {23, "탭당 골드 +1"}}) {
        SCOPED_TRACE(code);
        // Without a clean start, the levels bought in the first language would carry over and the
        // second pass would not begin at 1 per tap.
        fresh();
        setGold("1000000");
        start(code);
        DataController& data = DataController::Instance();
        EXPECT_EQ(text("/Canvas/Items/Item2/TCost"), first);
        std::string perTap;
        for (int i = 0; i < 3; ++i) {
            // Copied before buying, because the purchase pays the current ticket and then doubles
            // it for the next level.
            const BigNumber ticket = item(2).TicketCost;
            const BigNumber before = data.goldPerClick();
            item(2).PurchaseItem();
            EXPECT_EQ(data.goldPerClick(), before + ticket);
            perTap += data.goldPerClick().toString() + " ";
        }
        EXPECT_EQ(perTap, "2 4 8 ");  // tickets 1, 2 and 4 on the first 1
        // Another item adds to the same sum: its first ticket is 1, so 8 becomes 9.
        item(3).PurchaseItem();
        EXPECT_EQ(data.goldPerClick().toString(), "9");
        // the tap itself: gold grows by what a tap earns now
        const BigNumber goldBefore = data.gold();
        ClickButton().OnClick();
        EXPECT_EQ(data.gold(), goldBefore + BigNumber(9));
        // Item 1 has not been bought, so even after a redraw its row must keep its own first
        // ticket, whatever the other items have reached.
        item(1).UpdateUI();
        EXPECT_EQ(text("/Canvas/Items/Item1/TCost"), first);
        EXPECT_EQ(text("/Canvas/Items/Item3/TCost"), std::string(code == 23 ? "탭당 골드 +2" : "+2 gold per tap"));
        EXPECT_EQ(text("/Canvas/Items/Item2/TCost"), std::string(code == 23 ? "탭당 골드 +8" : "+8 gold per tap"));
        // a restart neither loses it nor pays the levels again
        restart();
        EXPECT_EQ(DataController::Instance().goldPerClick().toString(), "9");
    }
}

// A save from before items paid: once, the tap earns 1 and the tickets of the levels it
// had bought; the flag keeps it from being paid twice.
TEST_F(Upgrades, AnOlderSaveGetsTheTicketsOfItsLevelsOnce) {
    store->setInt("train_Item1_level", 4);   // tickets 1 + 2 + 4
    store->setString("train_Item1_ticketCost", "8");
    store->setInt("train_Item3_level", 3);   // tickets 1 + 2
    store->setString("train_Item3_ticketCost", "4");
    start();
    // The tap's own 1, plus 7 for the first item and 3 for the third, makes 11.
    EXPECT_EQ(DataController::Instance().goldPerClick().toString(), "11");
    // Item 2 has no bought levels to pay for, yet it is marked as well.
    for (const char* name : {"train_Item1", "train_Item2", "train_Item3"})
        EXPECT_EQ(store->getInt(std::string(name) + "_ticketPaid"), 1) << name;
    restart();
    // Runs the items' loading step once more within the same session. The stored flags must keep
    // the total at 11 here too.
    for (int i = 1; i <= 3; ++i) item(i).CSV_Start();
    EXPECT_EQ(DataController::Instance().goldPerClick().toString(), "11");
}

// Far past what a machine integer holds, the tap's gold and the row's text still add up.
TEST_F(Upgrades, TicketsPastTenToTheThirteenthAddExactly) {
    // A ticket that starts at 1 and doubles per level is 2^60 at level 61, which matches the level
    // stored below.
    const BigNumber ticket = BigNumber::pow(BigNumber(2), BigNumber(60));
    store->setInt("train_Item1_level", 61);
    store->setString("train_Item1_ticketCost", ticket.toString());
    // Price and gold are both 3000 tickets, about 3.5 x 10^21 and beyond 64 bits, so the purchase
    // must compare two equal large numbers correctly.
    store->setString("train_Item1_cost", (ticket * BigNumber(3000)).toString());
    // Marked as paid, so the start does not add the tickets of the earlier 60 levels to the gold
    // per tap stored below.
    store->setInt("train_Item1_ticketPaid", 1);
    store->setString("GoldPerClickFernhollow", ticket.toString());
    setGold((ticket * BigNumber(3000)).toString());
    start();
    item(1).PurchaseItem();
    // The old 2^60 per tap plus a ticket of 2^60 gives 2^61, with no digit lost.
    EXPECT_EQ(DataController::Instance().goldPerClick(), ticket * BigNumber(2));
    EXPECT_EQ(text("/Canvas/Items/Item1/TCost"), "+2.305F gold per tap");  // 2^61 = 2,305,843,009,213,693,952
}

TEST_F(Upgrades, AnItemIsCompleteAtLevel151) {
    // Prices double per level, so 150 purchases starting from a price of 1 would cost 2^150 - 1 in
    // all. 2^160 covers that with room to spare.
    setGold(BigNumber::pow(BigNumber(2), BigNumber(160)).toString());
    start();
    auto& train = item(1);
    // Starting at level 1, 149 purchases reach 150, one below completion.
    for (int i = 0; i < 149; ++i) train.PurchaseItem();
    EXPECT_EQ(train.level, 150);
    EXPECT_FALSE(shown("/Canvas/Items/Item1/Clear"));
    train.PurchaseItem();
    EXPECT_EQ(train.level, 151);
    EXPECT_TRUE(train.isPurchased);
    EXPECT_TRUE(shown("/Canvas/Items/Item1/Clear"));
    const std::string before = gold();
    // Plenty of gold is left, so it is the completed state that stops this purchase.
    train.PurchaseItem();
    EXPECT_EQ(train.level, 151);
    EXPECT_EQ(gold(), before);
    restart();
    EXPECT_TRUE(item(1).isPurchased);
    EXPECT_TRUE(shown("/Canvas/Items/Item1/Clear"));
}

TEST_F(Upgrades, BuyWordsByItemAndLevel) {
    for (auto [code, upgradeWord, buyWord, title] :
         {std::tuple{200, "Upgrade", "Buy", "Ticket price"}, {23, "업그레이드", "구매", "티켓 수익"}}) {
        SCOPED_TRACE(code);
        fresh();
        setGold("10");
        start(code);
        // The first item reads as an upgrade from the beginning, while the second says buy until
        // its first purchase.
        EXPECT_EQ(text("/Canvas/Items/Item1/Buy"), upgradeWord);
        EXPECT_EQ(text("/Canvas/Items/Item2/Buy"), buyWord);
        EXPECT_EQ(text("/Canvas/Items/Item2/TTitle"), title);
        item(2).PurchaseItem();
        EXPECT_EQ(text("/Canvas/Items/Item2/Buy"), upgradeWord);
    }
}

TEST_F(Upgrades, TheSliders25thPressRaisesTheSecondLevel) {
    start();
    auto& slider = component<ItemBtnSlider>("/Canvas/Items/Item1Slider");
    // The count starts at 1, so 24 presses bring it to 25, the full bar, with the second level
    // untouched. The next press wraps it to 1 and raises that level.
    for (int press = 1; press < 25; ++press) slider.ItemSliderButton();
    EXPECT_EQ(slider.current(), 25);
    EXPECT_EQ(item(1).compartlevel, 1);
    slider.ItemSliderButton();
    EXPECT_EQ(slider.current(), 1);
    EXPECT_EQ(item(1).compartlevel, 2);
    EXPECT_FLOAT_EQ(component<Slider>("/Canvas/Items/Item1Slider").value(), 1.f / 25.f);
    EXPECT_EQ(store->getInt("train_Item1_compartlevel"), 2);
    EXPECT_EQ(store->getInt("slidercurrent_MarbletonItem1Slider"), 1);
    // the second level stops at 7
    item(1).compartlevel = 7;
    // The count is put at the full bar through its stored key. At the top level the press must
    // then leave it at 25 and not wrap it to 1.
    store->setInt("slidercurrent_MarbletonItem1Slider", 25);
    slider.ItemSliderButton();
    EXPECT_EQ(item(1).compartlevel, 7);
    EXPECT_EQ(slider.current(), 25);
}

TEST_F(Upgrades, ButtonsRefreshTheirColourEverySecond) {
    start();
    auto& image = component<Image>("/Canvas/Items/Item1");
    auto& button = component<Button>("/Canvas/Upgrades/AutoSpeed");
    EXPECT_FALSE(button.interactable);
    setGold("1");
    // Nothing tells the buttons about the new gold, so only the refresh that runs each second can
    // turn them on, and 1.1 s is just past one round.
    wait(1.1);
    EXPECT_TRUE(button.interactable);
    EXPECT_EQ(image.color, (Color{1, 0.8f, 0, 1}));
}

}  // namespace
}  // namespace fh::testing

namespace fh::testing {
namespace {

// The panel opened with no gold, closed, and opened again once the gold is there: the
// buttons show what the gold buys at the opening and every second it stays open.
TEST_F(Upgrades, EveryOpeningRefreshesTheButtonsAndTheirSecondlyRefresh) {
    start();
    auto& button = component<Button>("/Canvas/Upgrades/AutoSpeed");
    // This local name hides the fixture's item() for the rest of the test.
    auto& item = component<Image>("/Canvas/Items/Item1");
    EXPECT_FALSE(button.interactable);
    GameObject* panel = find("/Canvas/Upgrades");
    GameObject* items = find("/Canvas/Items");
    panel->setActive(false);
    items->setActive(false);
    setGold("1");
    // Gold arrives and time passes while both panels are closed, so the check after reopening does
    // not depend on having hit a particular moment.
    wait(2);
    panel->setActive(true);
    items->setActive(true);
    EXPECT_TRUE(button.interactable) << "the opening shows what the gold buys now";
    // Taking the gold away again shows that the repeating refresh came back with the panel, and
    // not just the single one at the opening.
    setGold("0");
    wait(1.1);
    EXPECT_FALSE(button.interactable) << "the refresh runs again while the panel is open";
    // The opposite change is followed as well, so the refresh goes on after its first round.
    setGold("100");
    wait(1.1);
    EXPECT_TRUE(button.interactable);
    EXPECT_EQ(item.color, (Color{1, 0.8f, 0, 1}));
}

}  // namespace
}  // namespace fh::testing
