#pragma once
// The real game scene with its garden, headless, on a fresh data folder; helpers to
// reach the garden's controllers and to point at world places through the input path.
#include <string>
#include <vector>

#include "garden/cam_zoom_in_out.h"
#include "garden/drag_and_drop.h"
#include "garden/garden_cam_ctrl.h"
#include "garden/garden_info.h"
#include "garden/garden_patrol_ctrl.h"
#include "garden/pan_zoom.h"
#include "garden/tile_drop_check.h"
#include "garden/tile_map_ctrl.h"
#include "garden/tile_save_position.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "support/scene_fixture.h"

namespace fh::testing {

class GardenScene : public SceneFixture {
protected:
    // Starts the game and runs past the drag controller's first rebuild of the free
    // tiles (0.5 s after its first frame), the loading panel that covers the start and
    // the daily panel.
    void startGarden() {
        startGame();
        wait(2.6);
        closeDailyPanel();
    }
    void showGarden() {
        views().OnClickBtn_Garden();
        frames(1);
    }

    PrefsStore& store() { return app->store(); }
    TileSavePosition& keeper() { return *DragAndDrop::Instance()->tileSavePosition.get(); }
    DragAndDrop& drag() { return *DragAndDrop::Instance(); }
    TileMapCtrl& tileMap() { return *DragAndDrop::Instance()->tileMapCtrl.get(); }
    GardenCamCtrl& views() { return *GardenCamCtrl::instance.get(); }
    PanZoom& panZoom() { return *DragAndDrop::Instance()->panZoom.get(); }
    Camera& gardenCam() { return *views().Cam_garden.get(); }

    std::vector<GameObject*> plants() {
        std::vector<GameObject*> found;
        for (auto& c : keeper().gameObject().children())
            if (!c->isDestroyed()) found.push_back(c.get());
        return found;
    }
    GardenInfo& info(GameObject* plant) { return *plant->getComponent<GardenInfo>(); }
    std::string layout() { return store().getString("TileListFernhollow"); }
    int layoutCount() { return store().getInt("ObjChildCountFernhollow", 0); }

    void plant(int num, const std::string& kind) { keeper().NewPlantsInstantiate(num, kind); }
    // `count` plants of the three kinds in turn, over the first eight plant numbers.
    void plantMixed(int count) {
        const char* kinds[] = {"F", "L", "C"};
        for (int i = 0; i < count; ++i) plant(i % 8, kinds[i % 3]);
    }
    void wait(double seconds) { run("wait " + std::to_string(seconds)); }

    // Reference coordinates (the scenario runner's) of a world point seen through the
    // main camera.
    Vec2 refOf(Vec3 world) {
        Camera* cam = Camera::main();
        EXPECT_NE(cam, nullptr);
        Vec2 px = cam ? cam->worldToScreen(world) : Vec2{};
        return app->engine().screen().screenToReference(px);
    }
    std::string at(Vec3 world) {
        Vec2 r = refOf(world);
        return std::to_string(r.x) + " " + std::to_string(r.y);
    }
    // A drag through the real input path: press on `from`, move to `to`, release.
    void dragPlant(Vec3 from, Vec3 to) {
        std::string target = at(to);
        run("down " + at(from) + "\nmove " + target + "\nmove " + target + "\nup");
    }

    GameObject* tileAt(int x, int y) {
        for (auto& t : tileMap().TileMapList)
            if (t && t->worldPosition().x == float(x) && t->worldPosition().y == float(y)) return t.get();
        return nullptr;
    }
    bool isFree(GameObject* tile) {
        for (auto& t : tileMap().TileMapPlaceList)
            if (t.get() == tile) return true;
        return false;
    }
};

}  // namespace fh::testing
