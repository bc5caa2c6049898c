// The garden's contents over the real scene: planting, saving, restoring.
#include "garden_fixture.h"

#include <algorithm>
#include <functional>

#include "collection/plants_collection_ctrl.h"
#include "garden/garden_layout.h"
#include "grow/plants_grow_ctrl.h"
#include "platform/prefs_sqlite.h"
#include "shell/bottom_bg_bar.h"
#include "support/watched_prefs.h"

namespace fh::testing {
namespace {

// A fresh store has no layout key at all, not an empty one, so the first start must cope with its
// absence. The save is delayed: nothing is written 0.15 s after planting, and the entry is there
// 0.1 s later.
TEST_F(GardenScene, FirstStartHasNoPlantsAndTheFirstPlantGoesToTheFirstFreeTile) {
    startGarden();
    EXPECT_TRUE(plants().empty());
    EXPECT_FALSE(store().hasKey("TileListFernhollow"));
    ASSERT_FALSE(tileMap().TileMapPlaceList.empty());
    // The position is copied before planting, because the used tile leaves the front of the free
    // list shortly afterwards and front() then means another tile.
    Vec3 firstTile = tileMap().TileMapPlaceList.front()->worldPosition();
    EXPECT_EQ(tileMap().TileMapPlaceList.front().get(), tileMap().TileMapRoot->child(0));

    plant(3, "F");
    ASSERT_EQ(plants().size(), 1u);
    EXPECT_EQ(plants()[0]->worldPosition(), firstTile);
    wait(0.15);
    EXPECT_EQ(layout(), "") << "saved before its delay";
    wait(0.1);
    EXPECT_EQ(layout(), garden::layoutEntryText(firstTile.x, firstTile.y, 3, "F"));
    EXPECT_EQ(layoutCount(), 1);
    // the tile just used is no longer free
    frames(3);
    // Once the list is rebuilt the tile at child 0 is gone from it and child 1 has moved up to the
    // front, so the free list follows the child order of the tile root.
    EXPECT_FALSE(isFree(tileMap().TileMapRoot->child(0)));
    EXPECT_EQ(tileMap().TileMapPlaceList.front().get(), tileMap().TileMapRoot->child(1));
}

// This starts with startGame() and two frames, not startGarden(), so that planting happens while
// the free-tile list is still empty. The fallback place is an ordinary place for saving: its entry
// is written like that of a plant on a tile.
TEST_F(GardenScene, NewPlantWithNoFreeTileGoesToTheFallbackPlace) {
    startGame();
    frames(2);  // the free-tile list is built only 0.5 s after start: empty until then
    ASSERT_TRUE(tileMap().TileMapPlaceList.empty());
    plant(1, "L");
    EXPECT_EQ(plants().back()->worldPosition(), (Vec3{112, -27, 0}));
    wait(0.3);
    EXPECT_EQ(layout(), "112.-27.1.L");
}

// Plants go to the fallback place only once the garden is fuller than the book can make
// it: every plant of the book finds a tile of its own.
TEST_F(GardenScene, EveryPlantOfTheBookHasATile) {
    startGarden();
    PlantsCollectionCtrl* book = PlantsCollectionCtrl::instance.get();
    ASSERT_NE(book, nullptr);
    std::size_t bookPlants = book->collectBasicList.size() + book->collectRareList.size();
    ASSERT_GT(bookPlants, 0u);
    // At least one tile per basic and rare plant is needed. Adding plants to the book without
    // adding tiles to the scene breaks this, and late plants would then pile up on the single
    // fallback place.
    EXPECT_GE(tileMap().TileMapList.size(), bookPlants);
    EXPECT_EQ(tileMap().TileMapPlaceList.size(), tileMap().TileMapList.size()) << "all free at the start";
}

TEST_F(GardenScene, EveryTileTakenSendsTheNextPlantToTheFallbackPlace) {
    startGarden();
    int tiles = int(tileMap().TileMapList.size());
    ASSERT_GT(tiles, 0);
    for (int i = 0; i < tiles; ++i) {
        // Numbers cycle through 0 to 19, as only the place matters here. The wait after each plant
        // is essential: the free list must drop the used tile first, or the next plant would take
        // the same one and some tiles would stay free.
        plant(i % 20, "F");
        wait(0.3);
    }
    frames(3);
    EXPECT_TRUE(tileMap().TileMapPlaceList.empty());
    plant(5, "C");
    EXPECT_EQ(plants().back()->worldPosition(), (Vec3{112, -27, 0}));
}

// The garden is filled with one plant per tile, so each tile is tried by a real plant whose own
// patrol component reports whether it stands on blocked ground. The size check before the loop
// keeps it from passing on a half-filled garden.
TEST_F(GardenScene, NoTileLiesOnABlockedPlace) {
    startGarden();
    int tiles = int(tileMap().TileMapList.size());
    for (int i = 0; i < tiles; ++i) {
        plant(i % 20, "L");
        wait(0.25);
    }
    frames(3);
    ASSERT_EQ(int(plants().size()), tiles);
    for (GameObject* p : plants()) {
        EXPECT_FALSE(p->getComponent<GardenPatrolCtrl>()->TileNotbool)
            << "a plant on the tile at " << p->worldPosition().x << "," << p->worldPosition().y << " is blocked";
    }
}

// A plant 0.1 s after another still sees the old free list and gets the same tile. That is
// accepted behaviour; the rule kept here is that the shared place loses neither plant, and that
// the entries are saved in planting order.
TEST_F(GardenScene, TwoPlantsWithinTheDelayShareTheFirstFreeTileAndBothAreSaved) {
    startGarden();
    Vec3 firstTile = tileMap().TileMapPlaceList.front()->worldPosition();
    plant(2, "F");
    wait(0.1);
    plant(7, "L");
    ASSERT_EQ(plants().size(), 2u);
    EXPECT_EQ(plants()[0]->worldPosition(), firstTile);
    EXPECT_EQ(plants()[1]->worldPosition(), firstTile);
    wait(0.3);
    auto saved = garden::readLayout(layout(), layoutCount());
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], (garden::LayoutEntry{int(firstTile.x), int(firstTile.y), 2, "F"}));
    EXPECT_EQ(saved[1], (garden::LayoutEntry{int(firstTile.x), int(firstTile.y), 7, "L"}));
}

