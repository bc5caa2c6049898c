#include "platform/scene_loader.h"

#include <map>
#include <set>

#include "platform/fields.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace fh {

namespace {
std::map<std::string, int>& layers() {
    static std::map<std::string, int> l{{"Default", 0}, {"UI", 5}};
    return l;
}
}  // namespace

int layerIndex(const std::string& name) {
    auto it = layers().find(name);
    return it == layers().end() ? -1 : it->second;
}

std::uint32_t layerMask(const std::string& name) {
    int i = layerIndex(name);
    return i < 0 ? 0u : (1u << i);
}

class SceneLoader {
public:
    SceneLoader(Scene& scene, const Resources& res) : scene_(scene), res_(res) {}

    void build(const nlohmann::json& doc) {
        if (doc.contains("layers"))
            for (auto& [name, index] : doc["layers"].items()) layers()[name] = index.get<int>();
        if (doc.contains("sortingLayers")) setSortingLayers(doc["sortingLayers"].get<std::vector<std::string>>());
        std::vector<GameObject*> roots;
        buildList(doc.value("objects", nlohmann::json::array()), nullptr, roots, "scene");
        for (auto& fix : deferred_) fix();
        deferred_.clear();
        scene_.startRoots(roots);
    }

private:
    void buildList(const nlohmann::json& list, GameObject* parent, std::vector<GameObject*>& built,
                   const std::string& where) {
        if (!list.is_array()) throw SceneError(where + ": 'objects'/'children' must be a list");
        for (auto& entry : list) {
            if (entry.contains("include")) {
                include(entry["include"].get<std::string>(), parent, built, where);
                continue;
            }
            built.push_back(buildEntry(entry, parent, where));
        }
    }

