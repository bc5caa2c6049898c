#pragma once
// The four page tabs of the collection window.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace fh {

class CollectBtnCtrl : public Component {
public:
    Ref<GameObject> scrollview_A;
    Ref<GameObject> scrollview_B;
    Ref<GameObject> scrollview_C;
    Ref<GameObject> scrollview_D;
    Ref<ScrollArea> ScrollView;
    std::vector<Ref<GameObject>> ContentList;
    std::vector<Ref<GameObject>> BtnList;  // child 0: selected look, child 1: the other
    Ref<GameObject> fakeRoot;
    Ref<GameObject> parentRoot;
    std::vector<Color> ColorList;  // 0: selected tab, 1: the others

    void fields(Fields& f) override;
    void onFirstActive() override;

    void Tap_A_Btn();
    void Tap_B_Btn();
    void Tap_C_Btn();
    void Tap_D_Btn();
    void selectPage(int index);

private:
    GameObject* page(int index) const;
    void tintTab(GameObject& tab, std::size_t colour, bool selected);
};

}  // namespace fh
