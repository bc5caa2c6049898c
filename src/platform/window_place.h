#pragma once
// Where the window stood and how big it was when the player last closed the game: a
// small file in the data folder. A damaged one is ignored and the window opens as new.
#include <optional>
#include <string>

namespace fh {

struct WindowPlace {
    int x = 0, y = 0;           // top left, in desktop points
    int width = 0, height = 0;  // in points
    bool operator==(const WindowPlace&) const = default;
};

// The place kept in `file`; none when the file is missing or damaged (not JSON, a
// field missing or not a whole number, a size outside 16 to 16384, a place outside
// any sensible desktop).
std::optional<WindowPlace> readWindowPlace(const std::string& file);

// Replaces `file` whole, so a game killed while writing leaves the old place or the
// new one. Returns false when it could not be written.
bool writeWindowPlace(const std::string& file, const WindowPlace& place);

}  // namespace fh
