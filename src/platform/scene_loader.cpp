/*
 * Builds a scene's object tree from its JSON document. Entries are taken in document order: each
 * object is created and attached, then receives its placement, components and children, and the
 * steps that shaped it are stored as a recipe, which a later `use` replays on a new object. Work
 * that needs the finished tree is queued during that walk. Once the tree stands, required fields
 * are checked, the queue is run and the scene is asked to start the new roots. Bad input ends the
 * load with a SceneError that names the file and, where there is one, the object path.
 */
#include "platform/scene_loader.h"

#include <list>
#include <map>
#include <set>

#include "platform/fields.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace fh {

namespace {
// One table for the whole process: names read from a scene file are added to it or overwrite an
// entry, and they are still there when the next scene loads.
std::map<std::string, int>& layers() {
    static std::map<std::string, int> l{{"Default", 0}, {"UI", 5}};
    return l;
}

constexpr int kLayerCount = 32;  // layers are bits of a 32-bit mask
// Bounds that keep a runaway file (a template copied into itself over and over, a
// fuzzer's deep nesting) from taking the stack or the memory before it is reported.
constexpr int kMaxDepth = 100;
constexpr const char* kSeeList = " (--components lists them)";
constexpr std::size_t kMaxObjects = 20000;  // the game's scene has some 600

using Json = nlohmann::json;

// Static because objectsOf returns a reference; a local empty list would be gone before the caller
// could walk it.
const Json& emptyList() {
    static const Json empty = Json::array();
    return empty;
}

// The object list of a scene document, read in place: copies made by the loader
// keep pointers into it.
const Json& objectsOf(const Json& doc, const std::string& file) {
    // A document without "objects" is valid and builds nothing, for example one that only sets
    // layers.
    auto it = doc.find("objects");
    if (it == doc.end()) return emptyList();
    if (!it->is_array()) throw SceneError(file + ": 'objects' must be a list");
    return *it;
}

// The key must be present, so callers test contains() first; at() would otherwise throw a JSON
// error without the place in `where`.
std::string textAt(const Json& j, const char* key, const std::string& where) {
    const Json& v = j.at(key);
    if (!v.is_string()) throw SceneError(where + ": '" + key + "' must be text, not " + v.dump());
    return v.get<std::string>();
}
}  // namespace

// Gives -1 for a name not in the table, which callers must test before using it as an index.
int layerIndex(const std::string& name) {
    auto it = layers().find(name);
    return it == layers().end() ? -1 : it->second;
}

// "Default" (0) gives 1 and "UI" (5) gives 1 << 5 = 32. An unknown name gives 0, a mask with no
// layer in it; the guard also keeps the shift inside 0 to 31, since shifting by anything else is
// undefined.
std::uint32_t layerMask(const std::string& name) {
    int i = layerIndex(name);
    return i < 0 || i >= kLayerCount ? 0u : (1u << i);
}

// State of a single load. The recipes hold plain pointers into the documents, so the one passed to
// build() has to outlive the loader.
class SceneLoader {
public:
    SceneLoader(Scene& scene, const Resources& res) : scene_(scene), res_(res) {}

    void build(const Json& doc) {
        const std::string& file = fileName("scenes/" + scene_.name() + ".json");
        if (!doc.is_object()) throw SceneError(file + ": a scene file must be an object, not " + typeOf(doc));
        try {
            // Layers come before the objects because applyPlacement looks layer names up in the
            // table while it builds.
            if (doc.contains("layers")) readLayers(doc["layers"], file);
            if (doc.contains("sortingLayers")) setSortingLayers(doc["sortingLayers"].get<std::vector<std::string>>());
        } catch (const Json::exception& e) {
            throw SceneError(file + ": " + e.what());
        }
        std::vector<GameObject*> roots;
        buildList(objectsOf(doc, file), nullptr, &roots, file, 0);
        checkRequired();
        // Queued work runs only now, when objects that come later in the document exist too. It
        // follows checkRequired, so a missing field is reported before any error raised here.
        for (auto& fix : deferred_) fix();
        deferred_.clear();
        scene_.startRoots(roots);
    }

private:
    // What an object was built from, in order: the entries of the object its `use`
    // named, then its own entry, then patches from its parents' entries. A `use` of
    // it applies the same steps to the new object.
    struct Step {
        // Neither pointer owns anything: `entry` points into the main document or one in
        // includes_, `file` into files_. Both must stay at a fixed address for the whole load.
        const Json* entry;
        const std::string* file;
    };
    using Recipe = std::vector<Step>;

