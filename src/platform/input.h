#pragma once
// One pointer model for mouse and touch, plus the wheel and the back key.
// Positions are screen pixels, origin top left, y down.
#include <set>
#include <string>
#include <vector>

#include "platform/math.h"

namespace fh {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position;
    Vec2 delta;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Primary pointer (mouse button 0 or the first finger).
    bool pointerDown() const { return down_; }   // went down this frame
    bool pointerHeld() const { return held_; }   // is down
    bool pointerUp() const { return up_; }       // went up this frame
    Vec2 pointerPosition() const { return pos_; }
    float wheel() const { return wheel_; }        // steps this frame, up positive
    bool backPressed() const { return back_; }   // Escape / the phone's back key
    // A keyboard key held down, by its lower-case name ("s", "space").
    bool keyHeld(const std::string& key) const { return keys_.count(key) > 0; }
    // Fingers on a touch screen (empty for the mouse).
    int touchCount() const { return int(touches_.size()); }
    const Touch& touch(int i) const { return touches_.at(std::size_t(i)); }

    // Fed by the platform loop and the scenario runner.
    void beginFrame();
    void pointerPress(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerRelease(Vec2 p);
    void wheelStep(float dy) { wheel_ += dy; }
    void backKey() { back_ = true; }
    void keyChange(const std::string& key, bool down) {
        if (down)
            keys_.insert(key);
        else
            keys_.erase(key);
    }
    void fingerDown(int id, Vec2 p);
    void fingerMove(int id, Vec2 p);
    void fingerUp(int id, Vec2 p);

private:
    bool down_ = false, held_ = false, up_ = false, back_ = false;
    float wheel_ = 0;
    Vec2 pos_;
    std::vector<Touch> touches_;
    std::set<std::string> keys_;
    std::vector<int> endedTouches_;
    int primaryFinger_ = -1;  // the finger that drives the pointer; -1: none
};

}  // namespace fh
