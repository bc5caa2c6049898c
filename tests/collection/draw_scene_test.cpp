// The draw window in a small scene of its own: a book of two flowers, a leaf, a cactus
// and two rare plants, the data controller, the texts and a garden to plant in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/box_percent_manager.h"
#include "collection/draw_collection_ctrl.h"
#include "collection/plants_collection_ctrl.h"
#include "core/data_controller.h"
#include "collection/collect_info.h"
#include "collection/collect_slider.h"
#include "garden/drag_and_drop.h"
#include "garden/garden_info.h"
#include "garden/tile_map_ctrl.h"
#include "garden/tile_save_position.h"
#include "platform/animation.h"
#include "support/small_scene.h"

namespace fh::testing {
namespace {

// Builds a small scene from JSON text and follows a draw from its price to its result. A press on
// one of the two buttons takes 90 pearls or 10 duplicates, the rare chance picks the group, and
// the outcome shows up in the store, the book, the popups, the labels and the garden. Stored state
// has to be written before the scene starts, and timed effects need waits between presses. Chances
// of 0 and 100 percent make the group certain where a test depends on it. The last tests check the
// chance itself, first by fixed rolls and then by counting.
std::string entry(const std::string& name, int type, int number, const std::string& sprite) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Image", "sprite": ")" + sprite +
           R"("}, {"type": "CollectInfo", "collectType": )" + std::to_string(type) + R"(, "SaveName": ")" + name +
           R"(", "Number": )" + std::to_string(number) + R"(, "image": ".", "ColorList": ["#000000", "#ffffff"]}]})";
}

// Joins raw JSON pieces with six generated book entries. Texts, Book, Drag and GardenRoot stand
// here without components, because addManagers attaches and wires those in code. The paths used
// there and in the helpers must match the object names here.
std::string drawScene() {
    return R"({"objects": [
  {"name": "Managers", "children": [
    {"name": "Data", "components": [{"type": "DataController"}]},
    {"name": "Texts"},
    {"name": "Book"},
    {"name": "Chance", "components": [{"type": "BoxPercentManager"}]},
    {"name": "Draw", "components": [{"type": "DrawCollectionCtrl", "DrawPlantsPanel": "/Canvas/DrawPanel",
       "PopupPlantsAni": "/Canvas/DrawPanel/PopupPlants", "PlantsImage": "/Canvas/DrawPanel/PopupPlants/Picture",
       "PopupRareAni": "/Canvas/DrawPanel/PopupRare", "RareImage": "/Canvas/DrawPanel/PopupRare/Picture",
       "BtnList": ["/Canvas/DrawPanel/PearlDraw", "/Canvas/DrawPanel/DupDraw"],
       "ResultbarList": ["/Canvas/DrawPanel/Result0", "/Canvas/DrawPanel/Result1", "/Canvas/DrawPanel/Result2"],
       "RanPotIcon": "/Canvas/DrawPanel/Pot", "DupText": "/Canvas/DrawPanel/DupText"}]},
    {"name": "Drag"}]},
  {"name": "GardenRoot"},
  {"name": "TileMap", "components": [{"type": "TileMapCtrl", "TileMapRoot": "."}]},
  {"name": "Templates", "active": false, "children": [
    {"name": "Plant", "template": true, "components": [{"type": "SpriteRenderer"},
       {"type": "Animator", "clips": []}, {"type": "GardenInfo", "Mysprite": ".", "anim": "."}]}]},
  {"name": "Canvas", "children": [
    {"name": "Book", "children": [)" +
           entry("Flower_0", 0, 0, "Flower/flower_0") + "," + entry("Flower_1", 0, 1, "Flower/flower_1") + "," +
           entry("Leaf_0", 1, 0, "Leaf/leaf_0") + "," + entry("Cactus_0", 2, 0, "Cactus/cactus_0") + "," +
           entry("Rare_0", 3, 0, "Rare/rare_0") + "," + entry("Rare_1", 3, 1, "Rare/rare_1") + R"(]},
    {"name": "Bars", "children": [
      {"name": "F", "components": [{"type": "Text"}, {"type": "Slider"}, {"type": "CollectSlider", "slider": ".", "sliderText": "."}]},
      {"name": "L", "components": [{"type": "Text"}, {"type": "Slider"}, {"type": "CollectSlider", "slider": ".", "sliderText": "."}]},
      {"name": "C", "components": [{"type": "Text"}, {"type": "Slider"}, {"type": "CollectSlider", "slider": ".", "sliderText": "."}]},
      {"name": "R", "components": [{"type": "Text"}, {"type": "Slider"}, {"type": "CollectSlider", "slider": ".", "sliderText": "."}]},
      {"name": "Total", "components": [{"type": "Text"}, {"type": "Slider"}, {"type": "CollectSlider", "slider": ".", "sliderText": "."}]}]},
    {"name": "DrawPanel", "active": false, "children": [
      {"name": "RareText", "components": [{"type": "Text"}]},
      {"name": "Pot", "components": [{"type": "Image"}, {"type": "Animator", "playOnActivate": "Shake",
         "clips": [{"name": "Shake", "length": 0.4, "loop": true,
                    "tracks": [{"path": ".", "property": "scale", "keys": [[0, 1], [0.2, 1.2], [0.4, 1]]}]}]}]},
      {"name": "PearlDraw", "components": [{"type": "Button", "onClick": [{"call": "DrawCollectionCtrl.OnClickRareResult_Draw", "target": "/Managers/Draw"}]}]},
      {"name": "DupDraw", "components": [{"type": "Button", "onClick": [{"call": "DrawCollectionCtrl.OnClickRareResult_Dup", "target": "/Managers/Draw"}]}]},
      {"name": "DupText", "components": [{"type": "Text"}]},
      {"name": "PopupPlants", "active": false, "children": [{"name": "Picture", "components": [{"type": "Image"}]}]},
      {"name": "PopupRare", "active": false, "children": [{"name": "Picture", "components": [{"type": "Image"}]}]},
      {"name": "Result0", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "Result1", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "Result2", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]},
    )" + std::string(kWarningbarJson) + R"(]}
]})";
}

