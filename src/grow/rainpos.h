#pragma once
// One rain drop: it falls by its own body and vanishes on touching the pot.
#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class Rainpos : public Component {
public:
    void onTriggerEnter(Collider2D& other) override;
};

}  // namespace fh
