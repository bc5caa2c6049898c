#pragma once
// The window's events, a turn of the frame loop at a time. A frame sees the pointer go
// one way only: a finger or the mouse that goes down and comes up again before the turn
// reads them is a press in that turn's frame and a release in the next, and a press
// after a release waits likewise. A phone player's quick taps, several of which can
// come within one frame, are each a whole tap the game sees, in the order they came.
#include <SDL.h>

namespace fh {

class TurnEvents {
public:
    // A new turn: the events that came since the last are gathered.
    void beginTurn();
    // The next event of this turn. False when none is left, or when the next one turns
    // the pointer back the other way within this turn: that one and all after it are
    // the next turn's.
    bool next(SDL_Event& e);
    // Events are held for the next turn, which should come at once.
    bool holding() const { return holding_; }

private:
    enum class Change { None, Down, Up };
    static Change changeOf(const SDL_Event& e);

    bool wentDown_ = false, cameUp_ = false;
    bool holding_ = false;
};

}  // namespace fh
