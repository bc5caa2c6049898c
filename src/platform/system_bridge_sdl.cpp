#include "platform/system_bridge_sdl.h"

#include <SDL.h>

#include "platform/log.h"

namespace fh {

bool isWebLink(const std::string& url) {
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web) return false;
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return url.find("://") + 3 < url.size();
}

void SdlSystemBridge::openUrl(const std::string& url) {
    if (!isWebLink(url)) {
        logf("open link refused: not a web address: {}", url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) logf("open link failed: {}", SDL_GetError());
}

void SdlSystemBridge::shareText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) logf("share failed: {}", SDL_GetError());
}

void SdlSystemBridge::sendToBackground() {
    if (window_) SDL_MinimizeWindow(window_);
}

void SdlSystemBridge::keepScreenOn(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace fh