    void include(const std::string& file, GameObject* parent, std::vector<GameObject*>& built,
                 const std::string& where) {
        if (file.find("..") != std::string::npos || (!file.empty() && file[0] == '/'))
            throw SceneError(where + ": include '" + file + "' must name a file in the scenes folder");
        if (!including_.insert(file).second) throw SceneError(where + ": include '" + file + "' includes itself");
        auto text = res_.text("scenes/" + file);
        if (!text) throw SceneError(where + ": include '" + file + "' not found");
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(*text);
        } catch (const nlohmann::json::exception& e) {
            throw SceneError("scenes/" + file + ": " + e.what());
        }
        includes_.push_back(std::make_unique<nlohmann::json>(std::move(doc)));
        buildList(includes_.back()->value("objects", nlohmann::json::array()), parent, built, "scenes/" + file);
        including_.erase(file);
    }

    GameObject* buildEntry(const nlohmann::json& entry, GameObject* parent, const std::string& where) {
        if (!entry.is_object() || !entry.contains("name"))
            throw SceneError(where + ": an object without a name");
        std::string name = entry["name"].get<std::string>();
        std::string path = (parent ? parent->path() : std::string()) + "/" + name;
        GameObject* obj = nullptr;
        if (entry.contains("use")) {
            std::string from = entry["use"].get<std::string>();
            auto it = built_.find(from);
            if (it == built_.end()) throw SceneError(path + ": 'use' names '" + from + "', which is not defined before it");
            obj = buildEntry(*it->second, parent, where);
            obj->name = name;
            obj->template_ = false;
        } else {
            auto o = scene_.makeObject(name);
            obj = o.get();
            scene_.attach(std::move(o), parent, -1);
        }
        apply(*obj, entry);
        built_[obj->path()] = &entry;
        return obj;
    }

    // Applies an entry's values onto an object (a new one, or a copy being patched).
    void apply(GameObject& obj, const nlohmann::json& entry) {
        static const std::set<std::string> known{"name", "active", "template", "tag", "layer", "pos", "scale",
                                                 "rot", "size", "components", "children", "use", "patch", "comment"};
        std::string path = obj.path();
        for (auto& [k, v] : entry.items())
            if (!known.count(k)) throw SceneError(path + ": unknown key '" + k + "'");
        try {
            if (entry.contains("active")) obj.active_ = entry["active"].get<bool>();
            if (entry.contains("template")) obj.template_ = entry["template"].get<bool>();
            if (entry.contains("tag")) obj.tag = entry["tag"].get<std::string>();
            if (entry.contains("layer")) {
                auto& l = entry["layer"];
                if (l.is_number()) {
                    obj.layer = l.get<int>();
                } else {
                    int i = layerIndex(l.get<std::string>());
                    if (i < 0) throw SceneError(path + ": unknown layer '" + l.get<std::string>() + "'");
                    obj.layer = i;
                }
            }
            if (entry.contains("pos")) {
                auto& p = entry["pos"];
                obj.transform.localPosition = {p.at(0).get<float>(), p.at(1).get<float>(),
                                               p.size() > 2 ? p[2].get<float>() : 0.f};
            }
            if (entry.contains("scale")) {
                auto& s = entry["scale"];
                if (s.is_number())
                    obj.transform.localScale = {s.get<float>(), s.get<float>(), 1};
                else
                    obj.transform.localScale = {s.at(0).get<float>(), s.at(1).get<float>(),
                                                s.size() > 2 ? s[2].get<float>() : 1.f};
            }
            if (entry.contains("rot")) obj.transform.localRotation = entry["rot"].get<float>();
            if (entry.contains("size")) obj.transform.size = {entry["size"].at(0).get<float>(), entry["size"].at(1).get<float>()};
        } catch (const nlohmann::json::exception& e) {
            throw SceneError(path + ": " + e.what());
        }
        if (entry.contains("components"))
            for (auto& cj : entry["components"]) applyComponent(obj, cj);
        if (entry.contains("children")) {
            for (auto& ch : entry["children"]) {
                if (ch.contains("patch")) {
                    std::string childName = ch["patch"].get<std::string>();
                    GameObject* existing = scene_.findFrom(&obj, childName);
                    if (!existing) throw SceneError(path + ": 'patch' names no child '" + childName + "'");
                    apply(*existing, ch);
                    continue;
                }
                std::vector<GameObject*> ignored;
                buildList(nlohmann::json::array({ch}), &obj, ignored, path);
            }
        }
    }

    void applyComponent(GameObject& obj, const nlohmann::json& cj) {
        std::string path = obj.path();
        if (!cj.contains("type")) throw SceneError(path + ": a component without a type");
        std::string type = cj["type"].get<std::string>();
        Component* c = obj.componentByType(type);
        if (!c) {
            auto made = makeComponent(type);
            if (!made) throw SceneError(path + ": unknown component '" + type + "'");
            c = scene_.addComponentTo(obj, std::move(made), type);
        }
        LoadContext ctx;
        ctx.self = &obj;
        ctx.where = path + " " + type;
        ctx.deferred = &deferred_;
        Scene* scene = &scene_;
        GameObject* self = &obj;
        std::string where = ctx.where;
        ctx.resolve = [scene, self, where](const std::string& p) -> GameObject* {
            GameObject* o = scene->findFrom(self, p);
            if (!o) throw SceneError(where + ": reference '" + p + "' does not resolve");
            return o;
        };
        Fields f = Fields::forLoad(cj, ctx);
        try {
            c->fields(f);
        } catch (const std::invalid_argument& e) {
            throw SceneError(ctx.where + ": " + e.what());
        }
        std::set<std::string> used(f.used().begin(), f.used().end());
        for (auto& [k, v] : cj.items())
            if (k != "type" && !used.count(k)) throw SceneError(path + ": " + type + " has no field '" + k + "'");
    }

    Scene& scene_;
    const Resources& res_;
    std::vector<std::function<void()>> deferred_;
    std::map<std::string, const nlohmann::json*> built_;
    std::vector<std::unique_ptr<nlohmann::json>> includes_;
    std::set<std::string> including_;
};

void buildScene(Scene& scene, const nlohmann::json& doc, const Resources& res) {
    SceneLoader loader(scene, res);
    loader.build(doc);
}

}  // namespace fh
