/*
 * Gathers the tiles under TileMapRoot, switches their markers for editing and lists the free ones.
 * TilePlaceListRemove builds that list from each tile's colcount, and NewPlantsInstantiate takes
 * its front.
 */
#include "garden/tile_map_ctrl.h"

#include "garden/tile_drop_check.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(TileMapCtrl)

void TileMapCtrl::fields(Fields& f) {
    f.required("TileMapRoot", TileMapRoot);
    f.field("TileMapList", TileMapList);
    f.field("TileMapPlaceList", TileMapPlaceList);
    f.operation("TileEditOn", this, &TileMapCtrl::TileEditOn);
    f.operation("TileEditOff", this, &TileMapCtrl::TileEditOff);
    f.operation("TilePlaceListRemove", this, &TileMapCtrl::TilePlaceListRemove);
}

void TileMapCtrl::onFirstActive() {
    TileMapList.clear();
    for (auto& tile : TileMapRoot->children()) TileMapList.emplace_back(tile);
    // Until TilePlaceListRemove runs, the empty list sends new plants to the fallback place.
    TileMapPlaceList.clear();
}

void TileMapCtrl::TileEditOn() {
    for (auto& tile : TileMapList) {
        if (!tile) continue;
        // Switching off first makes the activation a real change even for an active tile.
        tile->setActive(false);
        tile->setActive(true);
        if (GameObject* marker = tile->child(0)) marker->setActive(true);
    }
}

void TileMapCtrl::TileEditOff() {
    for (auto& tile : TileMapList)
        if (tile)
            if (GameObject* marker = tile->child(0)) marker->setActive(false);
}

void TileMapCtrl::TilePlaceListRemove() {
    TileMapPlaceList.clear();
    for (auto& tile : TileMapList) {
        if (!tile) continue;
        auto* check = tile->getComponent<TileDropCheck>();
        // Free tiles keep the order of the root's children; a tile without a TileDropCheck is
        // never listed.
        if (check && check->colcount == 0) TileMapPlaceList.push_back(tile);
    }
}

}  // namespace fh