    static std::string typeOf(const Json& j) { return j.type_name(); }

    // Returns the stored copy of the name, adding it if new. Set nodes don't move when others are
    // inserted, so recipes may keep the address.
    const std::string& fileName(const std::string& name) { return *files_.insert(name).first; }

    void readLayers(const Json& list, const std::string& file) {
        if (!list.is_object()) throw SceneError(file + ": 'layers' must map names to numbers");
        for (auto& [name, index] : list.items()) {
            // Compared as long long before the narrowing to int, so that a huge number cannot wrap
            // into the valid range. 3.0 is refused as well, being a float in JSON terms.
            if (!index.is_number_integer() || index.get<long long>() < 0 || index.get<long long>() >= kLayerCount)
                throw SceneError(file + ": layer '" + name + "' must be a whole number from 0 to 31, not " + index.dump());
            layers()[name] = index.get<int>();
        }
    }

    // `built` collects the top-level objects for startRoots; it is null for children, which are
    // reached through their root.
    void buildList(const Json& list, GameObject* parent, std::vector<GameObject*>* built, const std::string& file,
                   int depth) {
        if (!list.is_array()) throw SceneError(file + ": 'objects'/'children' must be a list");
        for (auto& entry : list) buildItem(entry, parent, built, file, depth);
    }

    // One entry of an object list: an include or an object.
    void buildItem(const Json& entry, GameObject* parent, std::vector<GameObject*>* built, const std::string& file,
                   int depth) {
        if (entry.is_object() && entry.contains("include")) {
            // Included objects stand where the include entry stood: same parent, same depth, and
            // in `built` if that list is being collected.
            include(textAt(entry, "include", placeOf(file, parent)), parent, built, file, depth);
            return;
        }
        GameObject* obj = buildEntry(entry, parent, file, depth);
        if (built) built->push_back(obj);
    }

    static std::string placeOf(const std::string& file, const GameObject* parent) {
        return file + ": " + (parent ? parent->path() : std::string("/"));
    }

    void include(const std::string& name, GameObject* parent, std::vector<GameObject*>* built,
                 const std::string& from, int depth) {
        std::string where = placeOf(from, parent);
        if (name.find("..") != std::string::npos || (!name.empty() && name[0] == '/'))
            throw SceneError(where + ": include '" + name + "' must name a file in the scenes folder");
        // Holds the includes now open, from here to the erase below. A file may thus be included
        // twice in a row, but not from within itself, directly or through another file.
        if (!including_.insert(name).second) throw SceneError(where + ": include '" + name + "' includes itself");
        auto text = res_.text("scenes/" + name);
        if (!text) throw SceneError(where + ": include '" + name + "' not found");
        const std::string& file = fileName("scenes/" + name);
        // A list rather than a vector: nested includes append here while this document is still
        // being walked, and recipes keep pointers into it.
        auto& doc = includes_.emplace_back();
        try {
            doc = Json::parse(*text);
        } catch (const Json::exception& e) {
            throw SceneError(file + ": " + e.what());
        }
        if (!doc.is_object()) throw SceneError(file + ": a scene file must be an object, not " + typeOf(doc));
        // Only "objects" is read from an included document; layers and sorting layers come from
        // the main one.
        buildList(objectsOf(doc, file), parent, built, file, depth);
        including_.erase(name);
    }

