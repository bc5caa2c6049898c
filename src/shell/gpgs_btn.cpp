/*
 * Hands the game's name and, when the settings give one, its store page to the platform's share
 * call. A press runs ShareShow, which starts the Share task; that waits for the end of the frame
 * before it reads the language and shares. The task relies on body, filled once at creation.
 */
#include "shell/gpgs_btn.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "shell/gm.h"
#include "shell/language_ctrl.h"
#include "platform/ui_show.h"

namespace fh {

FH_COMPONENT(GPGSBtn)

void GPGSBtn::fields(Fields& f) {
    f.field("label", label);
    f.operation("ShareShow", this, &GPGSBtn::ShareShow);
}

void GPGSBtn::onCreate() {
    if (auto settings = resources().settings()) body = storeLinksFrom(*settings).thisGame;
    if (body.empty()) logLine("share: settings.json names no store page of this game; only the name is shared");
}

// The language is settled once every component of the scene has been created.
void GPGSBtn::onFirstActive() {
    if (label) setText(label, koreanLanguage() ? "공유하기" : "Share");
}

void GPGSBtn::ShareShow() { startTask(Share()); }

Task GPGSBtn::Share() {
    co_await endOfFrame();
    bool korean = koreanLanguage();
    // The notice mentions a link only when body holds one; with an empty body it speaks of the
    // name alone.
    std::string copied = body.empty()
                             ? (korean ? "게임 이름을 클립보드에 복사했습니다." : "The game's name is copied to the clipboard.")
                             : (korean ? "게임 이름과 링크를 클립보드에 복사했습니다."
                                       : "The game's name and link are copied to the clipboard.");
    bridge().share({korean ? koreanSubject : subject, body, korean ? "공유하기" : "Share Via", copied});
}

}  // namespace fh
