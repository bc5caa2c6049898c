#pragma once
// A short notice over the whole screen that goes away by itself: what a phone shows as
// a toast, drawn by the engine wherever the system has none.
#include <string>

#include "platform/object.h"

namespace fh {

class Scene;

class Toast : public Component {
public:
    static constexpr double kShownSeconds = 2.5;
    static constexpr const char* kObjectName = "Toast";
};

// Shows `text` over everything for `seconds` of game time; a notice still shown is
// replaced. Returns the notice's root object.
GameObject* showToast(Scene& scene, const std::string& text, double seconds = Toast::kShownSeconds);

}  // namespace fh
