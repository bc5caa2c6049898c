#include "grow/rainpos.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(Rainpos)

void Rainpos::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().tag != "MainPot") return;
    // The drop plays its own sound until the sound controller with its mute switch is in the game.
    audio().playEffect("raindrop");
    // Back to the pool.
    gameObject().setActive(false);
}

}  // namespace fh
