#pragma once
// The system bridge on the desktop: links open in the browser through SDL (no shell),
// sending to the background minimises the window, the screen saver stays off while
// the game asks for the screen to stay on, and a share goes to the clipboard with a
// short notice on the screen saying so.
#include <optional>
#include <string>

#include "platform/services.h"

struct SDL_Window;

namespace fh {

// An http or https address with no spaces or control characters: the only links the
// bridge hands to the system.
bool isWebLink(const std::string& url);

// What a share puts on the clipboard: the subject on its own line, then the text.
std::string clipboardTextOf(const ShareRequest& request);
// The short notice that tells the player what a share copied.
void showShareNotice(const ShareRequest& request);

class SdlSystemBridge : public SystemBridge {
public:
    explicit SdlSystemBridge(SDL_Window* window) : window_(window) {}
    // Asks made before the window opens (the scene loads meanwhile) are carried out here.
    void setWindow(SDL_Window* window);

    void openUrl(const std::string& url) override;
    void share(const ShareRequest& request) override;
    void sendToBackground() override;
    void keepScreenOn(bool on) override;
    bool copyText(const std::string& text) override;
    std::optional<std::string> pastedText() override;

private:
    SDL_Window* window_ = nullptr;
    std::optional<bool> screenOn_;  // asked before the window opened
};

// The bridge of a run without a window: links and the background request are recorded,
// not carried out; a share does what the desktop does, with a clipboard of the run's
// own, so scripts and screenshots see what a desktop player sees.
class HeadlessBridge : public RecordingBridge {
public:
    void share(const ShareRequest& request) override;
    bool copyText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    std::optional<std::string> pastedText() override { return clipboard; }
    std::string clipboard;
};

}  // namespace fh
