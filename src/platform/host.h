#pragma once
// What differs between the desktop and the browser's page around the game, beside the
// frame loop (app_loop.h) and HTTP (http.h): one file for each (host_desktop.cpp,
// host_web.cpp), chosen by the build.
#include <string>

#include "platform/services.h"

struct SDL_Window;

namespace fh {
class App;
}

namespace fh::host {

// The app whose window plays now: the page's tests ask it what a scenario script
// could (platform/scenario.h).
void appRunning(App* app);

// Whether the program may start threads of its own: a page has none (they would need
// cross-origin isolation), so work meant for a thread runs on the main one.
bool threads();

// Whether the saved game's files live in memory and are written back whole after each
// set (the page's file system, kept in IndexedDB). The store then keeps one file and
// no write-ahead log, so any moment between two sets is a whole saved game.
bool storeWrittenBackWhole();
// Called after each set or batch that reached the store's file; `set` counts them
// from 1. The page writes the saved game back, one write-back at a time, and tells
// the last set whose write-back finished.
void storeCommitted(long long set);

// Whether another copy of the game already plays on this saved game where the data
// folder's lock cannot tell (another tab of the page). It then takes no writes.
bool otherCopyOpen();

// The origin of the game's page ("http://127.0.0.1:8080"); "" where the game is no
// page. There the time server "local" is the page's own server.
std::string pageOrigin();

// Whether the game can leave for the system (a window minimises; a page cannot), so
// the back key's exit panel is offered.
bool canLeave();

// A message the player must read: the game cannot start or go on.
void showMessage(const std::string& title, const std::string& text, SDL_Window* window);

// Shares through the system's share sheet, or its clipboard with the notice, where
// the platform has its own way; false where the caller's clipboard serves.
bool share(const ShareRequest& request);

}  // namespace fh::host
