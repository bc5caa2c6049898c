// The browser's frame loop: the page calls a turn on each animation frame. At rest an
// animation frame passes with nothing done until input comes or the next turn is due,
// so a page at rest draws nothing. When the page is hidden its animation frames stop:
// one turn runs at once, so the game goes to the background (and its saved game is
// written back) while the page can still do so.
#include <SDL.h>
#include <emscripten.h>

#include "platform/app_loop.h"

namespace fh {

namespace {

struct PageLoop {
    std::unique_ptr<FrameLoop> loop;
    double dueAt = 0;  // page seconds
    bool resting = false;
    bool ended = false;
};

double pageSeconds() { return emscripten_get_now() / 1000.0; }

// The game's own work in each animation frame that ran a turn, as the page's counters
// (Module.fhTurns): the last thousand turns' times in ms and whether each drew, how
// many turns ran and drew, and when the first picture was drawn (ms since the page
// began to load).
// clang-format off
EM_JS(void, pageTurnTook, (double ms, int drew), {
    var t = Module.fhTurns || (Module.fhTurns = { ms: [], drew: [], turns: 0, drawn: 0, firstDrawn: 0 });
    t.turns++;
    if (drew) t.drawn++;
    if (drew && !t.firstDrawn) t.firstDrawn = performance.now();
    t.ms.push(ms);
    t.drew.push(drew ? 1 : 0);
    if (t.ms.length > 1000) {
        t.ms.shift();
        t.drew.shift();
    }
});
// clang-format on

int whenHidden(void* arg, SDL_Event* e);

void runTurn(PageLoop& page) {
    if (page.ended) return;
    const double began = emscripten_get_now();
    const LoopTurn turn = page.loop->turn();
    pageTurnTook(emscripten_get_now() - began, turn.drew ? 1 : 0);
    if (turn.stop) {
        page.ended = true;
        emscripten_cancel_main_loop();
        SDL_DelEventWatch(whenHidden, &page);
        page.loop->end();
        return;
    }
    page.resting = turn.resting;
    page.dueAt = pageSeconds() + turn.wait;
}

void animationFrame(void* arg) {
    auto& page = *static_cast<PageLoop*>(arg);
    if (page.resting && pageSeconds() < page.dueAt && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    runTurn(page);
}

int whenHidden(void* arg, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN) {
        auto& page = *static_cast<PageLoop*>(arg);
        // After SDL has queued the event, not inside its handling: the turn reads it.
        emscripten_async_call([](void* p) { runTurn(*static_cast<PageLoop*>(p)); }, &page, 0);
    }
    return 0;
}

}  // namespace

bool runFrameLoop(std::unique_ptr<FrameLoop> loop) {
    // Kept for as long as the page: its turns may still be called while it closes.
    auto* page = new PageLoop{std::move(loop)};
    SDL_AddEventWatch(whenHidden, page);
    emscripten_set_main_loop_arg(animationFrame, page, 0, 0);
    return false;
}

}  // namespace fh
