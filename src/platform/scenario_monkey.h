#pragma once
// Monkey play: random actions a player could make, run as scenario lines through the
// scenario runner, so any run that breaks can be replayed as a script
// (docs/scenarios.md).
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/scenario.h"

namespace fh {

class App;
class GameObject;
class Scene;

struct MonkeyRun {
    ScenarioRunner::Status status = ScenarioRunner::Ok;
    int actions = 0;                 // actions made, the failed one included
    std::vector<std::string> lines;  // the script of the run so far
};

// Makes `actions` random actions with draws of its own seeded by `seed`. Each line is
// written to `log` (if any) before it runs, so a crash leaves the script behind; a
// failed line or a fault inside a frame prints the whole script on `err` (the fault
// then goes on to the caller).
MonkeyRun runMonkey(App& app, int actions, std::uint64_t seed, std::ostream& out, std::ostream& err,
                    std::ostream* log = nullptr);

// A path that names `obj` and no other object: `Name[i]` where earlier siblings share
// its name. Empty when the object is not in `scene`.
std::string uniquePath(const Scene& scene, GameObject& obj);

// The controls a player could press now: active, interactable buttons whose centre is
// on the screen, as unique paths in scene order. `frontOnly`: only those a press at
// the centre reaches, not hidden behind a panel.
std::vector<std::string> pressableControls(App& app, bool frontOnly = false);

}  // namespace fh
