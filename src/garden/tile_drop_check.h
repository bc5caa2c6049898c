#pragma once
// One tile: counts the plant centre markers standing on it.
#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class TileDropCheck : public Component {
public:
    int colcount = 0;

    void fields(Fields& f) override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
};

}  // namespace fh
