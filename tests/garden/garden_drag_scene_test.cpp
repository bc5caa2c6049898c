// Dragging plants in the garden view through the real input path.
#include "garden_fixture.h"

#include "garden/garden_layout.h"
#include "grow/plants_grow_ctrl.h"
#include "platform/physics.h"
#include "platform/scene_loader.h"
#include "platform/ui.h"
#include "shell/language_ctrl.h"

namespace fh::testing {
namespace {

// The base of a plant lies at its position; its body reaches above it.
constexpr Vec3 kGrip{0, 0.5f, 0};

class GardenDrag : public GardenScene {
protected:
    // A garden with plants on the first `count` tiles, saved, seen in the garden view.
    void startWithPlants(int count) {
        // Plant i + 1 ends up on tile i. The wait matters: plants made in quick succession are
        // given the same free tile, as a test further down relies on.
        startGarden();
        for (int i = 0; i < count; ++i) {
            plant(i + 1, "F");
            wait(0.25);  // the next plant goes to the next free tile
        }
        frames(2);
        showGarden();
    }
    // Tiles are counted from 0 in the order of the root's children, so tilePlace(6) is the seventh
    // tile. The index must exist, since the child is used unchecked.
    Vec3 tilePlace(int i) { return tileMap().TileMapRoot->child(i)->worldPosition(); }
    // Child 6 is the "impossible location" message. Both the bar and the message must be active,
    // because the message can stay switched on inside a hidden bar. Missing texts count as not
    // shown.
    bool warningShown() {
        Language_Ctrl* texts = Language_Ctrl::instance.get();
        if (!texts || !texts->Warningbar) return false;
        GameObject* message = texts->Warningbar->child(6);
        return texts->Warningbar->activeInHierarchy() && message && message->activeSelf();
    }
    // Only the bar is switched off, which is enough for warningShown() to turn false. Tests call
    // this before the drop, so that a warning seen later comes from that drop.
    void hideWarning() {
        if (Language_Ctrl* texts = Language_Ctrl::instance.get())
            if (texts->Warningbar) texts->Warningbar->setActive(false);
    }
};

TEST_F(GardenDrag, GardenViewMakesTheGardenCameraMain) {
    startWithPlants(0);
    EXPECT_EQ(Camera::main(), &gardenCam());
    EXPECT_TRUE(gardenCam().enabled());
    EXPECT_EQ(views().Canvas_9000->camera.get(), &gardenCam());
    for (auto& b : views().HomeBtnList) EXPECT_FALSE(b->interactable);
    views().OnClickBtn_Home();
    EXPECT_EQ(Camera::main(), views().MainCam.get());
    EXPECT_FALSE(gardenCam().enabled());
    EXPECT_EQ(views().Canvas_9000->camera.get(), views().MainCam.get());
    // Going home must give back both what makes a button usable and what lets a press hit it.
    for (auto& b : views().HomeBtnList) {
        EXPECT_TRUE(b->interactable);
        EXPECT_TRUE(b->gameObject().getComponent<Image>()->raycastTarget);
    }
}

// Where a plant's base is let go on a blocked place: the pond's east shore, and the
// centre of the plant on tile 6.
struct BlockedDrop {
    const char* name;
    Vec3 drop;
};

class GardenBlockedDrop : public GardenDrag, public ::testing::WithParamInterface<BlockedDrop> {};

// The drop runs in steps after the release: the plant first stays where it was let go, by 0.07 s
// it is back with the warning, and by 0.17 s the layout is saved. The checks in between fix that
// order.
TEST_P(GardenBlockedDrop, GoesBackWithTheWarningAndSavesThePickUpPlace) {
    // Seven plants fill tiles 0 to 6, so the drop on tile 6 meets the seventh plant.
    startWithPlants(7);
    ASSERT_EQ(tilePlace(6), (Vec3{110, -19, 0}));
    GameObject* moved = plants()[0];
    Vec3 home = moved->worldPosition();
    hideWarning();
    // This marker text shows whether a save has happened: it must still be there when the plant
    // has gone back.
    store().setString("TileListFernhollow", "not yet saved");

    // The grip offset is added at both ends, so the base of the plant, not the gripped point,
    // lands on the drop place.
    dragPlant(home + kGrip, GetParam().drop + kGrip);
    EXPECT_EQ(moved->worldPosition(), GetParam().drop) << "the plant follows in whole units";
    EXPECT_FALSE(warningShown());
    wait(0.07);
    EXPECT_EQ(moved->worldPosition(), home);
    EXPECT_TRUE(warningShown());
    EXPECT_EQ(layout(), "not yet saved");
    wait(0.1);
    auto saved = garden::readLayout(layout(), layoutCount());
    ASSERT_EQ(saved.size(), 7u);
    // The entry holds the pick-up place, not the blocked one where the plant was let go.
    EXPECT_EQ(saved[0], (garden::LayoutEntry{int(home.x), int(home.y), 1, "F"}));
    EXPECT_FALSE(drag().target);
}

INSTANTIATE_TEST_SUITE_P(Places, GardenBlockedDrop,
                         ::testing::Values(BlockedDrop{"pond", {105, -18, 0}}, BlockedDrop{"plant", {110, -19, 0}}),
                         [](const ::testing::TestParamInfo<BlockedDrop>& p) { return std::string(p.param.name); });

TEST_F(GardenDrag, DropOnAFreePlaceSavesTheRoundedPlace) {
    startWithPlants(2);
    GameObject* moved = plants()[1];
    Vec3 from = moved->worldPosition();
    Vec3 to = tilePlace(7);  // a free tile
    ASSERT_TRUE(isFree(tileAt(int(to.x), int(to.y))));
    hideWarning();
    // let go a little off the unit: the plant still stands on whole units
    dragPlant(from + kGrip, to + kGrip + Vec3{0.3f, -0.2f, 0});
    EXPECT_EQ(moved->worldPosition(), to);
    wait(0.1);
    EXPECT_NE(layout().find(garden::layoutEntryText(from.x, from.y, 2, "F")), std::string::npos)
        << "not yet saved at 0.1 s";
    wait(0.07);
    auto saved = garden::readLayout(layout(), layoutCount());
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1], (garden::LayoutEntry{int(to.x), int(to.y), 2, "F"}));
    EXPECT_FALSE(warningShown());
    // The list of free tiles follows the move: the new tile leaves it and the old one returns.
    EXPECT_FALSE(isFree(tileAt(int(to.x), int(to.y))));
    EXPECT_TRUE(isFree(tileAt(int(from.x), int(from.y))));
}

