#include "grow/upgrade_panel_ctrl.h"

#include "platform/registry.h"
#include "platform/ui_show.h"

namespace fh {

FH_COMPONENT(UpgradePanelCtrl)

void UpgradePanelCtrl::fields(Fields& f) {
    f.required("UpgradePanel", UpgradePanel);
    f.required("itemButtons", itemButtons);
    f.field("RecoveryHint", RecoveryHint);
    f.operation("UpgradePanel_Open", this, &UpgradePanelCtrl::UpgradePanel_Open);
    f.operation("UpgradePanel_Close", this, &UpgradePanelCtrl::UpgradePanel_Close);
}

void UpgradePanelCtrl::UpgradePanel_Open() {
    setShown(UpgradePanel, true);
    if (RecoveryHint) setShown(RecoveryHint, false);
    // the items read their levels and prices only here, so each opening shows the stored ones
    for (auto& item : itemButtons)
        if (item) item->CSV_Start();
}

void UpgradePanelCtrl::UpgradePanel_Close() { setShown(UpgradePanel, false); }

}  // namespace fh