// These names repeat the entries in the scene text and the lists filled in addManagers. A plant
// added to one place has to be added to the others, and the expected totals of 6 and 2 change with
// it.
const char* const kBasic[] = {"Flower_0", "Flower_1", "Leaf_0", "Cactus_0"};
const char* const kRare[] = {"Rare_0", "Rare_1"};

// A test first calls own() for plants the player already has, then start(), then press(), and
// waits where an effect comes late. A loop over cases calls fresh() first, so that no case
// inherits the stored state of the one before.
class DrawScene : public SmallScene {
protected:
    // Sets the stored state, then starts the scene on it and opens the window.
    void start(int pearls = 0, int dups = 0, float rarePercent = 0.5f, int languageCode = 200) {
        // Written before load, so the scene comes up with these values already in the store.
        store->setInt("PearlCount_Fernhollow", pearls);
        store->setInt("DupCurrent_Fernhollow", dups);
        store->setFloat("RarePercentFernhollow", rarePercent);
        // The language code is captured by value and handed on, since the texts are created while
        // the scene loads.
        load(drawScene(), [this, languageCode] { addManagers(languageCode); });
        draw().DrawPlantsPanel_on();
    }
    // Of the texts, the book and the garden only what the draw reaches.
    void addManagers(int languageCode) {
        // Just the text references the draw window uses are filled: the rare chance line and the
        // three result labels, in index order.
        addTexts("/Managers/Texts", languageCode, [this](Language_Ctrl& texts) {
            texts.DrawPanelText_0 = ref<Text>("/Canvas/DrawPanel/RareText");
            for (int i = 0; i < 3; ++i)
                texts.DrawText.push_back(ref<Text>("/Canvas/DrawPanel/Result" + std::to_string(i) + "/Text"));
        });
        auto& book = addComponent<PlantsCollectionCtrl>("/Managers/Book");
        // Turns entry names into references by path, keeping the given order.
        auto entries = [this](std::initializer_list<const char*> names) {
            std::vector<Ref<CollectInfo>> out;
            for (const char* name : names) out.push_back(ref<CollectInfo>(std::string("/Canvas/Book/") + name));
            return out;
        };
        book.collectInfo_Flower = entries({"Flower_0", "Flower_1"});
        book.collectInfo_Leaf = entries({"Leaf_0"});
        book.collectInfo_Cactus = entries({"Cactus_0"});
        book.collectInfo_Rare = entries({"Rare_0", "Rare_1"});
        // The order is the index by kind: 0 flower, 1 leaf, 2 cactus, 3 rare.
        for (const char* bar : {"F", "L", "C", "R"})
            book.collectSlider.push_back(ref<CollectSlider>(std::string("/Canvas/Bars/") + bar));
        book.TotalcollectSlider = ref<CollectSlider>("/Canvas/Bars/Total");
        auto& garden = addComponent<TileSavePosition>("/GardenRoot");
        garden.plantTemplate = object("/Templates/Plant");
        garden.tileMapCtrl = ref<TileMapCtrl>("/TileMap");
        // Links the drag component to the garden, the place where a drawn plant has to end up.
        addComponent<DragAndDrop>("/Managers/Drag").tileSavePosition = Ref<TileSavePosition>(&garden);
    }
    // Sets the flag alone and leaves the counters at 0, so later checks on a counter see just what
    // the draw added. Call it before start().
    void own(const char* name) { store->setInt(std::string(name) + "Fernhollow_isPurchased", 1); }