    GameObject* buildEntry(const Json& entry, GameObject* parent, const std::string& file, int depth) {
        std::string where = placeOf(file, parent);
        if (!entry.is_object()) throw SceneError(where + ": an object entry must be an object, not " + entry.dump());
        if (!entry.contains("name")) throw SceneError(where + ": an object without a name");
        std::string name = textAt(entry, "name", where);
        // Roots have depth 0, so depths 0 to 99 pass and the hundredth level is the last.
        if (depth >= kMaxDepth) throw SceneError(where + ": objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        // Counted before the comparison: object 20000 is accepted and the next one throws. Copies
        // and included objects count too.
        if (++objectCount_ > kMaxObjects)
            throw SceneError(where + ": more than " + std::to_string(kMaxObjects) + " objects");

        auto made = scene_.makeObject(name);
        GameObject* obj = made.get();
        // Attached before anything is applied, so that error paths, `use` and component references
        // start from the object's real place in the tree.
        scene_.attach(std::move(made), parent, -1);
        // Stays marked while its children are built, which lets recipeOf refuse a `use` that names
        // an enclosing object.
        building_.insert(obj);
        Recipe recipe;
        if (entry.contains("use")) {
            std::string from = textAt(entry, "use", file + ": " + obj->path());
            recipe = recipeOf(*obj, from, file);
            // Replaying the entries builds the original's children anew, each with a recipe of its
            // own, so they can be patched or used in turn. The new object keeps its own name, as
            // apply() does not read "name".
            for (auto& step : recipe) apply(*obj, *step.entry, *step.file, depth);
            // A copy of a template is an ordinary object unless its own entry, applied next, sets
            // "template" again.
            obj->template_ = false;
        }
        // If B uses A and C uses B, C replays A's entry, then B's, then its own. The "use" key
        // inside B's entry is not followed again, as A's steps already stand ahead of it.
        recipe.push_back({&entry, &file});
        apply(*obj, entry, file, depth);
        building_.erase(obj);
        recipes_[obj] = std::move(recipe);
        return obj;
    }

    Recipe recipeOf(GameObject& obj, const std::string& from, const std::string& file) {
        std::string where = file + ": " + obj.path();
        // The path starts at the new object itself, so a sibling A is written "../A".
        GameObject* original = scene_.findFrom(&obj, from);
        if (original && building_.count(original))
            throw SceneError(where + ": 'use' names '" + from + "', which contains it (a copy of itself)");
        // A recipe is stored only when its object is complete, so an entry can use what was built
        // earlier but not what follows it.
        auto it = original ? recipes_.find(original) : recipes_.end();
        if (it == recipes_.end()) throw SceneError(where + ": 'use' names '" + from + "', which is not defined before it");
        if (original->isTemplate()) bases_.insert(original);
        return it->second;
    }

    // Applies an entry's values onto an object (a new one, or a copy being patched).
    void apply(GameObject& obj, const Json& entry, const std::string& file, int depth) {
        static const std::set<std::string> known{"name", "active", "template", "tag", "layer", "pos", "scale",
                                                 "rot", "size", "components", "children", "use", "patch", "comment"};
        std::string where = file + ": " + obj.path();
        // Checked before any value is applied, so a misspelled key stops the load instead of being
        // ignored. "comment" is accepted and has no effect.
        for (auto& [k, v] : entry.items())
            if (!known.count(k)) throw SceneError(where + ": unknown key '" + k + "'");
        try {
            applyPlacement(obj, entry, where);
        } catch (const Json::exception& e) {
            throw SceneError(where + ": " + e.what());
        }
        if (entry.contains("components")) {
            const Json& list = entry["components"];
            if (!list.is_array()) throw SceneError(where + ": 'components' must be a list");
            for (auto& cj : list) applyComponent(obj, cj, file);
        }
        if (entry.contains("children")) {
            const Json& list = entry["children"];
            if (!list.is_array()) throw SceneError(where + ": 'children' must be a list");
            for (auto& ch : list) {
                // Children are handled in list order, so a patch can reach those made by earlier
                // recipe steps or by entries above it in the same list.
                if (ch.is_object() && ch.contains("patch"))
                    patchChild(obj, ch, file, depth);
                else
                    buildItem(ch, &obj, nullptr, file, depth + 1);
            }
        }
    }

    void patchChild(GameObject& obj, const Json& ch, const std::string& file, int depth) {
        std::string where = file + ": " + obj.path();
        std::string childName = textAt(ch, "patch", where);
        if (ch.contains("use")) throw SceneError(where + ": the patch of '" + childName + "' cannot 'use' another object");
        GameObject* existing = scene_.findFrom(&obj, childName);
        bool below = false;
        // The name is a path, so "B/C" reaches a grandchild, but "../x" or "/x" could leave the
        // subtree. Walking up from the parent accepts only objects strictly below `obj`; `obj`
        // itself does not count.
        for (GameObject* p = existing ? existing->parent() : nullptr; p && !below; p = p->parent()) below = p == &obj;
        if (!below) throw SceneError(where + ": 'patch' names no child '" + childName + "'");
        apply(*existing, ch, file, depth + 1);
        // The patch joins the child's recipe as well, so a later `use` of that child copies its
        // patched state.
        auto it = recipes_.find(existing);
        if (it != recipes_.end()) it->second.push_back({&ch, &file});
    }

    // Writes only what the entry names, so a copy's entry or a patch leaves the other values from
    // earlier steps alone. Values of the wrong type or too short a list throw JSON errors, which
    // apply() turns into a SceneError with the place.
    void applyPlacement(GameObject& obj, const Json& entry, const std::string& where) {
        if (entry.contains("active")) obj.active_ = entry["active"].get<bool>();
        if (entry.contains("template")) obj.template_ = entry["template"].get<bool>();
        if (entry.contains("tag")) obj.tag = entry["tag"].get<std::string>();
        if (entry.contains("layer")) {
            auto& l = entry["layer"];
            if (l.is_number()) {
                if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() >= kLayerCount)
                    throw SceneError(where + ": layer must be a whole number from 0 to 31, not " + l.dump());
                obj.layer = l.get<int>();
            } else {
                int i = layerIndex(l.get<std::string>());
                if (i < 0) throw SceneError(where + ": unknown layer '" + l.get<std::string>() + "'");
                obj.layer = i;
            }
        }
        // The position is replaced as a whole: [3, 4] over an earlier [1, 2, 9] gives (3, 4, 0),
        // not (3, 4, 9).
        if (entry.contains("pos")) {
            auto& p = entry["pos"];
            obj.transform.localPosition = {p.at(0).get<float>(), p.at(1).get<float>(),
                                           p.size() > 2 ? p.at(2).get<float>() : 0.f};
        }
        if (entry.contains("scale")) {
            auto& s = entry["scale"];
            // A single number scales x and y and leaves z at 1, so 2 gives (2, 2, 1).
            if (s.is_number())
                obj.transform.localScale = {s.get<float>(), s.get<float>(), 1};
            else
                obj.transform.localScale = {s.at(0).get<float>(), s.at(1).get<float>(),
                                            s.size() > 2 ? s.at(2).get<float>() : 1.f};
        }
        if (entry.contains("rot")) obj.transform.localRotation = entry["rot"].get<float>();
        if (entry.contains("size")) obj.transform.size = {entry["size"].at(0).get<float>(), entry["size"].at(1).get<float>()};
    }

