#pragma once
// One plant's draw order by height, and whether it stands on a blocked place.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/renderer.h"

namespace fh {

class GardenPatrolCtrl : public Component {
public:
    Ref<SpriteRenderer> mysprite;
    bool TileNotbool = false;
    int sortingOrderBase = 3000;
    int offset = 1000;

    void fields(Fields& f) override;
    void afterFrame() override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerStay(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;

private:
    bool blocks(Collider2D& other) const;
};

}  // namespace fh