    DrawCollectionCtrl& draw() { return *DrawCollectionCtrl::instance.get(); }
    int pearls() { return store->getInt("PearlCount_Fernhollow"); }
    int dups() { return store->getInt("DupCurrent_Fernhollow"); }
    int counter(const std::string& kind) { return store->getInt(kind + "Current_Fernhollow"); }
    // A stored 1 is the one value that means owned; a missing key does not.
    bool owned(const std::string& name) { return store->getInt(name + "Fernhollow_isPurchased") == 1; }
    void press(const std::string& button) { component<Button>("/Canvas/DrawPanel/" + button).click(); }
    // True when both buttons are dead. One button still usable is enough to make it false, so a
    // lock on just the pressed button would not pass.
    bool locked() {
        return !component<Button>("/Canvas/DrawPanel/PearlDraw").interactable &&
               !component<Button>("/Canvas/DrawPanel/DupDraw").interactable;
    }
    // Which result labels are up, by index.
    std::string labels() {
        // Gives the indexes in rising order, such as "2" for the rare label alone, and an empty
        // string when none is up. One comparison thus also shows that no other label is active.
        std::string up;
        for (int i = 0; i < 3; ++i)
            if (find("/Canvas/DrawPanel/Result" + std::to_string(i))->activeSelf()) up += std::to_string(i);
        return up;
    }
    std::vector<GardenInfo*> gardenPlants() {
        std::vector<GardenInfo*> out;
        for (auto& child : find("/GardenRoot")->children())
            if (auto* info = child->getComponent<GardenInfo>()) out.push_back(info);
        return out;
    }
    std::string picture(const std::string& popup) {
        return component<Image>("/Canvas/DrawPanel/" + popup + "/Picture").sprite.name;
    }
};

TEST_F(DrawScene, PearlDrawNeedsNinetyPearls) {
    struct Case {
        int pearls;
        bool draws;
        int left;
    };
    // The price is 90: 89 is refused and stays 89, 90 leaves 0, and 200 leaves 110.
    for (const Case c : {Case{89, false, 89}, Case{90, true, 0}, Case{200, true, 110}}) {
        SCOPED_TRACE(c.pearls);
        fresh();
        start(c.pearls);
        press("PearlDraw");
        EXPECT_EQ(pearls(), c.left);
        EXPECT_EQ(locked(), c.draws);
        // The rare chance stays at its default of 0.5 here, so either popup may open and the test
        // accepts both.
        EXPECT_EQ(shown("/Canvas/DrawPanel/PopupPlants") || shown("/Canvas/DrawPanel/PopupRare"), c.draws);
        // A refused draw raises warning 5 and nothing else; a paid one raises no warning.
        EXPECT_EQ(warnings(), c.draws ? "" : "5");
        if (!c.draws) {
            EXPECT_EQ(text("/Canvas/Warningbar/Msg5"), "Not enough bead.");
        }
    }
}

TEST_F(DrawScene, DuplicateDrawNeedsTenDuplicates) {
    struct Case {
        int dups;
        bool ownAllBasic;
        bool draws;
        int left;
    };
    // The price is 10 duplicates, and the result may give one back. With all basic plants owned,
    // 10 - 10 + 1 = 1; with a new plant it stays at 0.
    const Case cases[] = {
        {9, false, false, 9},
        {10, false, true, 0},  // a new plant
        {10, true, true, 1},   // the draw itself yields a duplicate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dups << (c.ownAllBasic ? " all owned" : ""));
        fresh();
        if (c.ownAllBasic)
            for (const char* name : kBasic) own(name);
        // No pearls and a rare chance of 0: the draw can be paid with duplicates alone and has to
        // yield a basic plant, which makes the outcome of each case certain.
        start(0, c.dups, 0.f);
        press("DupDraw");
        EXPECT_EQ(dups(), c.left);
        EXPECT_EQ(locked(), c.draws);
        EXPECT_EQ(warnings(), c.draws ? "" : "1");
        EXPECT_EQ(text("/Canvas/DrawPanel/DupText"), "Dup\n" + std::to_string(c.left) + "/10");
        if (!c.draws) {
            EXPECT_EQ(text("/Canvas/Warningbar/Msg1"), "Not enough of duplicate collect");
        }
    }
}

