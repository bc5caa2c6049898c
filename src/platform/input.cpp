/*
 * Gathers pointer and touch events into per-frame state. beginFrame clears what lasted one frame
 * and must run before the new frame's events are fed in. The first finger down also drives the
 * pointer, so code that reads only the pointer works with touch.
 */
#include "platform/input.h"

#include <algorithm>

namespace fh {

void Input::beginFrame() {
    down_ = up_ = back_ = false;
    wheel_ = 0;
    // Fingers lifted last frame were visible for that one frame as Ended.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [this](const Touch& t) {
                                      return std::find(endedTouches_.begin(), endedTouches_.end(), t.id) !=
                                             endedTouches_.end();
                                  }),
                   touches_.end());
    endedTouches_.clear();
    // A finger that sends no event this frame stays Stationary with no movement.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {0, 0};
    }
}

void Input::pointerPress(Vec2 p) {
    down_ = true;
    held_ = true;
    pos_ = p;
}

void Input::pointerMove(Vec2 p) { pos_ = p; }

void Input::pointerRelease(Vec2 p) {
    // A release without a press before it reports no up.
    if (held_) up_ = true;
    held_ = false;
    pos_ = p;
}

void Input::fingerDown(int id, Vec2 p) {
    auto same = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    if (same != touches_.end()) {
        // A finger id reused within one frame: the old touch is over.
        touches_.erase(same);
        endedTouches_.erase(std::remove(endedTouches_.begin(), endedTouches_.end(), id), endedTouches_.end());
    }
    touches_.push_back({id, p, {0, 0}, TouchPhase::Began});
    // Negative means no finger drives the pointer.
    if (primaryFinger_ < 0) {
        primaryFinger_ = id;
        pointerPress(p);
    }
}

void Input::fingerMove(int id, Vec2 p) {
    for (Touch& t : touches_) {
        if (t.id != id || t.phase == TouchPhase::Ended) continue;
        // Adds up over the frame: moves from 10 to 13 to 15 give 5.
        t.delta = t.delta + (p - t.position);
        t.position = p;
        // Began stays for its whole frame, even if the finger moves.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
    if (id == primaryFinger_) pointerMove(p);
}

void Input::fingerUp(int id, Vec2 p) {
    for (Touch& t : touches_) {
        if (t.id != id || t.phase == TouchPhase::Ended) continue;
        t.delta = t.delta + (p - t.position);
        t.position = p;
        t.phase = TouchPhase::Ended;
        endedTouches_.push_back(id);
    }
    if (id == primaryFinger_) {
        // Fingers still down do not take over; the next new one does.
        primaryFinger_ = -1;
        pointerRelease(p);
    }
}

}  // namespace fh
