// Smaller garden parts over the real scene: the plant's idle start, the picture
// chooser, the tile markers, the sorting layer helper, the drag controller's accessor.
#include "garden_fixture.h"

#include <set>

#include "garden/load_forest_ctrl.h"
#include "garden/sorting_layer_in_mesh_renderer.h"
#include "platform/animation.h"
#include "platform/renderer.h"

namespace fh::testing {
namespace {

// The engine steps sixty frames a second, so 190 frames cover a little over 3 s. Each animator
// must start somewhere between frame 6 (0.1 s) and frame 181 (3 s and one frame).
TEST_F(GardenScene, PlantsStartTheirIdleAnimationsOutOfStep) {
    startGarden();
    for (int i = 0; i < 6; ++i) plant(i, "F");
    frames(1);
    std::vector<Animator*> anims;
    for (GameObject* p : plants()) {
        anims.push_back(info(p).anim.get());
        EXPECT_FALSE(anims.back()->enabled()) << "held back at first";
    }
    // The value -1 means not started yet, and only the first enabled frame is recorded. An
    // animator that never starts keeps -1 and fails the lower bound below.
    std::vector<int> startFrame(anims.size(), -1);
    for (int frame = 1; frame <= 190; ++frame) {
        frames(1);
        for (std::size_t i = 0; i < anims.size(); ++i)
            if (anims[i]->enabled() && startFrame[i] < 0) startFrame[i] = frame;
    }
    for (int f : startFrame) {
        EXPECT_GE(f, 6) << "not before 0.1 s";
        EXPECT_LE(f, 181) << "running within 3 s";
    }
    // Six plants made together must give at least two different start frames; the exact spread is
    // left to chance.
    EXPECT_GT(std::set<int>(startFrame.begin(), startFrame.end()).size(), 1u) << "not all at once";
}

TEST_F(GardenScene, PictureChooserShowsOneOfTwelveEachTimeItIsShown) {
    startGarden();
    auto* chooser = scene().findComponent<LoadForest_Ctrl>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_GE(chooser->TFList.size(), 12u);
    std::set<int> seen;
    for (int round = 0; round < 40; ++round) {
        // Switching the object off and on again is what makes it choose anew. Exactly one picture
        // may be active afterwards, so the earlier choice has to be hidden.
        chooser->gameObject().setActive(false);
        chooser->gameObject().setActive(true);
        int shown = 0, which = -1;
        for (std::size_t i = 0; i < chooser->TFList.size(); ++i)
            if (chooser->TFList[i]->activeSelf()) {
                ++shown;
                which = int(i);
            }
        ASSERT_EQ(shown, 1);
        seen.insert(which);
    }
    // The choice varies, so the test does not ask for all twelve pictures in 40 rounds, only for
    // more than six different ones.
    EXPECT_GT(seen.size(), 6u);
}

TEST_F(GardenScene, TileMarkersShowOnlyWhileEditing) {
    startGarden();
    // The marker is the first child of its tile. Editing toggles that child, while the tile itself
    // stays active.
    auto markerShown = [&](int i) { return tileMap().TileMapList[std::size_t(i)]->child(0)->activeSelf(); };
    int tiles = int(tileMap().TileMapList.size());
    for (int i = 0; i < tiles; ++i) EXPECT_FALSE(markerShown(i));
    tileMap().TileEditOn();
    for (int i = 0; i < tiles; ++i) EXPECT_TRUE(markerShown(i));
    for (auto& t : tileMap().TileMapList) EXPECT_TRUE(t->activeSelf());
    tileMap().TileEditOff();
    for (int i = 0; i < tiles; ++i) EXPECT_FALSE(markerShown(i));
}

TEST_F(GardenScene, SortingLayerHelperPutsItsRendererInTheNamedLayer) {
    startGarden();
    GameObject* o = scene().createObject("TestSign");
    auto* sprite = o->addComponent<SpriteRenderer>();
    auto* helper = o->addComponent<SortingLayerInMeshRenderer>();
    // The layer and order are set after the component is added but before the first frame, and one
    // frame is enough for them to reach the renderer.
    helper->sortingLayerName = "Front";
    helper->sortingOrder = 7;
    frames(1);
    EXPECT_EQ(sprite->sortingLayer, "Front");
    EXPECT_EQ(sprite->orderInLayer, 7);
}

TEST_F(GardenScene, DragControllerIsMadeWhenTheSceneHasNone) {
    startGarden();
    // A scene with a single plain object replaces the garden, so no drag controller exists. The
    // first Instance() call creates one, the second returns the same, and the scene ends up with
    // exactly one, holding no target.
    app->engine().loadSceneText("Bare", R"({"objects": [{"name": "Nothing"}]})");
    DragAndDrop* made = DragAndDrop::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "DragAndDrop");
    EXPECT_EQ(DragAndDrop::Instance(), made);
    EXPECT_EQ(scene().findComponents<DragAndDrop>().size(), 1u);
    EXPECT_FALSE(made->target);
}

}  // namespace
}  // namespace fh::testing
