#pragma once
// The pool of reward boxes: made once from the box template, shown one at a time.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class BoxListCtrl : public Component {
public:
    static constexpr int kPoolSize = 30;

    Ref<GameObject> root;         // parent of the pooled boxes
    Ref<GameObject> boxTemplate;  // a template object
    std::vector<Ref<GameObject>> objectList;

    GameObject* GetPoolObj_A();
    void OnClickCreateBox();

    void fields(Fields& f) override;
    void onFirstActive() override;
};

}  // namespace fh
