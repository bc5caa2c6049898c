/*
 * Sets the plant's draw order from its height after each frame, while the trigger callbacks keep
 * TileNotbool in step with the blocking colliders it touches. All three callbacks filter through
 * blocks, so the plant's own parts never count.
 */
#include "garden/garden_patrol_ctrl.h"

#include "garden/garden_rules.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(GardenPatrolCtrl)

void GardenPatrolCtrl::fields(Fields& f) {
    f.required("mysprite", mysprite);
    f.field("TileNotbool", TileNotbool);
    f.field("sortingOrderBase", sortingOrderBase);
    f.field("offset", offset);
}

void GardenPatrolCtrl::afterFrame() {
    mysprite->orderInLayer = garden::plantSortingOrder(gameObject().worldPosition().y, sortingOrderBase, offset);
}

bool GardenPatrolCtrl::blocks(Collider2D& other) const {
    GameObject& o = other.gameObject();
    if (o.tag != "barrier" && o.tag != "Cenpos") return false;
    // the plant's own centre marker lies inside its own body
    return &o != &gameObject() && !o.isDescendantOf(&gameObject());
}

void GardenPatrolCtrl::onTriggerEnter(Collider2D& other) {
    if (blocks(other)) TileNotbool = true;
}

void GardenPatrolCtrl::onTriggerStay(Collider2D& other) {
    // With two blockers touched, leaving one clears the flag although the other remains; the next
    // stay call for that one sets it again.
    if (blocks(other)) TileNotbool = true;
}

void GardenPatrolCtrl::onTriggerExit(Collider2D& other) {
    if (blocks(other)) TileNotbool = false;
}

}  // namespace fh
