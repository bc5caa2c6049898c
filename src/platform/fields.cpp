/*
 * Reads colours and operation bindings from scene JSON and runs a binding's operation by name.
 * What a component offers comes from its own fields() list, walked in Describe mode for parameter
 * kinds and in Operations mode for callables. A binding loads in two stages: its text is split at
 * once, while its target and arguments are checked by a deferred fix-up, after which call() can
 * look the operation up again.
 */
#include "platform/fields.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/fault.h"
#include "platform/log.h"

namespace fh {

Color parseColor(const nlohmann::json& j) {
    if (j.is_array()) {
        Color c;
        c.r = j.at(0).get<float>();
        c.g = j.at(1).get<float>();
        c.b = j.at(2).get<float>();
        // Three entries are enough: alpha is then 1. A shorter array makes at() throw.
        c.a = j.size() > 3 ? j[3].get<float>() : 1.f;
        return c;
    }
    std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) throw std::invalid_argument("colour '" + s + "' is not #rrggbb or #rrggbbaa");
    if (s[0] != '#') throw std::invalid_argument("colour '" + s + "' does not start with #");
    auto byte = [&](std::size_t at) {
        std::string hex = s.substr(at, 2);
        char* end = nullptr;
        long v = std::strtol(hex.c_str(), &end, 16);
        if (!end || *end) throw std::invalid_argument("colour '" + s + "' has a bad digit");
        return float(v) / 255.f;
    };
    // The offsets skip the '#': "#ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
}

bool argFits(const std::string& kind, const nlohmann::json& value) {
    if (kind == "bool") return value.is_boolean();
    // Whole numbers fit a float too, but 2.0 does not fit an int.
    if (kind == "float") return value.is_number();
    if (kind == "text") return value.is_string();
    if (kind == "int") {
        // Unsigned values are tested first, since 2^64-1 read as int64 would turn into -1 and pass
        // the range test below.
        if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max());
        if (!value.is_number_integer()) return false;
        auto n = value.get<std::int64_t>();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }
    return false;
}

// The result points into `operations`, so it is valid only while this ComponentInfo lives
// unchanged.
const OperationInfo* ComponentInfo::operation(const std::string& name) const {
    for (auto& op : operations)
        if (op.name == name) return &op;
    return nullptr;
}

ComponentInfo describeComponent(Component& c) {
    Fields f = Fields::forDescribe();
    c.fields(f);
    return std::move(f.described());
}

// The callables hold a raw pointer to `c` and must not outlive it.
std::map<std::string, OperationFn> operationsOf(Component& c) {
    Fields f = Fields::forOperations();
    c.fields(f);
    return std::move(f.operations());
}

void OperationBinding::call() const {
    GameObject* obj = target.get();
    if (!obj) return;
    Component* c = obj->componentByType(component);
    if (!c) {
        logf("{}: no {} for operation {}", obj->path(), component, operation);
        return;
    }
    auto ops = operationsOf(*c);
    auto it = ops.find(operation);
    if (it == ops.end()) return;
    try {
        it->second(args);
    } catch (...) {
        rethrowAsFrameFault(obj, component + "." + operation);
    }
}

void FieldCodec<OperationBinding>::load(const nlohmann::json& j, OperationBinding& v, LoadContext& ctx) {
    std::string call = j.at("call").get<std::string>();
    // Splits at the first dot; later dots stay in the operation name.
    auto dot = call.find('.');
    if (dot == std::string::npos)
        throw SceneError(ctx.where + ": operation '" + call + "' is not written as Component.Operation");
    v.component = call.substr(0, dot);
    v.operation = call.substr(dot + 1);
    // Left-out arguments become an empty list, which fits only an operation without parameters.
    v.args = j.contains("args") ? j["args"] : nlohmann::json::array();
    if (!v.args.is_array()) throw SceneError(ctx.where + ": the arguments of " + call + " must be a list");
    std::string path = j.contains("target") ? j["target"].get<std::string>() : std::string(".");
    // The fix-up runs later, so it takes copies of what it needs from ctx. It holds `v` by
    // reference, so the binding must stay at its address until then.
    auto resolve = ctx.resolve;
    std::string where = ctx.where;
    ctx.deferred->push_back([&v, path, resolve, where] {
        GameObject* o = resolve(path);
        Component* c = o->componentByType(v.component);
        if (!c) throw SceneError(where + ": '" + o->path() + "' has no component " + v.component);
        ComponentInfo info = describeComponent(*c);
        const OperationInfo* op = info.operation(v.operation);
        if (!op)
            throw SceneError(where + ": " + v.component + " on '" + o->path() + "' has no operation " + v.operation +
                             " (--components lists them)");
        // Comparing the counts first keeps v.args[i] within the list.
        bool fits = v.args.size() == op->args.size();
        for (std::size_t i = 0; fits && i < op->args.size(); ++i) fits = argFits(op->args[i], v.args[i]);
        if (!fits) {
            std::string want;
            for (auto& a : op->args) want += (want.empty() ? "" : ", ") + a;
            throw SceneError(where + ": " + v.component + "." + v.operation + " takes (" + want + "), the binding gives " +
                             v.args.dump());
        }
        v.target = Ref<GameObject>(o);
    });
}

}  // namespace fh
