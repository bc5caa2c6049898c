/*
 * Registers FXfalse as a named operation that deactivates the component's own game object.
 */
#include "shell/fx_false_ctrl.h"

#include "platform/registry.h"

namespace fh {

void FXfalseCtrl::fields(Fields& f) { f.operation("FXfalse", this, &FXfalseCtrl::FXfalse); }

void FXfalseCtrl::FXfalse() { gameObject().setActive(false); }

FH_COMPONENT(FXfalseCtrl)

}  // namespace fh
