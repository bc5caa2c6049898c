#pragma once

namespace fh {

// The view the player is looking at.
enum class ScreenType { Home = 0, Garden = 1 };

}  // namespace fh
