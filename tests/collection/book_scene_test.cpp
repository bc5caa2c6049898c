// The collection book in the real home scene: collecting, duplicates, stored flags,
// the bars, the window and its tabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "collection/collect_btn_ctrl.h"
#include "garden/garden_info.h"
#include "grow/grow_fixture.h"
#include "platform/animation.h"
#include "platform/engine.h"

namespace fh::testing {
namespace {

// Drives the collection book through the full home scene and compares three views of one result:
// the stored integers, the entries in memory and the widgets on screen. A test starts the scene,
// may write stored values and advance one frame so that they are read, then finishes a plant in
// the pot or presses buttons by script. Finishing a plant picks a basic entry at random, so the
// tests find out which one came up from the flags or the picture instead of assuming it. A new
// entry sets a flag, raises its kind's counter and lands in the garden, while a duplicate pays
// pearls.
class BookScene : public GrowScene {
protected:
    // Looks through the basic list first, then the rare one, skipping empty references, and
    // returns null when no name matches. The pointer is borrowed from the list, so look the entry
    // up again after a restart instead of keeping it.
    CollectInfo* entryNamed(const std::string& saveName) {
        for (auto* list : {&book().collectBasicList, &book().collectRareList})
            for (auto& e : *list)
                if (e && e->SaveName == saveName) return e.get();
        return nullptr;
    }
    // Completes the plant in the pot with one tap.
    void collectOne() {
        // The pot stands one short of its target, so a tap worth 1 takes it from 49 to 50 and
        // finishes the plant, whatever target was drawn before.
        setPot(49, 50);
        pot().OnClickBtn_Tap(1);
    }
};

TEST_F(BookScene, ListsHoldEveryEntryInBookOrder) {
    startHome();
    // The 50 basic entries lie in blocks by kind: flowers at 0 to 19, leaves at 20 to 39 and cacti
    // at 40 to 49, which is why index 40 below must be a cactus.
    ASSERT_EQ(book().collectBasicList.size(), 50u);
    ASSERT_EQ(book().collectRareList.size(), 10u);
    EXPECT_EQ(book().collectBasicList[0]->SaveName, "Flower_0");
    EXPECT_EQ(book().collectBasicList[19]->SaveName, "Flower_19");
    EXPECT_EQ(book().collectBasicList[20]->SaveName, "Leaf_0");
    EXPECT_EQ(book().collectBasicList[40]->collectType, CollectType::Cactus);
    std::set<std::string> names;
    for (auto* list : {&book().collectBasicList, &book().collectRareList})
        for (auto& e : *list) {
            names.insert(e->SaveName);
            // Ties picture to entry: an entry with Number 19 must show a sprite whose name
            // contains "19".
            EXPECT_EQ(e->image->sprite.name.find(std::to_string(e->Number)) != std::string::npos, true)
                << e->SaveName << " shows " << e->image->sprite.name;
        }
    // The save name is the front part of the key that stores ownership, so two entries with one
    // name would share a flag. 50 basic and 10 rare entries must give 60 different names.
    EXPECT_EQ(names.size(), 60u) << "save names are unique";
}

TEST_F(BookScene, EntriesLoadTheirFlagsWithTheWindowClosed) {
    startGame();
    // The key is the save name joined straight to "Fernhollow_isPurchased", with no separator
    // between them.
    store().setInt("Leaf_5Fernhollow_isPurchased", 1);
    store().setInt("Leaf_6Fernhollow_isPurchased", 2);
    // The flags were written after the scene had started, so a frame has to pass before the
    // entries reflect them.
    frames(1);
    ASSERT_FALSE(book().CollectionPanel->activeInHierarchy());
    CollectInfo* owned = entryNamed("Leaf_5");
    CollectInfo* two = entryNamed("Leaf_6");
    ASSERT_TRUE(owned && two);
    EXPECT_TRUE(owned->isPurchased);
    EXPECT_EQ(owned->image->color, owned->ColorList[1]);
    EXPECT_FALSE(two->isPurchased) << "only a stored 1 reads as owned";
    EXPECT_EQ(two->image->color, two->ColorList[0]);
}

TEST_F(BookScene, NewPlantIsCountedSavedTintedAndShown) {
    startHome();
    collectOne();
    ASSERT_EQ(totalCollected(), 1);
    CollectInfo* got = nullptr;
    // The store began empty and the total is 1, so at most one entry can match and the loop needs
    // no early exit.
    for (auto& e : book().collectBasicList)
        if (e->isPurchased) got = e.get();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(store().getInt(got->SaveName + "Fernhollow_isPurchased"), 1);
    EXPECT_EQ(got->image->color, got->ColorList[1]);
    EXPECT_EQ(pot().PlantsImage->sprite, got->image->sprite);
    run("wait 0.35");  // the popup shows once no press came for a moment
    EXPECT_TRUE(pot().PopupPlantsPanel->activeSelf());
    // The pick is random, so the counter to check follows from the kind of the entry that came up.
    const char* counter = got->collectType == CollectType::Flower ? "FlowerCurrent_Fernhollow"
                          : got->collectType == CollectType::Leaf ? "LeafCurrent_Fernhollow"
                                                                  : "CactusCurrent_Fernhollow";
    EXPECT_EQ(store().getInt(counter), 1);
}

TEST_F(BookScene, CountsAndPearlsNearTheIntMaximumNeitherWrapNorBreakTheNextPlant) {
    startGame();
    // With every basic plant owned, the next pick is sure to be a duplicate and so pays pearls.
    ownAllBasic();
    // counts no book can hold read as none; a full purse of pearls stays full
    for (const char* counter : {"FlowerCurrent_Fernhollow", "LeafCurrent_Fernhollow", "CactusCurrent_Fernhollow",
                                "RareCurrent_Fernhollow"})
        store().setInt(counter, 2147483647);
    // The purse has room for 3 more pearls and a duplicate pays at least 5, so any payout would
    // pass the int maximum unless it is capped.
    store().setInt("PearlCount_Fernhollow", 2147483647 - 3);
    frames(1);
    // Four counters of 2147483647 would overflow an int if simply added up. Each must count as 0
    // before the sum is made.
    EXPECT_EQ(book().totalCollected(), 0);
    pot().PlantsImage->sprite = Sprite{};
    collectOne();
    run("wait 3");
    EXPECT_EQ(pearls(), 2147483647) << "the duplicate's pearls stop at the top";
    EXPECT_GE(store().getInt("GrowMax_Fernhollow"), 30) << "the next target is drawn from a real band";
}

TEST_F(BookScene, DuplicatePaysPearlsAndChangesNothingElse) {
    startGame();
    ownAllBasic();
    // Flags and counters are stored apart. These three make the total 20 + 20 + 10 = 50, in step
    // with the flags set above, and that total decides the band of the next target.
    store().setInt("FlowerCurrent_Fernhollow", 20);
    store().setInt("LeafCurrent_Fernhollow", 20);
    store().setInt("CactusCurrent_Fernhollow", 10);
    frames(1);
    std::set<int> amounts;
    for (int i = 0; i < 150; ++i) {
        // Cleared before each pick, so a picture found afterwards must come from this duplicate
        // and not from the one before.
        pot().PlantsImage->sprite = Sprite{};
        int before = pearls();
        collectOne();
        int paid = pearls() - before;
        amounts.insert(paid);
        EXPECT_GE(paid, 5);
        EXPECT_LE(paid, 9);
        EXPECT_FALSE(pot().PlantsImage->sprite.empty()) << "the duplicate's picture is still shown";
    }
    // All five amounts have to turn up. With an even draw, 150 picks miss one of them with a
    // chance far below one in a billion.
    EXPECT_EQ(amounts, (std::set<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(totalCollected(), 50);
    EXPECT_TRUE(garden().ParentRoot->children().empty()) << "a duplicate plants nothing";
    EXPECT_FALSE(pot().PopupPlantsPanel->activeSelf());
    EXPECT_TRUE(pot().PearlObjFX->activeSelf());
    // a duplicate keeps the band of the same total: 41..50 plants draw 75..174
    EXPECT_GE(growMax(), 75);
    EXPECT_LT(growMax(), 175);
}

TEST_F(BookScene, EveryBasicEntryComesUpAndNoRareOne) {
    startHome();
    std::map<std::string, int> picks;
    const int kPicks = 1500;
    for (int i = 0; i < kPicks; ++i) {
        collectOne();
        // Picks are told apart by sprite name, so the count of 50 below also needs each basic
        // entry to have a picture of its own.
        ++picks[pot().PlantsImage->sprite.name];
    }
    // Owned entries stay in the draw, the first and the last entry of the list included.
    ASSERT_EQ(picks.size(), 50u);
    for (auto& e : book().collectBasicList) EXPECT_TRUE(picks.count(e->image->sprite.name)) << e->SaveName;
    for (auto& e : book().collectRareList) {
        EXPECT_FALSE(picks.count(e->image->sprite.name)) << e->SaveName;
        EXPECT_FALSE(e->isPurchased) << e->SaveName;
    }
    int flowers = 0;
    // The search is pinned to position 0, which makes it a prefix test for the flower pictures.
    for (auto& [name, n] : picks)
        if (name.rfind("Flower/", 0) == 0) flowers += n;
    // 20 of 50 entries: 600 expected, about 19 either way by chance.
    EXPECT_GT(flowers, 500);
    EXPECT_LT(flowers, 700);
    // The counters rise for new plants alone: about 600 flower picks still leave the flower
    // counter at 20, one for each flower in the book.
    EXPECT_EQ(store().getInt("FlowerCurrent_Fernhollow"), 20);
    EXPECT_EQ(store().getInt("LeafCurrent_Fernhollow"), 20);
    EXPECT_EQ(store().getInt("CactusCurrent_Fernhollow"), 10);
    EXPECT_EQ(store().getInt("RareCurrent_Fernhollow"), 0);
}

TEST_F(BookScene, StoredTwoIsCollectedAgainAndRewrittenAsOne) {
    startGame();
    // Leaves Cactus_4 as the one basic entry not owned, so it is the one pick that can change a
    // counter.
    ownAllBasic("Cactus_4");
    store().setInt("Cactus_4Fernhollow_isPurchased", 2);
    // Set to 3 although more cacti are flagged as owned. The expected 4 then shows that the
    // counter is raised by one and not recounted from the flags.
    store().setInt("CactusCurrent_Fernhollow", 3);
    frames(1);
    // every other pick is a duplicate; keep collecting until the cactus comes up
    for (int i = 0; i < 400 && store().getInt("Cactus_4Fernhollow_isPurchased") != 1; ++i) collectOne();
    EXPECT_EQ(store().getInt("Cactus_4Fernhollow_isPurchased"), 1);
    EXPECT_EQ(store().getInt("CactusCurrent_Fernhollow"), 4) << "the counter runs on, whatever the flags say";
    // its popup waits for the loading and daily panels in front of it
    run("wait 2.1");
    closeDailyPanel();
    run("wait 0.35");
    EXPECT_TRUE(pot().PopupPlantsPanel->activeSelf());
}

TEST_F(BookScene, NewPlantWhileThePopupIsShownReopensIt) {
    startHome();
    collectOne();
    run("wait 0.35");
    ASSERT_TRUE(pot().PopupPlantsPanel->activeSelf());
    // The OK button takes a while to become usable after the popup opens. The test has to reach
    // that state first, because the button going dead again is its sign of a reopening.
    run("wait 1.7");
    ASSERT_TRUE(pot().OkButton->interactable);
    collectOne();
    EXPECT_EQ(totalCollected(), 2);
    run("wait 0.35");
    EXPECT_TRUE(pot().PopupPlantsPanel->activeSelf());
    // The panel was active before the second plant too, so its being active proves nothing here.
    // The button's state tells a fresh opening from one left standing.
    EXPECT_FALSE(pot().OkButton->interactable) << "the popup was opened anew";
}

TEST_F(BookScene, NewPlantsArePlantedInTheGardenDuplicatesAreNot) {
    startHome();
    // A reference to the live child list, not a copy, so its size follows each planting in the
    // loop.
    const auto& planted = garden().ParentRoot->children();
    ASSERT_TRUE(planted.empty());
    // Collect until every kind has come up once, each new plant checked as it lands.
    std::set<CollectType> kinds;
    for (int i = 0; i < 200 && kinds.size() < 3; ++i) {
        // Ownership is noted before each pick. The entry owned afterwards but missing from this
        // set is the new one, and if there is none the pick was a duplicate.
        std::set<CollectInfo*> ownedBefore;
        for (auto& e : book().collectBasicList)
            if (e->isPurchased) ownedBefore.insert(e.get());
        std::size_t before = planted.size();
        collectOne();
        CollectInfo* got = nullptr;
        for (auto& e : book().collectBasicList)
            if (e->isPurchased && !ownedBefore.count(e.get())) got = e.get();
        if (!got) {
            EXPECT_EQ(planted.size(), before) << "a duplicate plants nothing";
            continue;
        }
        ASSERT_EQ(planted.size(), before + 1);
        // A new plant is appended, so the last child is the one that has just been planted.
        auto* info = planted.back()->getComponent<GardenInfo>();
        ASSERT_NE(info, nullptr);
        const char* letter = got->collectType == CollectType::Flower ? "F"
                             : got->collectType == CollectType::Leaf ? "L"
                                                                     : "C";
        EXPECT_EQ(info->Number, got->Number) << got->SaveName;
        EXPECT_EQ(info->StrType, letter) << got->SaveName;
        kinds.insert(got->collectType);
    }
    EXPECT_EQ(kinds.size(), 3u);
}

TEST_F(BookScene, BarsShowTheCountersWhenTheWindowOpens) {
    startGame();
    store().setInt("FlowerCurrent_Fernhollow", 3);
    store().setInt("CactusCurrent_Fernhollow", 10);
    store().setInt("RareCurrent_Fernhollow", 1);
    frames(1);
    waitForHome();
    run("press /Canvas/Home/BookButton");
    ASSERT_TRUE(book().CollectionPanel->activeInHierarchy());
    EXPECT_EQ(book().collectSlider[0]->sliderText->text, "3/20");
    EXPECT_EQ(book().collectSlider[1]->sliderText->text, "0/20");
    EXPECT_EQ(book().collectSlider[2]->sliderText->text, "10/10");
    EXPECT_FLOAT_EQ(book().collectSlider[2]->slider->value(), 1.f);
    EXPECT_EQ(book().collectSlider[3]->sliderText->text, "1/10");
    // The total adds the four counters, with the unset leaf counter read as 0: 3 + 0 + 10 + 1 =
    // 14, out of 20 + 20 + 10 + 10 = 60.
    EXPECT_EQ(book().TotalcollectSlider->sliderText->text, "14/60");
    EXPECT_FLOAT_EQ(book().collectSlider[0]->slider->value(), 0.15f);
}

TEST_F(BookScene, WindowCarriesTheBarsAndGivesThemBack) {
    startHome();
    // Opening and closing move this same object between two parents, so one pointer serves for the
    // whole test.
    GameObject* bars = book().Collectionbar.get();
    ASSERT_EQ(bars->parent(), book().CollectionRoot.get());
    book().CollectionPanel_on();
    EXPECT_EQ(bars->parent(), book().CollectionPanel.get());
    EXPECT_EQ(bars->transform.localPosition, (Vec3{0, 0, 0}));
    EXPECT_TRUE(bars->getComponent<Animator>()->enabled());
    book().CollectionPanel_off();
    EXPECT_FALSE(book().CollectionPanel->activeSelf());
    EXPECT_EQ(bars->parent(), book().CollectionRoot.get());
    EXPECT_FALSE(bars->getComponent<Animator>()->enabled());
}

TEST_F(BookScene, TabsSelectTheirPage) {
    startHome();
    run("press /Canvas/Home/BookButton");
    auto* tabs = scene().findComponent<CollectBtnCtrl>();
    ASSERT_NE(tabs, nullptr);
    GameObject* pages[] = {tabs->scrollview_A.get(), tabs->scrollview_B.get(), tabs->scrollview_C.get(),
                           tabs->scrollview_D.get()};
    const char* tabNames[] = {"A", "B", "C", "D"};
    // The order jumps about and ends on page A, so A has to be brought back from behind the others
    // and cannot pass merely by being the first page.
    for (int i : {2, 1, 3, 0}) {
        run(std::string("press /Canvas/CollectionPanel/Card/Tabs/Tab_") + tabNames[i]);
        // Siblings further down the list are drawn later, so the last child is the page on top.
        GameObject* front = tabs->parentRoot->child(tabs->parentRoot->childCount() - 1);
        EXPECT_EQ(front, pages[i]) << "page " << i << " in front";
        EXPECT_EQ(tabs->ScrollView->content.get(), tabs->ContentList[std::size_t(i)].get());
        for (int t = 0; t < 4; ++t) {
            GameObject* tab = tabs->BtnList[std::size_t(t)].get();
            bool selected = t == i;
            // Each tab holds two looks: child 0 for the selected state and child 1 for the
            // unselected one. Exactly one may be active.
            EXPECT_EQ(tab->child(0)->activeSelf(), selected) << "tab " << t;
            EXPECT_EQ(tab->child(1)->activeSelf(), !selected) << "tab " << t;
            EXPECT_EQ(tab->getComponent<Image>()->color, tabs->ColorList[selected ? 0 : 1]) << "tab " << t;
        }
    }
}

TEST_F(BookScene, TabsSelectPageAOnOpeningOnceTheTutorialIsDone) {
    startHome();
    // Opening the window resets the page once the tutorial counts as done, so this has to be set
    // before the button is pressed.
    gm().setTutoCheck(1);
    auto* tabs = scene().findComponent<CollectBtnCtrl>();
    // put page C in front by hand, as a page left open from before would be
    tabs->scrollview_C->setAsLastSibling();
    run("press /Canvas/Home/BookButton");
    GameObject* front = tabs->parentRoot->child(tabs->parentRoot->childCount() - 1);
    EXPECT_EQ(front, tabs->scrollview_A.get());
}

TEST_F(BookScene, CloseButtonClosesTheWindow) {
    startHome();
    run("press /Canvas/Home/BookButton");
    run("expect active /Canvas/CollectionPanel 1");
    run("press /Canvas/CollectionPanel/Card/CloseButton");
    run("expect active /Canvas/CollectionPanel 0");
}

TEST_F(BookScene, OwnedPlantShowsInTheWindowAfterARestart) {
    startHome();
    collectOne();
    CollectInfo* got = nullptr;
    for (auto& e : book().collectBasicList)
        if (e->isPurchased) got = e.get();
    ASSERT_NE(got, nullptr);
    // Copied as a string because the scene is started again below. The entry is then found anew by
    // its name.
    std::string name = got->SaveName;
    app->restart();
    frames(1);
    waitForHome();
    run("press /Canvas/Home/BookButton");
    CollectInfo* again = entryNamed(name);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isPurchased);
    EXPECT_EQ(again->image->color, again->ColorList[1]);
    EXPECT_EQ(book().TotalcollectSlider->sliderText->text, "1/60");
}

}  // namespace
}  // namespace fh::testing

namespace fh::testing {
namespace {

// The whole home loop through real presses, the real seed stock and a restart.
TEST_F(BookScene, FirstPlantThenRestartThenTheBookShowsIt) {
    pastTutorialAndQuests();
    startHome();
    // The first target is 50, so 49 presses give 49 / 50 = 98.0% and the next press finishes the
    // plant.
    for (int i = 0; i < 49; ++i) run("press PlantsGrowCtrl.MainPot");
    run("expect text PlantsGrowSlider.sliderText \"98.0%\"");
    run("press PlantsGrowCtrl.MainPot");
    ASSERT_EQ(totalCollected(), 1);
    run("wait 2\npress PlantsGrowCtrl.OkButton\nexpect active /Canvas/PopupPlantsPanel 0");

    // Stopping at least two short of the new target keeps a second plant from being finished,
    // which would break the "1/60" at the end.
    int presses = std::min(55, growMax() - 2);  // stay inside the second plant
    for (int i = 0; i < presses; ++i) run("press PlantsGrowCtrl.MainPot");
    int target = growMax();
    std::string shown = text("PlantsGrowSlider.sliderText");
    ASSERT_EQ(growCurrent(), presses);

    app->restart();
    frames(1);
    waitForHome();
    EXPECT_EQ(growMax(), target);
    EXPECT_EQ(text("PlantsGrowSlider.sliderText"), shown);
    run("press /Canvas/Home/BookButton");
    int ownedKinds = 0;
    for (int kind = 0; kind < 3; ++kind) {
        std::string bar = book().collectSlider[std::size_t(kind)]->sliderText->text;
        // The slash is part of the prefix, so "1/20" matches while "10/10" does not.
        if (bar.rfind("1/", 0) == 0) ++ownedKinds;
        else EXPECT_EQ(bar.rfind("0/", 0), 0u) << bar;
    }
    EXPECT_EQ(ownedKinds, 1);
    EXPECT_EQ(book().TotalcollectSlider->sliderText->text, "1/60");
}

}  // namespace
}  // namespace fh::testing
