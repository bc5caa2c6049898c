// The desktop: threads, the store's file on disk (a set is kept when it returns), the
// data folder's lock for a second copy, message boxes, the clipboard for shares.
#include <SDL.h>

#include "platform/host.h"

namespace fh::host {

void appRunning(App*) {}
bool canLeave() { return true; }
bool threads() { return true; }
bool storeWrittenBackWhole() { return false; }
void storeCommitted(long long) {}
bool otherCopyOpen() { return false; }
std::string pageOrigin() { return ""; }

void showMessage(const std::string& title, const std::string& text, SDL_Window* window) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window);
}

bool share(const ShareRequest&) { return false; }

}  // namespace fh::host