    void applyComponent(GameObject& obj, const Json& cj, const std::string& file) {
        std::string where = file + ": " + obj.path();
        if (!cj.is_object()) throw SceneError(where + ": a component entry must be an object, not " + cj.dump());
        if (!cj.contains("type")) throw SceneError(where + ": a component without a type");
        std::string type = textAt(cj, "type", where);
        // A component of this type already on the object is updated in place; this is how a patch
        // or a copy's entry changes single fields instead of adding a second component.
        Component* c = obj.componentByType(type);
        if (!c) {
            auto made = makeComponent(type);
            if (!made) throw SceneError(where + ": unknown component '" + type + "'" + kSeeList);
            c = scene_.addComponentTo(obj, std::move(made), type);
        }
        LoadContext ctx;
        ctx.self = &obj;
        ctx.where = where + " " + type;
        ctx.deferred = &deferred_;
        Scene* scene = &scene_;
        GameObject* self = &obj;
        std::string at = ctx.where;
        // Captures pointers and a copy of the place text, not locals by reference, so the function
        // can still be called after this one has returned.
        ctx.resolve = [scene, self, at](const std::string& p) -> GameObject* {
            GameObject* o = scene->findFrom(self, p);
            if (!o) throw SceneError(at + ": reference '" + p + "' does not resolve");
            return o;
        };
        Fields f = Fields::forLoad(cj, ctx);
        try {
            c->fields(f);
        } catch (const std::invalid_argument& e) {
            throw SceneError(ctx.where + ": " + e.what());
        }
        // Checked after fields() has run, since only then is it known which keys the component
        // asked for; a key left over is reported as an unknown field.
        std::set<std::string> used(f.used().begin(), f.used().end());
        for (auto& [k, v] : cj.items())
            if (k != "type" && !used.count(k)) throw SceneError(where + ": " + type + " has no field '" + k + "'" + kSeeList);
        if (!f.requiredNames().empty()) {
            // Only the first entry for a component sets its place and required names; later ones
            // just add to `given`. If an original gives "a" and the copy's entry gives "b", a
            // component needing both passes.
            auto [it, fresh] = loaded_.try_emplace(c);
            if (fresh) {
                it->second.where = ctx.where;
                it->second.required = f.requiredNames();
                order_.push_back(c);
            }
            it->second.given.insert(f.requiredGiven().begin(), f.requiredGiven().end());
        }
    }

