// The desktop's frame loop: a turn, then a sleep until the next is due. At rest the
// sleep ends early on input.
#include <SDL.h>

#include <chrono>
#include <cmath>

#include "platform/app_loop.h"

namespace fh {

bool runFrameLoop(std::unique_ptr<FrameLoop> loop) {
    for (;;) {
        const auto began = std::chrono::steady_clock::now();
        const LoopTurn turn = loop->turn();
        if (turn.stop) break;
        loop->measured(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), turn);
        const int ms = int(std::ceil(turn.wait * 1000));
        if (ms <= 0) continue;
        if (turn.resting)
            SDL_WaitEventTimeout(nullptr, ms);
        else
            SDL_Delay(Uint32(ms));
    }
    loop->end();
    return true;
}

}  // namespace fh
