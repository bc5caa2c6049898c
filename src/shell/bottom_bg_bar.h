#pragma once
// The bottom tab bar: home, garden, collection book, draw, shop.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace fh {

class BottomBGbar : public Component {
public:
    static constexpr int kGardenTab = 1;

    std::vector<Ref<GameObject>> IconList_on;
    std::vector<Ref<GameObject>> IconList_off;
    Ref<GameObject> GNewmark;  // the garden tab's new-plant badge

    static inline Ref<BottomBGbar> instance;

    void BottomButtonIcon(int num);

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;
};

}  // namespace fh
