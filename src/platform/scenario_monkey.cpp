/*
 * Plays a game with weighted random actions, each written as scenario lines and run through the
 * same runner a script uses. For each action the generator looks at the app's present state, draws
 * one or more lines, and the runner plays them in order. The lines are collected as they run, so a
 * failed line or an exception can print a script that repeats the run. Finding pressable buttons
 * and naming them with paths that lead back to the same object are what make those lines
 * repeatable.
 */
#include "platform/scenario_monkey.h"

#include <ostream>

#include <fmt/format.h>

#include "platform/app.h"
#include "platform/random.h"
#include "platform/ui.h"

namespace fh {

// Builds the path from the object up to its root, counting earlier siblings of the same name at
// each level. Three siblings called Pot become /Pot, /Pot[1] and /Pot[2].
std::string uniquePath(const Scene& scene, GameObject& obj) {
    std::string path;
    for (GameObject* o = &obj; o; o = o->parent()) {
        const auto& siblings = o->parent() ? o->parent()->children() : scene.roots();
        int before = 0;
        bool found = false;
        for (const auto& s : siblings) {
            if (s.get() == o) {
                found = true;
                break;
            }
            // Destroyed siblings are left out because the scene's path lookup passes over them
            // too; counting them would shift the index.
            if (s->name == o->name && !s->isDestroyed()) ++before;
        }
        if (!found) return "";
        path = "/" + (before ? fmt::format("{}[{}]", o->name, before) : o->name) + path;
    }
    // Looks the path up again as a check. A name that itself contains a slash or ends in [1] can
    // lead elsewhere, and then no path is given.
    return scene.find(path) == &obj ? path : "";
}

std::vector<std::string> pressableControls(App& app, bool frontOnly) {
    Engine& eng = app.engine();
    const Screen& sc = eng.screen();
    std::vector<std::string> found;
    eng.scene().forEachObject([&](GameObject& o) {
        auto* button = o.getComponent<Button>();
        if (!button || !button->interactable || !o.activeInHierarchy()) return;
        const Rect r = eng.ui().screenRect(o);
        const Vec2 c = r.center();
        if (r.w <= 0 || r.h <= 0 || c.x < 0 || c.y < 0 || c.x >= float(sc.width) || c.y >= float(sc.height)) return;
        if (frontOnly) {
            // The hit may be a child of the button, such as its label, so the parents are
            // searched. Reaching the top without meeting the button means that something else
            // takes the press.
            GameObject* h = eng.ui().hit(c);
            while (h && h != &o) h = h->parent();
            if (!h) return;
        }
        if (std::string path = uniquePath(eng.scene(), o); !path.empty()) found.push_back(std::move(path));
    });
    return found;
}

namespace {

// The next action's lines, drawn from what a player could do in this state.
class Monkey {
public:
    explicit Monkey(std::uint64_t seed) : random_(seed) {}

    std::vector<std::string> next(App& app, bool paused) {
        // While paused, a press or drag would be refused by the runner as a script error, so only
        // lines it accepts in that state are drawn.
        if (paused) {
            const int roll = random_.range(0, 100);
            if (roll < 70) return {"resume"};
            if (roll < 96) return {fmt::format("wait {}", random_.between(1, 3600))};
            if (roll < 98) return {"restart"};
            return {away()};
        }
        const int roll = random_.range(0, 100);
        // A restart loads the whole scene, the dearest action by far: one in fifty.
        if (roll < 58) {
            // Mostly what the press reaches; now and then one behind a panel.
            auto controls = pressableControls(app, random_.range(0, 5) != 0);
            // When nothing can be reached from the front, any visible button will do; with none at
            // all the action becomes a short wait.
            if (controls.empty()) controls = pressableControls(app);
            if (!controls.empty()) {
                ScenarioCommand press;
                press.kind = ScenarioCommand::Kind::Press;
                // The index is valid only because range leaves out its upper bound.
                press.target = controls[std::size_t(random_.range(0, int(controls.size())))];
                return {scenarioLineText(press)};
            }
            return {"wait 0.5"};
        }
        if (roll < 68) return drag();
        if (roll < 73) return {fmt::format("wheel {}", random_.between(-3, 3))};
        if (roll < 79) return {"key escape"};
        // Short waits: enough for a panel's animation or a flight to land, so the time
        // goes into actions rather than frames.
        if (roll < 89) return {fmt::format("wait {}", random_.between(1, 10) / 10.0)};
        if (roll < 94) return {fmt::format("frames {}", random_.between(1, 10))};
        if (roll < 98) return {"pause"};
        if (roll < 99) return {"restart"};
        return {away()};
    }

private:
    // Reference coordinates, a few pixels past the edges too.
    int coordinate(int size) { return random_.between(-20, size + 20); }
    std::string away() { return fmt::format("away {}", random_.between(1, 100000)); }
    std::vector<std::string> drag() {
        int x = coordinate(1080), y = coordinate(1920);
        std::vector<std::string> lines{fmt::format("down {} {}", x, y)};
        // Each move starts from the last point and the steps add up. Six moves of 300 from 1940
        // end at 3740 at most, far inside the parser's coordinate limit.
        for (int i = random_.between(1, 6); i > 0; --i) {
            x += random_.between(-300, 300);
            y += random_.between(-300, 300);
            lines.push_back(fmt::format("move {} {}", x, y));
        }
        lines.push_back("up");
        return lines;
    }

    Random random_;
};

void printReplay(const MonkeyRun& run, std::uint64_t seed, std::ostream& err) {
    err << fmt::format("monkey: action {} of the run with seed {} failed; its script so far "
                       "(replay with --seed {} --script FILE on a fresh --data-dir):\n",
                       run.actions, seed, seed);
    for (const auto& line : run.lines) err << line << "\n";
    err.flush();
}

}  // namespace

MonkeyRun runMonkey(App& app, int actions, std::uint64_t seed, std::ostream& out, std::ostream& err,
                    std::ostream* log) {
    ScenarioRunner runner(app, out, err);
    Monkey monkey(seed);
    MonkeyRun run;
    // Runs the first frame if none has run, as ScenarioRunner::run does before a script's first
    // line, so a replay starts from the same point.
    if (app.engine().frameCount() == 0) app.step();
    try {
        while (run.actions < actions) {
            ++run.actions;
            // The pause state is read once for each action, and all lines of that action then run.
            for (const auto& line : monkey.next(app, runner.paused())) {
                run.lines.push_back(line);
                // endl flushes each line, so it has reached the log before the line is run.
                if (log) *log << line << std::endl;
                run.status = runner.runLine(line, int(run.lines.size()));
                if (run.status != ScenarioRunner::Ok) {
                    printReplay(run, seed, err);
                    return run;
                }
            }
        }
    } catch (...) {
        printReplay(run, seed, err);
        throw;
    }
    return run;
}

}  // namespace fh
