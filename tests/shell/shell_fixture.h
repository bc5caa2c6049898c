#pragma once
// The real game scene with the shell in it: the loading panel out of the way, and
// short ways to the shell's components and the store.
#include <string>

#include "core/data_controller.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "shell/gm.h"
#include "shell/language_ctrl.h"
#include "support/scene_fixture.h"
#include "timers/seed_count_ctrl.h"
#include "timers/seed_speed_timer.h"

namespace fh::testing {

class ShellScene : public SceneFixture {
protected:
    // Starts the game, waits until the loading bar has hidden the loading panel and
    // closes the daily panel.
    void startHome(const std::string& language = "en") {
        options.language = language;
        startGame();
        run("wait 2.1");
        closeDailyPanel();
    }

    PrefsStore& store() { return app->store(); }
    SeedCountCtrl& seeds() { return *SeedCountCtrl::instance.get(); }
    GM& gm() { return *GM::instance.get(); }
    int dia() { return DataController::Instance().Dia(); }
    void setDia(int value) { DataController::Instance().setDia(value); }
    bool active(const std::string& t) {
        GameObject* o = target(t);
        return o && o->activeInHierarchy();
    }
    // The warning messages shown now, by index.
    std::string shownWarnings() {
        std::string shown;
        GameObject* bar = target("/Canvas/Warningbar");
        if (!bar || !bar->activeInHierarchy()) return shown;
        for (int i = 0; i < bar->childCount(); ++i)
            if (bar->child(i)->activeSelf()) shown += std::to_string(i);
        return shown;
    }
    std::string warningText(int k) { return text("/Canvas/Warningbar/Msg" + std::to_string(k)); }
};

}  // namespace fh::testing
