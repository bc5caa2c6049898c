#include "grow/rainpos.h"

#include "grow/game_links.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace fh {

FH_COMPONENT(Rainpos)

void Rainpos::onTriggerEnter(Collider2D& other) {
    if (other.gameObject().tag != "MainPot") return;
    GameLinks::playRainDrop();
    // Back to the pool.
    gameObject().setActive(false);
}

}  // namespace fh
