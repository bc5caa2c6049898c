#pragma once
// The garden's tiles and the list of free ones, which decides where new plants go.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class TileMapCtrl : public Component {
public:
    Ref<GameObject> TileMapRoot;
    std::vector<Ref<GameObject>> TileMapList;
    std::vector<Ref<GameObject>> TileMapPlaceList;

    void fields(Fields& f) override;
    void onFirstActive() override;

    void TileEditOn();
    void TileEditOff();
    void TilePlaceListRemove();
};

}  // namespace fh
