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
    return id;
}

}  // namespace fh
