#pragma once
// The upgrade panel of the home screen: the upgrades and the items bought with gold.
#include <vector>

#include "grow/item_button.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace fh {

class UpgradePanelCtrl : public Component {
public:
    Ref<GameObject> UpgradePanel;
    std::vector<Ref<ItemButton>> itemButtons;
    Ref<GameObject> RecoveryHint;  // the upgrade button's glow after an energy stop: seen once opened

    // Shows the panel and sets up its item list from the store.
    void UpgradePanel_Open();
    void UpgradePanel_Close();

    void fields(Fields& f) override;
};

}  // namespace fh