TEST_F(GardenDrag, PressAndReleaseDuringTheDropAreIgnored) {
    startWithPlants(2);
    GameObject* first = plants()[0];
    GameObject* second = plants()[1];
    Vec3 secondHome = second->worldPosition();
    Vec3 to = tilePlace(7);
    dragPlant(first->worldPosition() + kGrip, to + kGrip);
    // The flag is set from the release until the drop is settled. It must be up here, or the next
    // press would test an ordinary pick-up.
    ASSERT_TRUE(drag().ButtonCheckbool);
    // a press on the other plant and its release, both inside the drop task
    run("down " + at(secondHome + kGrip) + "\nmove " + at(tilePlace(8) + kGrip) + "\nup");
    // The first plant stays the target, so the second press neither replaced it nor moved the
    // other plant.
    EXPECT_EQ(drag().target.get(), first);
    EXPECT_EQ(second->worldPosition(), secondHome);
    wait(0.2);
    EXPECT_FALSE(drag().target);
    EXPECT_FALSE(drag().ButtonCheckbool);
    EXPECT_EQ(second->worldPosition(), secondHome);
    EXPECT_EQ(first->worldPosition(), to);
}

TEST_F(GardenDrag, PressOverUiPicksOnlyInTheHomeView) {
    startWithPlants(1);
    GameObject* p = plants()[0];
    // a button-like image over the plant's grip
    GameObject* cover = scene().createObject("TestCover", scene().find("/Canvas"));
    auto* image = cover->addComponent<Image>();
    image->raycastTarget = true;
    cover->transform.size = {300, 300};
    // Reference points count from the top left with y down, while the canvas child is placed from
    // the centre with y up. For a 1080 by 1920 canvas that gives x - 540 and 960 - y.
    auto place = [&] {
        Vec2 r = refOf(p->worldPosition() + kGrip);
        cover->transform.localPosition = {r.x - 540, 960 - r.y, 0};
    };
    place();
    frames(1);
    run("down " + at(p->worldPosition() + kGrip));
    ASSERT_TRUE(pointerOverUi());
    EXPECT_FALSE(drag().target) << "garden view: a press over the UI picks nothing";
    run("up");
    wait(0.2);

    // home view: the same plant seen through the home camera, with ground under it
    views().OnClickBtn_Home();
    // behind the plant in the hierarchy, as the garden's own ground is
    GameObject* ground = scene().createObject("TestFloor", scene().find("/GardenFloor"));
    ground->layer = layerIndex("Floor");
    ground->setWorldPosition({-4, 2, 0});
    ground->addComponent<BoxCollider2D>()->boxSize = {6, 6};
    p->setWorldPosition({-4, 2, 0});
    // The main camera has changed and the plant has moved, so the cover has to be put over the
    // grip again.
    place();
    frames(2);
    run("down " + at(p->worldPosition() + kGrip));
    ASSERT_TRUE(pointerOverUi());
    EXPECT_EQ(drag().target.get(), p) << "home view: the UI test is skipped";
    run("up");
}

