#pragma once
// A headless game on the home screen, the same in every benchmark that plays one: its
// store in `dataDir`, seed 1, the default window's 540x960.
#include <filesystem>

#include "platform/app.h"

namespace fh::bench {

inline AppOptions headlessHome(const std::filesystem::path& dataDir) {
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.seed = 1;
    o.width = 540;
    o.height = 960;
    o.sizeGiven = true;
    return o;
}

}  // namespace fh::bench