// The three plants are made without a pause, so they share one tile until the test moves them to
// places of their own. The wait lets the delayed save pass first, so that the later explicit save
// is the one that records the new places.
TEST_F(GardenScene, LayoutSurvivesARestartWithPlacesNumbersKindsAndOrder) {
    startGarden();
    plant(3, "F");
    plant(12, "L");
    plant(1, "R");
    wait(0.3);
    // stand them apart, with a z that must not come back
    plants()[0]->setWorldPosition({112, -27, 4});
    plants()[1]->setWorldPosition({104, -31, 0});
    plants()[2]->setWorldPosition({-3, 8, -2});
    // CheckTileList comes before TileListSave, so that the save works from the plants as they
    // stand now. The entry holds only x, y, number and kind: the plant at (112, -27, 4) becomes
    // 112.-27.3.F and its z of 4 is dropped.
    keeper().CheckTileList();
    keeper().TileListSave();
    EXPECT_EQ(layout(), "112.-27.3.F,104.-31.12.L,-3.8.1.R");
    EXPECT_EQ(layoutCount(), 3);

    run("restart");
    frames(2);
    // The list is fetched again after the restart, and its order is compared index by index with
    // the order before it. All places come back with z 0.
    auto restored = plants();
    ASSERT_EQ(restored.size(), 3u);
    const Vec3 places[] = {{112, -27, 0}, {104, -31, 0}, {-3, 8, 0}};
    const std::pair<int, const char*> names[] = {{3, "F"}, {12, "L"}, {1, "R"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(restored[std::size_t(i)]->worldPosition(), places[i]) << i;
        EXPECT_EQ(info(restored[std::size_t(i)]).Number, names[i].first) << i;
        EXPECT_EQ(info(restored[std::size_t(i)]).StrType, names[i].second) << i;
    }
    // each picture follows its restored kind and number
    EXPECT_EQ(info(restored[0]).Mysprite->sprite.name, "Flower/flower_3");
    EXPECT_EQ(info(restored[1]).Mysprite->sprite.name, "Leaf/leaf_12");
    EXPECT_EQ(info(restored[2]).Mysprite->sprite.name, "Rare/rare_1");
}

TEST_F(GardenScene, DamagedLayoutKeepsTheGoodEntries) {
    struct Case {
        const char* name;
        const char* text;
        int count;
        std::vector<std::pair<Vec3, int>> kept;  // place, number
    };
    // A damaged entry costs only itself. In the last case three entries are counted, the one with
    // 10x is skipped, and the plants numbered 3 and 5 return at their own places.
    const Case cases[] = {
        {"count larger than the entries", "112.-27.3.F,104.-31.4.L", 5, {{{112, -27, 0}, 3}, {{104, -31, 0}, 4}}},
        {"an entry with three fields", "112.-27.3,104.-31.4.L", 2, {{{104, -31, 0}, 4}}},
        {"a field that is not a number", "112.-27.3.F,10x.-31.4.L,100.-20.5.C", 3,
         {{{112, -27, 0}, 3}, {{100, -20, 0}, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        options.dataDir = fresh.str();
        startGame();
        // The first start only opens a store in this round's own directory. The damaged text and
        // count are written into it, and the restart then makes the garden load them.
        store().setString("TileListFernhollow", c.text);
        store().setInt("ObjChildCountFernhollow", c.count);
        app->restart();
        runner = std::make_unique<ScenarioRunner>(*app, out, err);
        frames(2);
        auto restored = plants();
        ASSERT_EQ(restored.size(), c.kept.size());
        for (std::size_t i = 0; i < restored.size(); ++i) {
            EXPECT_EQ(restored[i]->worldPosition(), c.kept[i].first);
            EXPECT_EQ(info(restored[i]).Number, c.kept[i].second);
        }
        // the next save writes the good entries only, and the game goes on planting
        plant(9, "F");
        wait(0.3);
        auto saved = garden::readLayout(layout(), layoutCount());
        // The repaired layout holds the kept plants plus the new one: with two kept entries and a
        // stored count of 5, the next save writes three entries and a count of 3.
        EXPECT_EQ(saved.size(), c.kept.size() + 1);
        EXPECT_EQ(layoutCount(), int(c.kept.size() + 1));
        // The runner was built on the app, so it goes first. Both are released before the round's
        // temporary directory goes out of scope.
        runner.reset();
        app.reset();
    }
}

// The text key is absent here, so the count alone decides how many plants are made. A text key
// that exists but holds the wrong type is treated differently: it makes no plants, whatever the
// count says.
TEST_F(GardenScene, CountWithoutTextMakesPlantsButPlacesNone) {
    startGame();
    store().setInt("ObjChildCountFernhollow", 2);
    app->restart();
    frames(2);
    EXPECT_EQ(plants().size(), 2u);
}

// The cap applies only to plants made from a bare count at start. A stored count of most + 50
// yields exactly most plants, yet planting one more is allowed and raises the saved count to most
// + 1.
TEST_F(GardenScene, DamagedCountWithoutTextMakesNoMoreThanAGardenCanHold) {
    startGame();
    const int most = TileSavePosition::kMostPlantsWithoutLayout;
    store().setInt("ObjChildCountFernhollow", most + 50);
    app->restart();
    frames(2);
    EXPECT_EQ(int(plants().size()), most);
    // the game goes on: the next plant is planted and saved with the others
    plant(3, "L");
    wait(0.3);
    EXPECT_EQ(layoutCount(), most + 1);
}

TEST_F(GardenScene, APlantMadeJustBeforeTheAppLeavesIsSaved) {
    startGarden();
    plant(4, "C");
    // One frame is far shorter than the save delay, so the entry can only have come from the
    // pause. Without that save, a plant made just before leaving would be lost.
    frames(1);
    run("pause");
    EXPECT_EQ(layoutCount(), 1);
    EXPECT_NE(layout().find(".4.C"), std::string::npos);
}

TEST_F(GardenScene, RarePlantShowsItsRarePicture) {
    startGarden();
    plant(6, "R");
    frames(1);
    EXPECT_EQ(info(plants().back()).Mysprite->sprite.name, "Rare/rare_6");
}

// A plant collected from the pot is planted by the book on the first free tile and saved.
TEST_F(GardenScene, APlantCollectedFromThePotIsPlantedAndSaved) {
    startGarden();
    Vec3 firstTile = tileMap().TileMapPlaceList.front()->worldPosition();
    // With 49 of 50 taps stored, the single tap below completes the plant and runs the whole
    // collection: book entry, garden plant and, after the delay, the saved layout.
    store().setInt("GrowCurrent_Fernhollow", 49);
    store().setInt("GrowMax_Fernhollow", 50);
    PlantsGrowCtrl::instance->OnClickBtn_Tap(1);
    ASSERT_EQ(plants().size(), 1u);
    EXPECT_EQ(plants()[0]->worldPosition(), firstTile);
    CollectInfo* got = nullptr;
    // Only the basic list is searched, so the test also demands that this first plant is a basic
    // one. The kind in the expected text comes from the garden plant, the number from the book.
    for (auto& e : PlantsCollectionCtrl::instance->collectBasicList)
        if (e->isPurchased) got = e.get();
    ASSERT_NE(got, nullptr);
    wait(0.25);
    EXPECT_EQ(layout(), garden::layoutEntryText(firstTile.x, firstTile.y, got->Number, info(plants()[0]).StrType));
    EXPECT_EQ(info(plants()[0]).Number, got->Number);
}

// Wherever a kill falls in a collection, the next start finds the plant wholly
// collected (counted, owned, in the garden, the pot emptied) or not collected at all.
TEST_F(GardenScene, AKillAnywhereInACollectionLeavesBookGardenAndPotAgreeing) {
    // Each round allows one more commit before the kill, starting with none, so each point between
    // two commits gets its turn. The loop has no fixed end: it stops after the first round in
    // which the collection finished without being killed.
    for (int kill = 0;; ++kill) {
        SCOPED_TRACE("killed after " + std::to_string(kill) + " commits");
        dir.clear();
        startGarden();
        store().setInt("GrowCurrent_Fernhollow", 49);
        store().setInt("GrowMax_Fernhollow", 50);
        // The pot is filled through the plain store before the watcher is put in place, so those
        // writes do not use up the allowed commits. From here on the game writes through the
        // watcher, which records the keys of each commit.
        WatchedPrefs watched(store());
        watched.killAfter = kill;
        app->engine().services().prefs = &watched;
        PlantsGrowCtrl::instance->OnClickBtn_Tap(1);
        wait(0.3);  // past the delayed save
        const bool last = !watched.killed();
        // the layout text and its count never reach the file apart
        for (const auto& keys : watched.commits) {
            // Text and count must be in the same commit or both absent from it. Split over two
            // commits, a kill between them would leave a count that does not match the entries.
            const bool text = std::count(keys.begin(), keys.end(), "TileListFernhollow") != 0;
            const bool count = std::count(keys.begin(), keys.end(), "ObjChildCountFernhollow") != 0;
            EXPECT_EQ(text, count);
        }
        app->restart();
        runner = std::make_unique<ScenarioRunner>(*app, out, err);
        frames(2);
        PlantsCollectionCtrl& book = *PlantsCollectionCtrl::instance;
        int owned = 0;
        for (const auto* list : {&book.collectBasicList, &book.collectRareList})
            for (const auto& entry : *list) owned += entry->isPurchased ? 1 : 0;
        // The purchased entries of both book lists are the reference. The book's total, the plants
        // standing in the garden and the saved count must all equal it, whether it is 0 or more.
        EXPECT_EQ(book.totalCollected(), owned);
        EXPECT_EQ(int(plants().size()), owned);
        EXPECT_EQ(layoutCount(), owned);
        // a pot is emptied exactly when its plant is collected (auto-grow may have
        // grown another since)
        const int grown = store().getInt("GrowCurrent_Fernhollow");
        if (owned == 0) EXPECT_EQ(grown, 49);
        else EXPECT_LT(grown, store().getInt("GrowMax_Fernhollow", 50));
        runner.reset();
        app.reset();
        if (last) {
            // The round without a kill must really have collected something; otherwise the
            // comparisons above would hold trivially, with zero on all sides.
            EXPECT_GE(owned, 1);
            break;
        }
    }
}

// A plant count that cannot be read keeps the entries of its layout text, and the next
// save writes them back with the new plant.
TEST_F(GardenScene, ADamagedPlantCountKeepsTheGarden) {
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> damage;
    };
    // The missing case does nothing, since only the layout text has been written by then. A count
    // of zero or less is damage too when the text has entries: readLayout returns nothing for such
    // counts, so the garden cannot simply pass the stored value on.
    const Case cases[] = {
        {"missing", [](PrefsStore&) {}},
        {"a text", [](PrefsStore& s) { s.setString("ObjChildCountFernhollow", "3"); }},
        {"an empty text", [](PrefsStore& s) { s.setString("ObjChildCountFernhollow", ""); }},
        {"a float", [](PrefsStore& s) { s.setFloat("ObjChildCountFernhollow", 3.0f); }},
        {"negative", [](PrefsStore& s) { s.setInt("ObjChildCountFernhollow", -2); }},
        {"zero", [](PrefsStore& s) { s.setInt("ObjChildCountFernhollow", 0); }},
    };
    const char* text = "112.-27.3.F,104.-31.12.L,-3.8.1.R";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.clear();
        {
            // The values are written straight to the preferences file before the game exists. The
            // inner block closes this store before startGarden opens the same file.
            SqlitePrefs damaged(dir.str() + "/prefs.sqlite");
            damaged.setString("TileListFernhollow", text);
            c.damage(damaged);
        }
        startGarden();
        auto restored = plants();
        ASSERT_EQ(restored.size(), 3u);
        EXPECT_EQ(restored[1]->worldPosition(), (Vec3{104, -31, 0}));
        EXPECT_EQ(info(restored[1]).Number, 12);
        EXPECT_EQ(info(restored[2]).StrType, "R");
        plant(5, "C");
        wait(0.3);
        // The three old entries must lead the new text unchanged, with the new plant after them.
        // The count is whole again at 4.
        EXPECT_EQ(layout().substr(0, std::string(text).size()), text);
        EXPECT_EQ(layoutCount(), 4);
        runner.reset();
        app.reset();
    }
}

// A layout text that cannot be read makes no plants: the next save does not write
// plants that were never collected over it.
TEST_F(GardenScene, AnUnreadableLayoutTextIsNotReplacedByPlantsWithoutPlaces) {
    {
        SqlitePrefs damaged(dir.str() + "/prefs.sqlite");
        // An integer under the text key makes the layout unreadable although the key exists. The
        // count of 3 must then be ignored: plants made from it would have no places, and the next
        // save would store them as entries like 0.0.0.F.
        damaged.setInt("TileListFernhollow", 7);
        damaged.setInt("ObjChildCountFernhollow", 3);
    }
    startGarden();
    EXPECT_TRUE(plants().empty());
    plant(5, "C");
    wait(0.3);
    EXPECT_EQ(layoutCount(), 1);
    EXPECT_EQ(layout().find("0.0.0.F"), std::string::npos) << layout();
}

TEST_F(GardenScene, AllDestoryKeepsOnlyTheFirstPlant) {
    startGarden();
    plant(1, "F");
    plant(2, "F");
    plant(3, "F");
    wait(0.3);
    keeper().AllDestory();
    frames(1);
    EXPECT_EQ(plants().size(), 1u);
    EXPECT_EQ(layoutCount(), 3) << "nothing is saved by the removal itself";
    // The removal leaves the stored count at 3; only this pair of calls brings it down to the one
    // plant left.
    keeper().CheckTileList();
    keeper().TileListSave();
    EXPECT_EQ(layoutCount(), 1);
}

}  // namespace
}  // namespace fh::testing