TEST_F(DrawScene, NewBasicPlantIsOwnedCountedAndPlanted) {
    start(90, 0, 0.f);
    press("PearlDraw");
    std::string got;
    for (const char* name : kBasic)
        if (owned(name)) got = name;
    ASSERT_FALSE(got.empty()) << "one basic plant is now owned";
    // The part before the underscore names the counter: "Flower_1" gives "Flower".
    std::string kind = got.substr(0, got.find('_'));
    EXPECT_EQ(counter(kind), 1);
    EXPECT_EQ(counter("Rare"), 0);
    EXPECT_EQ(component<CollectInfo>("/Canvas/Book/" + got).isPurchased, true);
    EXPECT_EQ(component<Image>("/Canvas/Book/" + got).color, (Color{1, 1, 1, 1})) << "the owned tint";
    // One plant out of the 4 basic and 2 rare entries in this small book.
    EXPECT_EQ(text("/Canvas/Bars/Total"), "1/6");
    EXPECT_EQ(picture("PopupPlants"), component<Image>("/Canvas/Book/" + got).sprite.name);
    EXPECT_TRUE(shown("/Canvas/DrawPanel/PopupPlants"));
    EXPECT_FALSE(shown("/Canvas/DrawPanel/PopupRare"));

    auto plants = gardenPlants();
    ASSERT_EQ(plants.size(), 1u);
    // The garden marks a plant by the first letter of its kind: F, L or C.
    EXPECT_EQ(plants[0]->StrType, got.substr(0, 1));
    EXPECT_EQ(plants[0]->Number, component<CollectInfo>("/Canvas/Book/" + got).Number);
    // The plant's place reaches the store a little after the planting, so the list is read after a
    // short wait.
    wait(0.3);
    // The kind letter follows a dot in the saved list, so the search is for ".F", ".L" or ".C".
    EXPECT_NE(store->getString("TileListFernhollow").find("." + got.substr(0, 1)), std::string::npos)
        << "the new plant's place is saved";
}

TEST_F(DrawScene, NewRarePlantShowsTheRarePopupAndPlantsKindR) {
    // A chance of 100 makes the result rare for certain; which of the two it is stays random.
    start(90, 0, 100.f);
    press("PearlDraw");
    std::string got;
    for (const char* name : kRare)
        if (owned(name)) got = name;
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(counter("Rare"), 1);
    EXPECT_EQ(counter("Flower") + counter("Leaf") + counter("Cactus"), 0);
    std::string sprite = component<Image>("/Canvas/Book/" + got).sprite.name;
    // Both popups receive the picture although just the rare one is shown, so a check on the
    // picture alone would not tell which popup opened.
    EXPECT_EQ(picture("PopupPlants"), sprite);
    EXPECT_EQ(picture("PopupRare"), sprite);
    EXPECT_TRUE(shown("/Canvas/DrawPanel/PopupRare"));
    EXPECT_FALSE(shown("/Canvas/DrawPanel/PopupPlants"));
    auto plants = gardenPlants();
    ASSERT_EQ(plants.size(), 1u);
    EXPECT_EQ(plants[0]->StrType, "R");
    EXPECT_EQ(plants[0]->Number, component<CollectInfo>("/Canvas/Book/" + got).Number);
    EXPECT_EQ(text("/Canvas/Bars/R"), "1/2");
}

