#pragma once
// Shows an object only while another one shows: the gold chip's "+" while the gold
// offer it opens is there to take, so the badge never opens an offer that rests.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace fh {

class ShownWith : public Component {
public:
    Ref<GameObject> source;  // followed by its own active flag
    Ref<GameObject> shows;

    void fields(Fields& f) override;
    void onFrame() override;
};

}  // namespace fh