namespace fh::testing {
namespace {

// The garden tab's badge, by the tab selected when a plant comes in.
TEST_F(GardenScene, NewPlantMarksTheGardenTabUnlessItIsSelected) {
    struct Case {
        int selectedTab;
        bool marked;
    };
    // Index 1 is the garden tab. A plant arriving while it is selected leaves the badge off; any
    // other tab tried here gets it switched on.
    const Case cases[] = {{0, true}, {2, true}, {1, false}};
    startGarden();
    BottomBGbar* bar = views().bottomBGbar.get();
    ASSERT_NE(bar, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selectedTab);
        bar->BottomButtonIcon(c.selectedTab);
        // The badge is cleared after the tab is chosen and before planting, so a mark from the
        // round before cannot pass for a new one.
        bar->GNewmark->setActive(false);
        plant(1, "F");
        EXPECT_EQ(bar->GNewmark->activeSelf(), c.marked);
    }
}

// The tab to return to depends on the view underneath, not on the tab pressed last. Closing panel
// 4 lights icon 0 at first; once the garden is open, closing panel 3 lights icon 1.
TEST_F(GardenScene, ClosingAPanelReselectsTheTabOfTheView) {
    startGarden();
    BottomBGbar* bar = views().bottomBGbar.get();
    ASSERT_NE(bar, nullptr);
    bar->BottomButtonIcon(4);
    views().BottomCloseBtnCheck();
    EXPECT_TRUE(bar->IconList_on[0]->activeSelf());
    EXPECT_FALSE(bar->IconList_on[4]->activeSelf());
    views().OnClickBtn_Garden();
    bar->BottomButtonIcon(3);
    views().BottomCloseBtnCheck();
    EXPECT_TRUE(bar->IconList_on[1]->activeSelf());
    EXPECT_FALSE(bar->IconList_on[3]->activeSelf());
}

}  // namespace
}  // namespace fh::testing
