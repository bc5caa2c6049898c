/*
 * Runs a plant drag as press, move and release, all driven by onFrame. A press fills target
 * through pickPlant and stores the grab offset and the starting place; while _mouseState is set,
 * the plant follows the pointer; a release starts dropTask, which undoes a blocked drop, counts
 * the quest action and saves. ButtonCheckbool turns presses and releases away while dropTask
 * works, and target stays set until its end, so one plant is handled at a time.
 */
#include "garden/drag_and_drop.h"

#include "garden/garden_cam_ctrl.h"
#include "garden/garden_patrol_ctrl.h"
#include "garden/garden_rules.h"
#include "garden/pan_zoom.h"
#include "garden/tile_map_ctrl.h"
#include "garden/tile_save_position.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui.h"
#include "shell/language_ctrl.h"
#include "quests/main_quest_ctrl.h"

namespace fh {

FH_COMPONENT(DragAndDrop)

namespace {

// Layers that point casts see unless told otherwise: all but "IgnoreRaycast".
std::uint32_t defaultCastMask() {
    int ignore = layerIndex("IgnoreRaycast");
    // The range check keeps the shift within 32 bits. Layer 2 would give 0xfffffffb; an index out
    // of range leaves every layer visible.
    return ignore < 0 || ignore > 31 ? 0xffffffffu : ~(1u << ignore);
}

// Every layer from the named one upward.
std::uint32_t layersFrom(const std::string& name) {
    int first = layerIndex(name);
    if (first < 0 || first > 31) return 0;
    // A first layer of 8 gives 0xffffff00; an index out of range gives an empty mask above.
    return 0xffffffffu << first;
}

}  // namespace

DragAndDrop* DragAndDrop::Instance() {
    if (instance) return instance.get();
    if (!Engine::exists() || !engine().hasScene()) return nullptr;
    Scene& scene = currentScene();
    if (auto* found = scene.findComponent<DragAndDrop>()) {
        instance = Ref<DragAndDrop>(found);
        return found;
    }
    GameObject* obj = scene.createObject("DragAndDrop");
    // onCreate records the new component in instance. Nothing here fills its references to the map
    // and save controllers, so code that uses them checks for null first.
    return obj->addComponent<DragAndDrop>();
}

void DragAndDrop::fields(Fields& f) {
    f.field("_mouseState", _mouseState);
    f.field("target", target);
    f.field("oldtarget", oldtarget);
    f.field("screenSpace", screenSpace);
    f.field("offset", offset);
    f.field("CurrentVec", CurrentVec);
    f.field("StartMouseDownPos", StartMouseDownPos);
    f.required("panZoom", panZoom);
    f.field("pointerId", pointerId);
    f.field("ButtonCheckbool", ButtonCheckbool);
    f.required("tileMapCtrl", tileMapCtrl);
    f.required("tileSavePosition", tileSavePosition);
    f.operation("TileNotEdit", this, &DragAndDrop::TileNotEdit);
    f.operation("MouseUpCheck", this, &DragAndDrop::MouseUpCheck);
}

void DragAndDrop::onCreate() {
    instance = Ref<DragAndDrop>(this);
}

void DragAndDrop::onFirstActive() {
    pointerId = 0;
    delay(0.5f, [this] {
        if (tileMapCtrl) tileMapCtrl->TilePlaceListRemove();
    });
}

bool DragAndDrop::mapHeld() const { return panZoom && panZoom->target; }

GameObject* DragAndDrop::pickPlant(Vec2 screen) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Vec2 w = cam->screenToWorld(screen).xy();
    Physics& physics = engine().physics();
    Collider2D* castA = physics.pointCast(w, defaultCastMask());
    Collider2D* castB = physics.pointCast(w, layersFrom("Floor"));
    // Both casts must hit, but only the first one names the plant, and its object must carry the
    // tag "Target".
    if (!castB || !castA || castA->gameObject().tag != "Target") return nullptr;
    return &castA->gameObject();
}

void DragAndDrop::onFrame() {
    Input& in = input();
    Camera* cam = Camera::main();

    if (in.pointerDown()) {
        if (ButtonCheckbool) return;
        // In the Home view, UI under the pointer does not block a pick.
        bool uiFree = !pointerOverUi() || GardenCamCtrl::currentView() == ScreenType::Home;
        if (uiFree && !target && !mapHeld() && cam) {
            oldtarget.reset();
            target = Ref<GameObject>(pickPlant(in.pointerPosition()));
            if (target) {
                _mouseState = true;
                Vec3 plant = target->worldPosition();
                Vec2 onScreen = cam->worldToScreen(plant);
                screenSpace = {onScreen.x, onScreen.y, plant.z};
                Vec3 pointer = cam->screenToWorld(in.pointerPosition());
                pointer.z = screenSpace.z;
                // Keeping the gap between plant and pointer prevents a jump when the drag starts:
                // a plant at x 3 grabbed at 3.4 gives -0.4, so a pointer at 5.3 asks for 4.9
                // before wholeUnitPlace is applied.
                offset = plant - pointer;
                StartMouseDownPos = plant;
            }
        }
    }

    if (in.pointerUp()) {
        if (ButtonCheckbool) return;
        if (!mapHeld() && target) {
            // Cleared before the move step below, so the plant no longer follows the pointer from
            // the release frame on; oldtarget is what TileNotEdit moves back.
            _mouseState = false;
            oldtarget = target;
            startTask(dropTask());
        }
    }

    if (_mouseState && target && cam) {
        Vec3 pointer = cam->screenToWorld(in.pointerPosition());
        pointer.z = screenSpace.z;
        CurrentVec = garden::wholeUnitPlace(pointer + offset);
        target->setWorldPosition(CurrentVec);
    }
}

void DragAndDrop::MouseUpCheck() { startTask(dropTask()); }

Task DragAndDrop::dropTask() {
    ButtonCheckbool = true;
    co_await waitSeconds(0.05);
    bool undone = false;
    if (target)
        if (auto* patrol = target->getComponent<GardenPatrolCtrl>(); patrol && patrol->TileNotbool) {
            // Must run while target is still set, since TileNotEdit shows the warning only then.
            TileNotEdit();
            undone = true;
        }
    // a plant put down where it may stand
    if (target && !undone) countQuestAction(QuestAction::DragPlant);
    co_await waitSeconds(0.1);
    if (tileSavePosition) {
        // Comes after the undo step, so a plant that was moved back is in its old place before the
        // list is checked and saved.
        tileSavePosition->CheckTileList();
        tileSavePosition->TileListSave();
    }
    if (tileMapCtrl) tileMapCtrl->TilePlaceListRemove();
    ButtonCheckbool = false;
    // Released last, because a press in onFrame picks nothing while target is set.
    target.reset();
}

void DragAndDrop::TileNotEdit() {
    if (oldtarget) oldtarget->setWorldPosition(StartMouseDownPos);
    if (target) showImpossibleLocation();
}

// Warning 6: "This is an impossible location."
void DragAndDrop::showImpossibleLocation() {
    if (Language_Ctrl* texts = Language_Ctrl::instance.get()) texts->ShowWarning(6);
}

}  // namespace fh
