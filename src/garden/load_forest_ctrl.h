#pragma once
// Shows one of twelve pictures, drawn anew each time it is enabled.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class LoadForest_Ctrl : public Component {
public:
    std::vector<Ref<GameObject>> TFList;

    void fields(Fields& f) override;
    void onActivate() override;
};

}  // namespace fh
