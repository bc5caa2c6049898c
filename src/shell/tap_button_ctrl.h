#pragma once
// A two-tab switcher: the selected tab's scroll view is drawn in front.
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace fh {

class TapButtonCtrl : public Component {
public:
    Ref<GameObject> scrollview_A, scrollview_B;
    Ref<Image> Tap_A, Tap_B;
    Ref<GameObject> fakeRoot, parentRoot;
    std::vector<Color> ColorList;  // 0: selected tab, 1: normal tab

    static inline Ref<TapButtonCtrl> instance;

    void Tap_A_Btn();
    void Tap_B_Btn();

    void fields(Fields& f) override;
    void onCreate() override;
    void onFirstActive() override;

private:
    void resetTabs();
    void select(const Ref<Image>& tab, const Ref<GameObject>& view);
};

}  // namespace fh
