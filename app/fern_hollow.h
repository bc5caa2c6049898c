#pragma once
// Fern Hollow as the engine meets it: its names, its folders, its first scene.
#include "platform/app.h"

namespace fh {

inline AppIdentity fernHollow() {
    AppIdentity id;
    id.title = "Fern Hollow";
    id.name = "fernhollow";  // also share/fernhollow, FERNHOLLOW_RESOURCES, FERNHOLLOW_CACHE_DIR
    id.summary = "a cosy idle game: grow plants in a flower pot, collect them in a book, plant a garden";
    id.firstScene = "MainScene_01";
    id.settingsFile = "settings.json";
    id.timeServerProgram = "fernhollow-time";
    id.version = FH_VERSION;
    // The store's message wears the card of the game's panels.
    id.panelLook.cardSprite = "ui/panel_small";
    id.panelLook.backdrop = {0x1a / 255.f, 0x12 / 255.f, 0x0b / 255.f, 1};
    id.panelLook.ink = {0x5b / 255.f, 0x3b / 255.f, 0x1f / 255.f, 1};
    id.panelLook.quietInk = {0x8a / 255.f, 0x6a / 255.f, 0x4a / 255.f, 1};
    return id;
}

}  // namespace fh
