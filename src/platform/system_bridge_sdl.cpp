/*
 * Carries out the game's requests to the system through SDL: links, shares, the clipboard,
 * minimising and the screen saver. A share tries the host first, then the clipboard, and shows its
 * notice only after the copy worked. The headless bridge builds the same text and notice but keeps
 * the text in a string.
 */
#include "platform/system_bridge_sdl.h"

#include <SDL.h>

#include "platform/engine.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/toast.h"

namespace fh {

bool isWebLink(const std::string& url) {
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web) return false;
    for (char ch : url) {
        // Where char is signed, UTF-8 bytes above 0x7f would be negative and fail the test below
        // as control characters.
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

std::string clipboardTextOf(const ShareRequest& request) {
    if (request.subject.empty()) return request.text;
    if (request.text.empty()) return request.subject;
    return request.subject + "\n" + request.text;
}

void showShareNotice(const ShareRequest& request) {
    if (!request.copiedNotice.empty() && Engine::exists() && engine().hasScene())
        showToast(engine().scene(), request.copiedNotice);
}

void SdlSystemBridge::share(const ShareRequest& request) {
    // The platform's own way first: a phone's share sheet.
    if (host::share(request)) return;
    if (SDL_SetClipboardText(clipboardTextOf(request).c_str()) != 0) {
        // Nothing was copied, so the notice would tell the player something untrue.
        logf("share failed: {}", SDL_GetError());
        return;
    }
    showShareNotice(request);
}

void HeadlessBridge::share(const ShareRequest& request) {
    RecordingBridge::share(request);
    clipboard = clipboardTextOf(request);
    showShareNotice(request);
}

bool SdlSystemBridge::copyText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    logf("copy to the clipboard failed: {}", SDL_GetError());
    return false;
}

std::optional<std::string> SdlSystemBridge::pastedText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string pasted = text;
    // SDL hands over the text it returns, so it is copied first and then freed with SDL's own
    // call.
    SDL_free(text);
    return pasted;
}

void SdlSystemBridge::sendToBackground() {
    if (window_) SDL_MinimizeWindow(window_);
}

void SdlSystemBridge::setWindow(SDL_Window* window) {
    window_ = window;
    // window_ is set before this call; without it keepScreenOn would only store the request again.
    if (window_ && screenOn_) keepScreenOn(*screenOn_);
    screenOn_.reset();
}

void SdlSystemBridge::keepScreenOn(bool on) {
    // No SDL call before the window: SDL's video may still be starting on another thread.
    if (!window_) {
        screenOn_ = on;
        return;
    }
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace fh
