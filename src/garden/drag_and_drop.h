#pragma once
// The garden's drag controller: picks a plant under the pointer, moves it in whole
// units, and on release checks the place, moves it back if blocked and saves.
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/task.h"

namespace fh {

class PanZoom;
class TileMapCtrl;
class TileSavePosition;

class DragAndDrop : public Component {
public:
    static inline Ref<DragAndDrop> instance;
    // The controller: the known one, else the scene's, else a new "DragAndDrop" object.
    static DragAndDrop* Instance();

    bool _mouseState = false;
    Ref<GameObject> target;
    Ref<GameObject> oldtarget;
    Vec3 screenSpace;
    Vec3 offset;
    Vec3 CurrentVec;
    Vec3 StartMouseDownPos;
    Ref<PanZoom> panZoom;
    int pointerId = 0;
    bool ButtonCheckbool = false;
    Ref<TileMapCtrl> tileMapCtrl;
    Ref<TileSavePosition> tileSavePosition;

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
    void onFrame() override;

    void TileNotEdit();
    void MouseUpCheck();

    // The plant under a screen point, seen through the main camera; none when nothing
    // on the "Floor" layer or above lies under it.
    static GameObject* pickPlant(Vec2 screen);

private:
    Task dropTask();
    void showImpossibleLocation();
    bool mapHeld() const;
};

}  // namespace fh
