#pragma once
// Puts the renderer on its object into a named sorting layer and order.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class SortingLayerInMeshRenderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void fields(Fields& f) override;
    void onFirstActive() override;
};

}  // namespace fh
