/*
 * Keeps component types by name so that scene files can ask for them. registerComponent fills two
 * maps, name to factory and C++ type to name, in one shared Registry while static initialisers
 * run; the lookups and the listings read them.
 */
#include "platform/registry.h"

#include <map>

#include "platform/fields.h"

namespace fh {
namespace {
struct Registry {
    std::map<std::string, ComponentFactory> byName;
    std::map<std::type_index, std::string> names;
};
// Built on the first call, so it exists whichever file's initialisers run first.
Registry& registry() {
    static Registry r;  // built by static initialisers of every component's file
    return r;
}
}  // namespace

bool registerComponent(const std::string& type, std::type_index id, ComponentFactory make) {
    // A name registered twice takes the later factory, while emplace keeps the first name given to
    // a type.
    registry().byName[type] = std::move(make);
    registry().names.emplace(id, type);
    return true;
}

std::shared_ptr<Component> makeComponent(const std::string& type) {
    auto it = registry().byName.find(type);
    if (it == registry().byName.end()) return nullptr;
    return it->second();
}

std::string componentTypeName(std::type_index id) {
    auto it = registry().names.find(id);
    return it == registry().names.end() ? std::string() : it->second;
}

std::vector<std::string> registeredComponents() {
    std::vector<std::string> out;
    for (auto& [name, make] : registry().byName) out.push_back(name);
    return out;
}

std::string describeRegisteredComponents() {
    std::string out;
    for (auto& name : registeredComponents()) {
        // Makes a throwaway instance of each type, as fields and operations are read from an
        // object.
        auto c = makeComponent(name);
        ComponentInfo info = describeComponent(*c);
        out += name + "\n";
        for (auto& f : info.fields) out += "  " + f.name + ": " + f.kind + (f.required ? ", required" : "") + "\n";
        for (auto& op : info.operations) {
            std::string args;
            for (auto& a : op.args) args += (args.empty() ? "" : ", ") + a;
            out += "  " + op.name + "(" + args + ")\n";
        }
    }
    return out;
}

}  // namespace fh
