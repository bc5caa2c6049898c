#pragma once
// The run's language in a scene of the test's own: a language controller made in code,
// which the scene file would have to give every text of the game.
#include <string>

#include "fern_hollow.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "shell/language_ctrl.h"

namespace fh::testing {

inline void speak(Engine& engine, const std::string& language) {
    engine.services().languages = fernHollow().languages;
    engine.services().language = language;
    engine.scene().createObject("Language")->addComponent<Language_Ctrl>();
}

}  // namespace fh::testing