// A rare result gives a rare the player lacks while one is left: with one of the two
// owned, every rare draw brings the other (owned entries drawn alike would make half of
// them duplicates).
TEST_F(DrawScene, ARareResultGivesARareNotYetOwned) {
    // If owned rares were drawn alike, each trial would pass half the time, and all 16 would pass
    // about once in 65536 runs.
    for (int trial = 0; trial < 16; ++trial) {
        SCOPED_TRACE(trial);
        fresh();
        // The owned rare alternates: even trials own Rare_0 and expect Rare_1, odd trials the
        // reverse. A draw that favours one fixed entry therefore fails.
        const char* had = kRare[trial % 2];
        const char* lacking = kRare[1 - trial % 2];
        own(had);
        start(90, 0, 100.f);
        press("PearlDraw");
        EXPECT_TRUE(owned(lacking));
        EXPECT_EQ(dups(), 0);
        EXPECT_TRUE(shown("/Canvas/DrawPanel/PopupRare"));
        EXPECT_EQ(picture("PopupRare"), component<Image>(std::string("/Canvas/Book/") + lacking).sprite.name);
    }
}

TEST_F(DrawScene, WhenEveryPlantOfTheResultIsOwnedEachDrawAddsADuplicate) {
    struct Case {
        float percent;
        bool ownRare;  // else every basic plant is owned
    };
    // Each case owns the whole group its chance leads to and leaves the other group free. A
    // duplicate is expected all the same, so the draw must not switch to the other group to find a
    // new plant.
    for (const Case c : {Case{100.f, true}, Case{0.f, false}}) {
        SCOPED_TRACE(c.percent);
        fresh();
        for (const char* name : kRare)
            if (c.ownRare) own(name);
        for (const char* name : kBasic)
            if (!c.ownRare) own(name);
        // Exactly three draws at 90 pearls each, which is why the purse must be empty after the
        // loop.
        start(270, 0, c.percent);
        for (int draw = 1; draw <= 3; ++draw) {
            press("PearlDraw");
            EXPECT_EQ(dups(), draw);
            EXPECT_TRUE(shown("/Canvas/DrawPanel/PopupPlants")) << "a duplicate shows the plain popup";
            EXPECT_FALSE(shown("/Canvas/DrawPanel/PopupRare"));
            // Waits out the lock on the buttons, without which the next press would do nothing.
            // The label for a duplicate, index 1, is up by then as well.
            wait(1.5);
            EXPECT_EQ(labels(), "1");
        }
        EXPECT_EQ(pearls(), 0);
        // The owned plants were set by flag alone, so the counters began at 0, and duplicates must
        // leave them there.
        EXPECT_EQ(counter("Flower") + counter("Leaf") + counter("Cactus") + counter("Rare"), 0);
        EXPECT_TRUE(gardenPlants().empty());
        EXPECT_EQ(text("/Canvas/DrawPanel/DupText"), "Dup\n3/10");
    }
}

TEST_F(DrawScene, ButtonsLockForOneAndAHalfSecondsAndTheLabelFollowsAfterOne) {
    // Enough for two draws, so the second press below can be stopped by the lock alone and not by
    // a lack of pearls.
    start(180, 0, 100.f);
    press("PearlDraw");
    EXPECT_TRUE(locked());
    EXPECT_EQ(labels(), "");
    press("PearlDraw");
    EXPECT_EQ(pearls(), 90) << "a locked button starts no second draw";
    // The waits add up from the first press: no label at 0.95 s, label up at 1.05 s, still locked
    // at 1.45 s, free again at 1.55 s. Each limit is thus checked from both sides with 0.05 s to
    // spare.
    wait(0.95);
    EXPECT_EQ(labels(), "");
    wait(0.1);
    EXPECT_EQ(labels(), "2") << "the new rare plant's label";
    wait(0.4);
    EXPECT_TRUE(locked());
    wait(0.1);
    EXPECT_FALSE(locked());
    press("PearlDraw");
    EXPECT_EQ(pearls(), 0);
    EXPECT_EQ(labels(), "") << "a new draw hides the last label";
}

