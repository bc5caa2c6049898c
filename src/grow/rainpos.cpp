/*
 * Ends a rain drop's fall at the first MainPot trigger by deactivating its object for reuse; other
 * colliders leave it falling.
 */
#include "grow/rainpos.h"

#include "platform/physics.h"
#include "platform/registry.h"
#include "shell/sound_ctrl.h"

namespace fh {

FH_COMPONENT(Rainpos)

void Rainpos::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().tag != "MainPot") return;
    if (BGSoundCtrl* sound = BGSoundCtrl::instance.get()) sound->RainDrop_On();
    // Back to the pool.
    gameObject().setActive(false);
}

}  // namespace fh
