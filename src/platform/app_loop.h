#pragma once
// The frame loop's host. The game's frames are turns that the host calls: on the
// desktop a loop of its own that sleeps between them, in the browser the page's
// animation frames, one turn each. One file for each (app_loop_desktop.cpp,
// app_loop_web.cpp), chosen by the build.
#include <memory>

namespace fh {

// What a turn asks of its host.
struct LoopTurn {
    bool stop = false;     // the loop ends after this turn
    double wait = 0;       // seconds until the next turn is due
    bool resting = false;  // nothing moves: input may wake the loop before the wait is over
    bool drew = false;     // a new picture went to the screen
};

class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    // Handles the input that came, and draws a frame when one is due.
    virtual LoopTurn turn() = 0;
    // Once, after the last turn.
    virtual void end() = 0;
    // How long the host's call of a turn took, for the frame-time figures.
    virtual void measured(double /*seconds*/, const LoopTurn& /*turn*/) {}
};

// Runs `loop` until a turn stops it, then ends it. On the desktop that happens here,
// and this returns true. In the browser this returns false at once: the page goes on
// calling turns after the program's main has returned, so the loop and everything its
// turns use must live on the heap, not on main's stack.
bool runFrameLoop(std::unique_ptr<FrameLoop> loop);

}  // namespace fh
