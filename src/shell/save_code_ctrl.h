#pragma once
// The option panel's save code: "Copy save code" puts the whole saved game on the
// clipboard; "Paste save code" reads one back, checked whole first, after a backup of
// the saved game, as one batch, and loads the scene anew on it. A bad code changes
// nothing and says why.
#include "platform/fields.h"
#include "platform/object.h"

namespace fh {

class SaveCodeCtrl : public Component {
public:
    void CopySaveCode();
    void PasteSaveCode();

    void fields(Fields& f) override;
};

}  // namespace fh