TEST_F(DrawScene, ThePotPlaysFromTheFirstDrawUntilTheWindowCloses) {
    start(90);
    auto& pot = component<Animator>("/Canvas/DrawPanel/Pot");
    // The pot's clip is set to play on activation, yet the window is already open here and the
    // animator has to be off until a draw is made.
    EXPECT_FALSE(pot.enabled());
    press("PearlDraw");
    EXPECT_TRUE(pot.enabled());
    EXPECT_TRUE(pot.isPlaying());
    // 0.1 s into the clip lies between the key of 1 at 0 s and the key of 1.2 at 0.2 s, so a
    // running animation must have moved the scale away from 1.
    wait(0.1);
    EXPECT_NE(find("/Canvas/DrawPanel/Pot")->transform.localScale.x, 1.f);
    draw().DrawPlantsPanel_off();
    EXPECT_FALSE(pot.enabled());
    // Stopping in mid-swing would leave the pot enlarged, so closing also has to put the scale
    // back to 1.
    EXPECT_EQ(find("/Canvas/DrawPanel/Pot")->transform.localScale.x, 1.f);
    EXPECT_FALSE(shown("/Canvas/DrawPanel"));
    // Checked on the popups themselves, since the closed panel hides them anyway. One left active
    // would be seen again at the next opening.
    EXPECT_FALSE(find("/Canvas/DrawPanel/PopupPlants")->activeSelf());
    EXPECT_FALSE(find("/Canvas/DrawPanel/PopupRare")->activeSelf());
}

TEST_F(DrawScene, RareChanceAndCounterInBothLanguages) {
    struct Case {
        int code;
        float percent;
        const char* chance;
        const char* counter;
        const char* labels[3];
    };
    // Code 23 gives the Korean texts and 200 the English ones. The chance is printed with no more
    // decimals than it needs: 100 without a point, 0.05 with both digits.
    const Case cases[] = {
        {200, 0.5f, "Rare Percent(0.5%)", "Dup\n3/10", {"New", "Dup", "Rare"}},
        {23, 0.5f, "희귀확률(0.5%)", "중복수집\n3/10", {"신규", "중복", "희귀"}},
        {200, 2.5f, "Rare Percent(2.5%)", "Dup\n3/10", {"New", "Dup", "Rare"}},
        {200, 100.f, "Rare Percent(100%)", "Dup\n3/10", {"New", "Dup", "Rare"}},
        {23, 0.05f, "희귀확률(0.05%)", "중복수집\n3/10", {"신규", "중복", "희귀"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        fresh();
        // Three stored duplicates and no draw: the texts must be right as soon as the window
        // opens.
        start(0, 3, c.percent, c.code);
        EXPECT_EQ(text("/Canvas/DrawPanel/RareText"), c.chance);
        EXPECT_EQ(text("/Canvas/DrawPanel/DupText"), c.counter);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(text("/Canvas/DrawPanel/Result" + std::to_string(i) + "/Text"), c.labels[i]);
    }
}

// ---- the chance test ------------------------------------------------------------------

TEST(BoxPercentManager, ThresholdOfTheRoll) {
    struct Case {
        float percent;
        int roll;
        bool hits;
    };
    // The highest roll that hits is the percentage times 100000, so 0.5 hits up to 50000 and
    // misses at 50001. The largest roll tested, 10000000, matches 100 percent. Chances at or below
    // 0 miss even the lowest roll, and those above 100 act like 100.
    const Case cases[] = {
        {0.f, 1, false},         {-3.f, 1, false},         // never
        {0.5f, 1, true},         {0.5f, 50000, true},       {0.5f, 50001, false}, {0.5f, 10000000, false},
        {100.f, 10000000, true}, {150.f, 10000000, true},   // always
        {1.f, 100000, true},     {1.f, 100001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percent << "% roll " << c.roll);
        EXPECT_EQ(BoxPercentManager::hits(c.percent, c.roll), c.hits);
    }
}

// The rolls need no draw window, book or garden, so this fixture adds nothing to the small scene
// and loads just the chance component.
class ChanceRolls : public SmallScene {};

TEST_F(ChanceRolls, RollsComeOutAtTheirPercent) {
    load(R"({"objects": [{"name": "Chance", "components": [{"type": "BoxPercentManager"}]}]})");
    BoxPercentManager& chance = *BoxPercentManager::instance.get();
    // Returns how many of the given number of tries hit, each with a roll of its own.
    auto count = [&](float percent, int tries) {
        int hits = 0;
        for (int i = 0; i < tries; ++i) hits += chance.GetThisChanceResult_Percentage(percent) ? 1 : 0;
        return hits;
    };
    // The two ends are exact and get no tolerance: a single hit at 0 or a single miss at 100 is an
    // error.
    EXPECT_EQ(count(0.f, 20000), 0);
    EXPECT_EQ(count(100.f, 20000), 20000);
    // 0.5 % of 400 000 is 2 000; four and a half standard deviations either side
    int rare = count(0.5f, 400000);
    EXPECT_GT(rare, 1800);
    EXPECT_LT(rare, 2200);
}

}  // namespace
}  // namespace fh::testing
