// The game's own scene files: every one loads with every binding resolved, and
// `fernhollow --components` lists every component they use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/animation.h"
#include "platform/fields.h"
#include "platform/ui.h"
#include "support/binary_run.h"
#include "support/scene_fixture.h"

namespace fh::testing {
namespace {

namespace fs = std::filesystem;

// Compares the scene files on disk with the fields and operations that the components declare.
// Helpers read the files as plain JSON to find which are included by others and which component
// types they name. One test then loads the root scenes in a running game and checks the bindings
// of their buttons and animators against the described operations. The other runs the game binary
// with --components, splits its output by component and looks up the types found in the files.
const fs::path kScenes = fs::path(FH_SOURCE_RESOURCES) / "scenes";

// A file that is missing or is not valid JSON makes parse throw, which fails the calling test.
nlohmann::json readScene(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Every value of `key` anywhere in the document.
void collect(const nlohmann::json& j, const std::string& key, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            if (k == key && v.is_string()) out.insert(v.get<std::string>());
            // Goes on into the value even after a match; a string ends the recursion, being
            // neither object nor array.
            collect(v, key, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j) collect(v, key, out);
    }
}

std::vector<std::string> sceneFiles() {
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(kScenes))
        if (e.path().extension() == ".json") files.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so sorting keeps the order of loading, and of any
    // failures, the same on each run. Subfolders are not entered.
    std::sort(files.begin(), files.end());
    return files;
}

// Files no other file includes: the scenes the engine loads by name.
std::vector<std::string> rootScenes() {
    std::set<std::string> included;
    // Includes are gathered from all the files before a root is picked, because a file may be
    // included by one that sorts after it. Include values are compared with bare file names.
    for (auto& f : sceneFiles()) collect(readScene(kScenes / f), "include", included);
    std::vector<std::string> roots;
    for (auto& f : sceneFiles())
        if (!included.count(f)) roots.push_back(f);
    return roots;
}

// Takes "type" only from entries of a "components" list, where collect would also pick up a "type"
// that means something else.
std::set<std::string> componentTypesInFiles() {
    std::set<std::string> types;
    for (auto& f : sceneFiles()) {
        std::set<std::string> found;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
            if (j.is_object()) {
                // The contains check must come first: reading a missing key of a const JSON object
                // with [] is undefined.
                if (j.contains("components") && j["components"].is_array())
                    for (auto& c : j["components"])
                        if (c.contains("type")) types.insert(c["type"].get<std::string>());
                for (auto& [k, v] : j.items()) walk(v);
            } else if (j.is_array()) {
                for (auto& v : j) walk(v);
            }
        };
        walk(readScene(kScenes / f));
    }
    return types;
}

class SceneFiles : public SceneFixture {
protected:
    // Each binding of the loaded scene, templates included, with where it sits.
    std::vector<std::pair<std::string, const OperationBinding*>> bindings() {
        std::vector<std::pair<std::string, const OperationBinding*>> found;
        scene().forEachObject(
            [&](GameObject& o) {
                if (auto* b = o.getComponent<Button>())
                    for (auto& call : b->onClick) found.emplace_back(o.path() + " Button", &call);
                if (auto* a = o.getComponent<Animator>())
                    for (auto& clip : a->clips)
                        for (auto& ev : clip.events) found.emplace_back(o.path() + " Animator " + clip.name, &ev.call);
            },
            true);
        return found;
    }
};

TEST_F(SceneFiles, EverySceneLoadsWithEveryBindingResolvedToAnOperationThatTakesItsArguments) {
    auto roots = rootScenes();
    ASSERT_FALSE(roots.empty());
    // Guards the root search itself: if the game's first scene were missing from the list, the
    // loop below would check the wrong set of files.
    ASSERT_NE(std::find(roots.begin(), roots.end(), fernHollow().firstScene + ".json"), roots.end());
    startGame();
    std::size_t checked = 0;
    for (auto& root : roots) {
        SCOPED_TRACE(root);
        std::string name = fs::path(root).stem().string();
        // The scene named in the options is the one startGame opened, so it is checked as it
        // stands and not loaded again.
        if (name != options.scene) {
            ASSERT_NO_THROW(app->engine().loadScene(name));
        }
        for (auto& [where, b] : bindings()) {
            SCOPED_TRACE(where + " -> " + b->component + "." + b->operation);
            GameObject* target = b->target.get();
            // Each lookup feeds the next, from target to component to operation, so these are
            // ASSERTs that stop before a null is used.
            ASSERT_NE(target, nullptr);
            Component* c = target->componentByType(b->component);
            ASSERT_NE(c, nullptr);
            ComponentInfo info = describeComponent(*c);
            const OperationInfo* op = info.operation(b->operation);
            ASSERT_NE(op, nullptr);
            // Equal counts are needed before the loop, which indexes both lists with the same i.
            ASSERT_EQ(b->args.size(), op->args.size());
            for (std::size_t i = 0; i < op->args.size(); ++i) EXPECT_TRUE(argFits(op->args[i], b->args[i])) << i;
            ++checked;
        }
    }
    // the buttons of the game are bound: an empty walk would prove nothing
    EXPECT_GT(checked, 20u);
}

TEST(ComponentList, NamesEveryComponentTheScenesUseWithFieldsAndOperations) {
    TempDir dir;
    BinaryRun r = spawnGame(dir, {FH_BINARY, "--components"});
    ASSERT_EQ(r.status, 0) << r.err;
    // component name -> its lines
    std::map<std::string, std::vector<std::string>> listed;
    std::istringstream in(r.out);
    std::string line, current;
    while (std::getline(in, line)) {
        // An unindented line opens a component and the indented ones after it belong to it:
        // "Button" followed by "  interactable: bool" files "interactable: bool" under Button,
        // without its two spaces.
        if (!line.empty() && line[0] != ' ')
            current = line;
        else
            listed[current].push_back(line.substr(2));
        // Gives a component without fields or operations an empty entry, so that it counts as
        // listed; an existing entry is left alone.
        listed.try_emplace(current);
    }
    for (auto& type : componentTypesInFiles()) EXPECT_TRUE(listed.count(type)) << type << " is not listed";
    // Matches a whole line, so a change of type or of "required" fails too. The lookup with []
    // adds an empty entry for an unknown type, which is harmless only because the count of listed
    // types is already done.
    auto has = [&](const std::string& type, const std::string& entry) {
        auto& lines = listed[type];
        return std::find(lines.begin(), lines.end(), entry) != lines.end();
    };
    EXPECT_TRUE(has("Button", "onClick: list of binding, required"));
    EXPECT_TRUE(has("Button", "interactable: bool"));
    EXPECT_TRUE(has("PlantsGrowCtrl", "MainPot: object, required"));
    EXPECT_TRUE(has("PlantsGrowCtrl", "OkButton: object with Button, required"));
    EXPECT_TRUE(has("PlantsGrowCtrl", "SproutImageList: list of sprite, required"));
    EXPECT_TRUE(has("PlantsGrowCtrl", "OnClickBtn_Tap(int)"));
    EXPECT_TRUE(has("TileSavePosition", "NewPlantsInstantiate(int, text)"));
    EXPECT_TRUE(has("Text", "color: colour"));
    EXPECT_TRUE(has("Animator", "SetTrigger(text)"));
}

}  // namespace
}  // namespace fh::testing
