/*
 * Each activation hides all pictures in TFList and then shows the one at a drawn index.
 */
#include "garden/load_forest_ctrl.h"

#include "platform/engine.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(LoadForest_Ctrl)

void LoadForest_Ctrl::fields(Fields& f) { f.required("TFList", TFList); }

void LoadForest_Ctrl::onActivate() {
    // twelve choices, however long the list
    int drawn = random().range(0, 12);
    for (auto& picture : TFList) picture->setActive(false);
    // A list of ten shows no picture when 10 or 11 is drawn.
    if (drawn < int(TFList.size())) TFList[std::size_t(drawn)]->setActive(true);
}

}  // namespace fh
