#pragma once
// The system bridge on the desktop: links open in the browser through SDL (no shell),
// sending to the background minimises the window, the screen saver stays off while
// the game asks for the screen to stay on, and a shared text goes to the clipboard.
#include <string>

#include "platform/services.h"

struct SDL_Window;

namespace fh {

// An http or https address with no spaces or control characters: the only links the
// bridge hands to the system.
bool isWebLink(const std::string& url);

class SdlSystemBridge : public SystemBridge {
public:
    explicit SdlSystemBridge(SDL_Window* window) : window_(window) {}
    void setWindow(SDL_Window* window) { window_ = window; }

    void openUrl(const std::string& url) override;
    void shareText(const std::string& text) override;
    void sendToBackground() override;
    void keepScreenOn(bool on) override;

private:
    SDL_Window* window_ = nullptr;
};

}  // namespace fh
