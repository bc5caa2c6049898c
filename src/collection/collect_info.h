#pragma once
// One entry of the collection book: a plant picture on a page, owned or not.
#include <string>
#include <vector>

#include "collection/collect_type.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace fh {

class CollectInfo : public Component {
public:
    CollectType collectType = CollectType::Flower;
    bool isPurchased = false;
    std::string SaveName;
    int Number = 0;
    Ref<Image> image;
    std::vector<Color> ColorList;  // 0: not owned, 1: owned

    void fields(Fields& f) override;
    void onFirstActive() override;

    // Reads the owned flag from the store and tints the picture to match.
    void LoadAndTint();
};

}  // namespace fh
