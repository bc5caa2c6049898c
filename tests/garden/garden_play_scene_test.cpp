// A player's garden session: three plants from the book, a drag onto the pond, a drag
// to a free place, a restart.
#include "garden_fixture.h"

#include "collection/plants_collection_ctrl.h"

namespace fh::testing {
namespace {

TEST_F(GardenScene, ThreePlantsADragOntoThePondADragToAFreePlaceAndARestart) {
    options.language = "en";
    startGarden();
    // the book collects until three new plants are in
    PlantsCollectionCtrl* book = PlantsCollectionCtrl::instance.get();
    ASSERT_NE(book, nullptr);
    for (int tries = 0; plants().size() < 3 && tries < 20; ++tries) {
        book->GrowCollectResult();
        wait(0.3);
    }
    ASSERT_EQ(plants().size(), 3u);
    run("wait 1.7\npress PlantsGrowCtrl.OkButton");  // the new-plant popup
    showGarden();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(plants()[std::size_t(i)]->worldPosition(), tileMap().TileMapRoot->child(i)->worldPosition())
            << "plant " << i << " stands on free tile " << i;

    const Vec3 grip{0, 0.5f, 0};
    GameObject* first = plants()[0];
    Vec3 firstHome = first->worldPosition();
    dragPlant(firstHome + grip, Vec3{105, -18, 0} + grip);  // the pond's shore
    run("wait 0.2\n"
        "expect active /Canvas/Warningbar/Msg6 1\n"
        "expect text /Canvas/Warningbar/Msg6 \"This is an impossible location.\"");
    EXPECT_EQ(first->worldPosition(), firstHome);

    GameObject* second = plants()[1];
    Vec3 freePlace{113, -22, 0};
    dragPlant(second->worldPosition() + grip, freePlace + grip);
    run("wait 0.2");
    // a look around before leaving
    run("down 540 1200\nmove 700 1000\nwheel -1.5\nup");
    Vec3 camera = gardenCam().gameObject().transform.localPosition;
    float size = gardenCam().orthographicSize;
    std::vector<Vec3> places;
    for (GameObject* p : plants()) places.push_back(p->worldPosition());

    run("restart");
    frames(2);
    ASSERT_EQ(plants().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(plants()[i]->worldPosition(), places[i]) << i;
    EXPECT_EQ(plants()[1]->worldPosition(), freePlace);
    EXPECT_NEAR(gardenCam().gameObject().transform.localPosition.x, camera.x, 0.005);
    EXPECT_NEAR(gardenCam().gameObject().transform.localPosition.y, camera.y, 0.005);
    EXPECT_NEAR(gardenCam().orthographicSize, size, 0.005);
}

}  // namespace
}  // namespace fh::testing