    // A required field may come from any entry the component was built from (the
    // original of a copy, the copy's own patch), so it is checked once all are in.
    // A template that other entries `use` is a base their copies complete, so it is
    // checked through those copies; a template only copied while playing is checked
    // itself.
    void checkRequired() const {
        for (const Component* c : order_) {
            if (insideBase(c->owner())) continue;
            const Loaded& l = loaded_.at(c);
            for (auto& name : l.required)
                if (!l.given.count(name)) throw SceneError(l.where + ": needs field '" + name + "'");
        }
    }

    // Looks at the ancestors too, so components on the children of a used template are skipped
    // along with its own.
    bool insideBase(const GameObject* obj) const {
        for (; obj; obj = obj->parent())
            if (bases_.count(obj)) return true;
        return false;
    }

    struct Loaded {
        // Place of the first entry that loaded the component, used in the message even if later
        // entries touched it.
        std::string where;
        std::vector<std::string> required;
        std::set<std::string> given;
    };

    Scene& scene_;
    const Resources& res_;
    std::vector<std::function<void()>> deferred_;
    std::map<const GameObject*, Recipe> recipes_;  // objects built so far
    std::set<const GameObject*> building_;         // objects whose entry is being applied
    std::list<Json> includes_;                     // included documents, kept for the recipes
    std::set<std::string> files_;                  // file names the recipes point to
    std::set<std::string> including_;
    std::size_t objectCount_ = 0;
    std::map<const Component*, Loaded> loaded_;  // components with required fields
    std::vector<const Component*> order_;       // the same, in load order for the first message
    std::set<const GameObject*> bases_;          // templates that a `use` copies
};

// The loader, its recipes and the included documents last only for this call. If building throws,
// objects already attached are not taken out of the scene here.
void buildScene(Scene& scene, const nlohmann::json& doc, const Resources& res) {
    SceneLoader loader(scene, res);
    loader.build(doc);
}

}  // namespace fh
