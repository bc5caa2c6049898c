/*
 * On first activation the plant starts its randomly delayed idle animation and gets its picture
 * from Number and StrType through the static FindSpriteResources.
 */
#include "garden/garden_info.h"

#include "garden/drag_and_drop.h"
#include "garden/garden_patrol_ctrl.h"
#include "garden/tile_save_position.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(GardenInfo)

void GardenInfo::fields(Fields& f) {
    f.field("StrType", StrType);
    f.field("Number", Number);
    f.required("Mysprite", Mysprite);
    f.required("anim", anim);
    f.field("gardenPatrol", gardenPatrol);
}

void GardenInfo::onFirstActive() {
    startTask(idleStart());
    DragAndDrop::Instance();
    // Number and StrType are read once here, so code that changes them later must call
    // FindSpriteResources again, as TileObjectLoad does.
    TileSavePosition::FindSpriteResources(Number, StrType, &gameObject());
}

// The plants of a garden start their idle animations out of step.
Task GardenInfo::idleStart() {
    anim->setEnabled(false);
    co_await waitSeconds(random().range(0.1f, 3.0f));
    anim->setEnabled(true);
}

}  // namespace fh