TEST_F(GardenDrag, PressWhereNoFloorLiesPicksNothing) {
    startWithPlants(1);
    GameObject* p = plants()[0];
    p->setWorldPosition({150, -22, 0});  // beyond the map and its ground
    // The camera is moved along so that the plant is on screen and the press really points at it;
    // the map ends at x = 130.
    gardenCam().gameObject().transform.localPosition = {150, -22, -100};
    frames(2);
    run("down " + at(p->worldPosition() + kGrip));
    EXPECT_FALSE(drag().target);
    run("up");
}

TEST_F(GardenDrag, NewPlantOnAnOccupiedTileUndoesTheLatestMoveWithoutWarning) {
    startWithPlants(1);
    GameObject* moved = plants()[0];
    Vec3 pickUp = moved->worldPosition();
    dragPlant(pickUp + kGrip, tilePlace(7) + kGrip);
    wait(0.25);
    ASSERT_EQ(moved->worldPosition(), tilePlace(7));
    hideWarning();
    // two new plants within the delay both land on the first free tile
    plant(5, "L");
    plant(6, "L");
    wait(0.1);
    EXPECT_EQ(moved->worldPosition(), pickUp);
    EXPECT_FALSE(warningShown());
}

TEST_F(GardenDrag, TileCountNeverGoesBelowZero) {
    startWithPlants(1);
    GameObject* freeTile = tileMap().TileMapRoot->child(5);
    auto* check = freeTile->getComponent<TileDropCheck>();
    ASSERT_EQ(check->colcount, 0);
    auto* marker = plants()[0]->findChild("Cenpos")->getComponent<Collider2D>();
    // An exit without a matching enter: the count is already 0 and must not become -1, or the next
    // plant to enter would leave it at 0.
    check->onTriggerExit(*marker);
    EXPECT_EQ(check->colcount, 0);
    // the tile under the plant counts its marker
    EXPECT_EQ(tileMap().TileMapRoot->child(0)->getComponent<TileDropCheck>()->colcount, 1);
}

TEST_F(GardenDrag, LowerPlantsAreDrawnOverHigherOnes) {
    startWithPlants(2);
    plants()[0]->setWorldPosition({110, -20, 0});
    plants()[1]->setWorldPosition({110, -24, 0});
    frames(1);
    int high = info(plants()[0]).Mysprite->orderInLayer;
    int low = info(plants()[1]).Mysprite->orderInLayer;
    EXPECT_EQ(high, 2200);
    // Four units lower adds 40 to the order, ten for each unit.
    EXPECT_EQ(low - high, 40);
}

TEST_F(GardenDrag, LeavingTheAppMidDragSavesThePickUpPlace) {
    startWithPlants(1);
    GameObject* held = plants()[0];
    Vec3 home = held->worldPosition();
    // The stored layout is emptied first, so the text found afterwards must have been written by
    // the pause.
    store().setString("TileListFernhollow", "");
    run("down " + at(home + kGrip) + "\nmove " + at(Vec3{105, -18, 0} + kGrip));
    ASSERT_EQ(held->worldPosition(), (Vec3{105, -18, 0}));
    // The plant is still held over the pond, with no release and so no drop check. The pause has
    // to save the pick-up place by itself.
    run("pause");
    EXPECT_EQ(layout(), garden::layoutEntryText(home.x, home.y, 1, "F"));
}

TEST_F(GardenDrag, PotIgnoresTapsWhileAPlantIsHeld) {
    startWithPlants(1);
    PlantsGrowCtrl& pot = *PlantsGrowCtrl::instance.get();
    store().setInt("GrowCurrent_Fernhollow", 5);
    run("down " + at(plants()[0]->worldPosition() + kGrip));
    ASSERT_EQ(drag().target.get(), plants()[0]);
    pot.OnClickBtn_Tap(1);
    EXPECT_EQ(store().getInt("GrowCurrent_Fernhollow"), 5);
    run("up");
    // The release alone does not free the pot: the plant remains the drag target until the drop is
    // settled, and taps go uncounted until then.
    pot.OnClickBtn_Tap(1);
    EXPECT_EQ(store().getInt("GrowCurrent_Fernhollow"), 5) << "still held while the drop is checked";
    wait(0.2);
    pot.OnClickBtn_Tap(1);
    EXPECT_EQ(store().getInt("GrowCurrent_Fernhollow"), 6);
}

}  // namespace
}  // namespace fh::testing
