// The browser's page: no threads of its own; the saved game in the page's file system,
// written back to IndexedDB by the page (site/pre.js) after every set; Web Locks for a
// second tab; messages on the page; the share sheet, else the clipboard.
#include <emscripten.h>

#include <sstream>

#include <fmt/format.h>

#include "platform/app.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/scenario.h"
#include "platform/system_bridge_sdl.h"
#include "platform/ui.h"

namespace fh::host {

namespace {

App* pageApp = nullptr;
ShareRequest copying;  // the share whose copy the clipboard has not confirmed yet

// clang-format off
EM_JS(void, pageStoreCommitted, (double set), { Module.fhStore.commit(set); });
EM_JS(int, pageOtherCopy, (), { return Module.fhElsewhere ? 1 : 0; });
EM_JS(void, pageShowMessage, (const char* title, const char* text), {
    Module.fhShowMessage(UTF8ToString(title), UTF8ToString(text));
});
EM_JS(int, pageShare, (const char* title, const char* text, const char* copied), {
    return Module.fhShare(UTF8ToString(title), UTF8ToString(text), UTF8ToString(copied));
});
// clang-format on

}  // namespace

void appRunning(App* app) { pageApp = app; }
bool canLeave() { return false; }
bool threads() { return false; }
bool storeWrittenBackWhole() { return true; }
void storeCommitted(long long set) { pageStoreCommitted(double(set)); }
bool otherCopyOpen() { return pageOtherCopy() != 0; }
std::string pageOrigin() { return emscripten_run_script_string("location.origin"); }

void showMessage(const std::string& title, const std::string& text, SDL_Window*) {
    pageShowMessage(title.c_str(), text.c_str());
}

bool share(const ShareRequest& request) {
    // 1: the share sheet took it; 2: the clipboard is being written (the page calls
    // back when it is); 0: neither is there, and nothing is claimed.
    const int how = pageShare(request.subject.c_str(), request.text.c_str(), clipboardTextOf(request).c_str());
    if (how == 2) copying = request;
    if (how == 0) logf("share: this page can neither share nor copy");
    return true;
}

}  // namespace fh::host

// Called by the page.
extern "C" {

// The clipboard holds what a share copied: now the notice may say so.
EMSCRIPTEN_KEEPALIVE void fh_share_copied() { fh::showShareNotice(fh::host::copying); }

// The page's tests ask what a scenario script could: "print text|active|pref ..." as
// the script's print writes it, or "rect TARGET": the target's screen rectangle in the
// canvas's pixels and whether it is active ("x y w h 0|1"), "error ..." when none.
EMSCRIPTEN_KEEPALIVE const char* fh_probe(const char* line) {
    static std::string answer;
    answer.clear();
    if (!fh::host::pageApp) return "error the game is not running";
    fh::App& app = *fh::host::pageApp;
    const std::string text = line;
    std::ostringstream out, err;
    fh::ScenarioRunner runner(app, out, err);
    if (text.rfind("rect ", 0) == 0) {
        std::string error;
        fh::GameObject* o = runner.resolveTarget(text.substr(5), error);
        if (!o) return (answer = "error " + error).c_str();
        const fh::Rect r = app.engine().ui().screenRect(*o);
        answer = fmt::format("{} {} {} {} {}", r.x, r.y, r.w, r.h, o->activeInHierarchy() ? 1 : 0);
    } else if (text.rfind("print ", 0) == 0) {
        runner.runLine(text, 1);
        answer = out.str().empty() ? "error " + err.str() : out.str();
        while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    } else {
        answer = "error neither print nor rect";
    }
    return answer.c_str();
}

}
