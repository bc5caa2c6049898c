#include "garden/tile_drop_check.h"

#include "garden/drag_and_drop.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(TileDropCheck)

void TileDropCheck::fields(Fields& f) { f.field("colcount", colcount); }

void TileDropCheck::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().tag != "Cenpos") return;
    colcount += 1;
    // a second marker on this tile while nothing is held: a new plant landed on an
    // occupied tile
    if (colcount >= 2) {
        DragAndDrop* drag = DragAndDrop::Instance();
        if (drag && !drag->target) drag->TileNotEdit();
    }
}

void TileDropCheck::onTriggerExit(Collider2D& other) {
    if (other.gameObject().tag != "Cenpos") return;
    if (colcount > 0) colcount -= 1;
}

}  // namespace fh
