#pragma once
// Fern Hollow as the engine meets it: its names, its folders, its first scene.
#include "platform/app.h"

namespace fh {

inline AppIdentity fernHollow() {
    AppIdentity id;
    id.title = "Fern Hollow";
    id.name = "fernhollow";  // also FERNHOLLOW_RESOURCES, FERNHOLLOW_CACHE_DIR
    id.firstScene = "MainScene_01";
    id.settingsFile = "settings.json";
    id.timeServerProgram = "fernhollow-time";
#ifdef FH_SOURCE_RESOURCES
    id.sourceResources = FH_SOURCE_RESOURCES;
#else
    id.sourceResources = "resources";
#endif
    return id;
}

}  // namespace fh
