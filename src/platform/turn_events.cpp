/*
 * Hands the frame loop SDL's queued events, stopping before the pointer would turn back within one
 * turn. Call beginTurn first, to clear the turn's flags and pump the queue, then next() until it
 * returns false.
 */
#include "platform/turn_events.h"

namespace fh {

void TurnEvents::beginTurn() {
    wentDown_ = cameUp_ = holding_ = false;
    SDL_PumpEvents();
}

// The mouse's own left button and every finger; SDL's mouse events made from touches
// are the game's touches already.
TurnEvents::Change TurnEvents::changeOf(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return Change::None;
        return e.type == SDL_MOUSEBUTTONDOWN ? Change::Down : Change::Up;
    case SDL_FINGERDOWN: return Change::Down;
    case SDL_FINGERUP: return Change::Up;
    default: return Change::None;
    }
}

bool TurnEvents::next(SDL_Event& e) {
    if (holding_) return false;
    // Only a look: an event that has to wait must stay in the queue. Down, up, down, up in one
    // frame thus takes four turns, one event each.
    if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
    const Change change = changeOf(e);
    if ((change == Change::Up && wentDown_) || (change == Change::Down && cameUp_)) {
        holding_ = true;
        return false;
    }
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
    wentDown_ = wentDown_ || change == Change::Down;
    cameUp_ = cameUp_ || change == Change::Up;
    return true;
}

}  // namespace fh
