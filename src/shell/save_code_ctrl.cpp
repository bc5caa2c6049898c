/*
 * Carries the whole saved game over the clipboard as text. Copying turns the store's entries into
 * one save text; pasting hands the clipboard's text to importSave, which checks it, backs up the
 * store and replaces it, and then the main scene is loaded again. Each outcome but a successful
 * paste ends in a toast in the player's language.
 */
#include "shell/save_code_ctrl.h"

#include <filesystem>

#include "core/save_code.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/toast.h"
#include "shell/language_ctrl.h"
#include "shell/save_commands.h"
#include "timers/go_home_timer_ctrl.h"

namespace fh {

FH_COMPONENT(SaveCodeCtrl)

void SaveCodeCtrl::fields(Fields& f) {
    f.operation("CopySaveCode", this, &SaveCodeCtrl::CopySaveCode);
    f.operation("PasteSaveCode", this, &SaveCodeCtrl::PasteSaveCode);
}

void SaveCodeCtrl::CopySaveCode() {
    const bool korean = koreanLanguage();
    const bool copied = bridge().copyText(writeSave(storeEntries(prefs())));
    showToast(engine().scene(), copied ? (korean ? "세이브 코드를 클립보드에 복사했습니다." : "The save code is copied to the clipboard.")
                                       : (korean ? "클립보드에 복사할 수 없습니다." : "The clipboard cannot be reached."));
}

void SaveCodeCtrl::PasteSaveCode() {
    const bool korean = koreanLanguage();
    const auto pasted = bridge().pastedText();
    if (!pasted) {
        showToast(engine().scene(), korean ? "클립보드에 세이브 코드가 없습니다." : "The clipboard holds no save code.");
        return;
    }
    const std::string file = prefs().filePath();
    // A store without a file gives an empty folder name; importSave then refuses, as there is
    // nothing to back up.
    const std::string dataDir = file.empty() ? "" : std::filesystem::path(file).parent_path().string();
    std::string backupName;
    // An empty reason means the import is done, and backupName is then filled in.
    if (auto why = importSave(prefs(), dataDir, *pasted, wallClock().now(), korean, backupName); !why.empty()) {
        logf("save code refused: {}", why);
        showToast(engine().scene(), why);
        return;
    }
    logf("save code loaded; the saved game before is backed up as {}", backupName);
    // every component starts again from the loaded store, as after a return home
    engine().loadScene(GoHomeTimerCtrl::kMainScene);
}

}  // namespace fh
