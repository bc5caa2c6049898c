#pragma once
// The game takes no typed text, so the desktop's table of composed keys is not read while
// SDL opens X's input method at start: thousands of lines, read a character at a time,
// about a sixth of the time to the first frame. Once the window is open the desktop's
// own setting is back, for the programs the game starts (a browser for a store link).
namespace fh {

class NoComposeTable {
public:
    // Before SDL's video starts, while the game has one thread: the environment changes.
    NoComposeTable();
    ~NoComposeTable() { restore(); }
    NoComposeTable(const NoComposeTable&) = delete;
    NoComposeTable& operator=(const NoComposeTable&) = delete;

    // Once the window is open. A table the player named stays as it was throughout.
    void restore();

private:
    bool skipped_ = false;
};

}  // namespace fh
