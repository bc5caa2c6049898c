#pragma once
// Scene fields and operations of a component, listed once:
//
//   void PlantsGrowCtrl::fields(Fields& f) {
//       f.required("MainPot", MainPot);              // a Ref<GameObject>, set by path
//       f.field("SproutImageList", SproutImageList); // std::vector<Sprite>
//       f.operation("OnClickBtn_Tap", this, &PlantsGrowCtrl::OnClickBtn_Tap);
//   }
//
// The same list serves the scene loader (values from the scene file; a `required`
// field the file leaves out stops the load), copies of objects (values carried over,
// references inside the copy moved to the copy), button bindings (operations by name,
// arguments checked against the operation's parameters), the scenario runner's
// `Type.field` targets and the program's `--components`.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/registry.h"

namespace fh {

// A broken scene: names the object path and what is wrong.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sprite resource by name ("Flower/flower_0" is resources/sprites/Flower/flower_0.svg).
struct Sprite {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

using OperationFn = std::function<void(const nlohmann::json& args)>;

struct LoadContext {
    GameObject* self = nullptr;  // relative paths start here
    // Resolves an object path ("/A/B", "./child", "../sibling"); throws SceneError.
    std::function<GameObject*(const std::string& path)> resolve;
    // Reference fix-ups run once every object of the load exists.
    std::vector<std::function<void()>>* deferred = nullptr;
    std::string where;  // object path and component, for messages
};

struct CopyContext {
    // Maps an object of the copied subtree to its copy; any other object to itself.
    std::function<GameObject*(GameObject*)> remap;
};

template <class T, class Enable = void>
struct FieldCodec;

// What a component offers a scene file, as the program's `--components` lists it.
struct FieldInfo {
    std::string name;
    std::string kind;  // "int", "object with Image", "list of sprite", ...
    bool required = false;
};
struct OperationInfo {
    std::string name;
    std::vector<std::string> args;  // "int", "float", "bool" or "text"
};
struct ComponentInfo {
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    const OperationInfo* operation(const std::string& name) const;
};

// The kind of an operation's parameter, and whether a scene value fits it.
template <class A>
const char* argKind() {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_integral_v<T>) return "int";
    else if constexpr (std::is_floating_point_v<T>) return "float";
    else if constexpr (std::is_same_v<T, std::string>) return "text";
    else static_assert(sizeof(T) == 0, "operation parameters are int, float, bool or text");
}
bool argFits(const std::string& kind, const nlohmann::json& value);

class Fields {
public:
    enum class Mode { Load, CollectCopy, ApplyCopy, Operations, Lookup, Describe };

    // A field the scene file may give.
    template <class T>
    void field(const char* name, T& value) {
        entry(name, value, false);
    }
    // A field every scene entry of the component must give (a copy made with `use`
    // has it from its original). Components made in code may leave it unset.
    template <class T>
    void required(const char* name, T& value) {
        entry(name, value, true);
    }

    // A control drops what an operation answers (a spend that tells whether it spent).
    template <class C, class R, class... A>
    void operation(const char* name, C* self, R (C::*fn)(A...)) {
        if (mode_ == Mode::Describe) describe_.operations.push_back({name, {argKind<A>()...}});
        if (mode_ != Mode::Operations) return;
        operations_[name] = [self, fn](const nlohmann::json& args) {
            callWithArgs(self, fn, args, std::index_sequence_for<A...>{});
        };
    }

    // Drivers (used by the engine).
    static Fields forLoad(const nlohmann::json& j, LoadContext& ctx) {
        Fields f(Mode::Load);
        f.json_ = &j;
        f.load_ = &ctx;
        return f;
    }
    static Fields forCollect() { return Fields(Mode::CollectCopy); }
    static Fields forApply(Fields& collected, CopyContext& ctx) {
        Fields f(Mode::ApplyCopy);
        f.copySources_ = std::move(collected.copySources_);
        f.copy_ = &ctx;
        return f;
    }
    static Fields forOperations() { return Fields(Mode::Operations); }
    static Fields forLookup(const std::string& name, int index) {
        Fields f(Mode::Lookup);
        f.lookupName_ = name;
        f.lookupIndex_ = index;
        return f;
    }
    static Fields forDescribe() { return Fields(Mode::Describe); }

    // Load: a rule the values just loaded must keep; one that fails stops the load with
    // `what`, after the object path and component.
    void rule(bool holds, const std::string& what) const {
        if (mode_ == Mode::Load && !holds) throw SceneError(load_->where + ": " + what);
    }

    const std::vector<std::string>& used() const { return used_; }
    // Load: the required fields of the component, and those of them this entry gives.
    const std::vector<std::string>& requiredNames() const { return required_; }
    const std::vector<std::string>& requiredGiven() const { return requiredGiven_; }
    std::map<std::string, OperationFn>& operations() { return operations_; }
    bool lookupFound() const { return lookupFound_; }
    GameObject* lookupResult() const { return lookupResult_; }
    ComponentInfo& described() { return describe_; }

private:
    explicit Fields(Mode m) : mode_(m) {}

    template <class T>
    void entry(const char* name, T& value, bool isRequired) {
        switch (mode_) {
        case Mode::Load:
            if (isRequired) required_.push_back(name);
            if (json_ && json_->contains(name)) {
                used_.push_back(name);
                if (isRequired) {
                    const nlohmann::json& given = (*json_)[name];
                    if (given.is_null())
                        throw SceneError(load_->where + ": field '" + name + "' is required and cannot be null");
                    // the component counts on every entry of a required list
                    if (given.is_array())
                        for (std::size_t i = 0; i < given.size(); ++i)
                            if (given[i].is_null())
                                throw SceneError(load_->where + ": field '" + name + "' entry " + std::to_string(i) +
                                                 " is required and cannot be null");
                    requiredGiven_.push_back(name);
                }
                try {
                    FieldCodec<T>::load((*json_)[name], value, *load_);
                } catch (const nlohmann::json::exception& e) {
                    throw SceneError(load_->where + ": field '" + name + "': " + e.what());
                }
            }
            break;
        case Mode::CollectCopy: copySources_.push_back(&value); break;
        case Mode::ApplyCopy:
            FieldCodec<T>::copy(*static_cast<const T*>(copySources_.at(copyIndex_++)), value, *copy_);
            break;
        case Mode::Lookup:
            if (lookupName_ == name) {
                lookupFound_ = true;
                lookupResult_ = FieldCodec<T>::object(value, lookupIndex_);
            }
            break;
        case Mode::Describe: describe_.fields.push_back({name, FieldCodec<T>::kind(), isRequired}); break;
        case Mode::Operations: break;
        }
    }

    template <class C, class R, class... A, std::size_t... I>
    static void callWithArgs(C* self, R (C::*fn)(A...), const nlohmann::json& args,
                             std::index_sequence<I...>) {
        (self->*fn)(argAt<std::decay_t<A>>(args, I)...);
    }
    template <class T>
    static T argAt(const nlohmann::json& args, std::size_t i) {
        if (!args.is_array() || i >= args.size()) return T{};
        return args[i].get<T>();
    }

    Mode mode_;
    const nlohmann::json* json_ = nullptr;
    LoadContext* load_ = nullptr;
    CopyContext* copy_ = nullptr;
    std::vector<std::string> used_;
    std::vector<std::string> required_;
    std::vector<std::string> requiredGiven_;
    std::vector<const void*> copySources_;
    std::size_t copyIndex_ = 0;
    std::map<std::string, OperationFn> operations_;
    std::string lookupName_;
    int lookupIndex_ = -1;
    bool lookupFound_ = false;
    GameObject* lookupResult_ = nullptr;
    ComponentInfo describe_;
};

// ---- codecs -------------------------------------------------------------------------

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
    static std::string kind() { return argKind<T>(); }
    static void load(const nlohmann::json& j, T& v, LoadContext&) { v = j.get<T>(); }
    static void copy(const T& s, T& d, CopyContext&) { d = s; }
    static GameObject* object(T&, int) { return nullptr; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::string kind() { return "int"; }
    static void load(const nlohmann::json& j, T& v, LoadContext&) { v = static_cast<T>(j.get<int>()); }
    static void copy(const T& s, T& d, CopyContext&) { d = s; }
    static GameObject* object(T&, int) { return nullptr; }
};

template <>
struct FieldCodec<Vec2> {
    static std::string kind() { return "[x, y]"; }
    static void load(const nlohmann::json& j, Vec2& v, LoadContext&) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; }
    static void copy(const Vec2& s, Vec2& d, CopyContext&) { d = s; }
    static GameObject* object(Vec2&, int) { return nullptr; }
};
template <>
struct FieldCodec<Vec3> {
    static std::string kind() { return "[x, y, z]"; }
    static void load(const nlohmann::json& j, Vec3& v, LoadContext&) {
        v = {j.at(0).get<float>(), j.at(1).get<float>(), j.size() > 2 ? j[2].get<float>() : 0.f};
    }
    static void copy(const Vec3& s, Vec3& d, CopyContext&) { d = s; }
    static GameObject* object(Vec3&, int) { return nullptr; }
};
// Colours: "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1.
Color parseColor(const nlohmann::json& j);
template <>
struct FieldCodec<Color> {
    static std::string kind() { return "colour"; }
    static void load(const nlohmann::json& j, Color& v, LoadContext&) { v = parseColor(j); }
    static void copy(const Color& s, Color& d, CopyContext&) { d = s; }
    static GameObject* object(Color&, int) { return nullptr; }
};
template <>
struct FieldCodec<Sprite> {
    static std::string kind() { return "sprite"; }
    static void load(const nlohmann::json& j, Sprite& v, LoadContext&) { v.name = j.get<std::string>(); }
    static void copy(const Sprite& s, Sprite& d, CopyContext&) { d = s; }
    static GameObject* object(Sprite&, int) { return nullptr; }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static std::string kind() { return "object"; }
    static void load(const nlohmann::json& j, Ref<GameObject>& v, LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return; }
        std::string path = j.get<std::string>();
        auto resolve = ctx.resolve;
        ctx.deferred->push_back([&v, path, resolve] { v = Ref<GameObject>(resolve(path)); });
    }
    static void copy(const Ref<GameObject>& s, Ref<GameObject>& d, CopyContext& ctx) {
        d = Ref<GameObject>(s ? ctx.remap(s.get()) : nullptr);
    }
    static GameObject* object(Ref<GameObject>& v, int) { return v.get(); }
};

// A component reference: the scene names the object; the object must carry a T.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string kind() {
        std::string type = componentTypeName(std::type_index(typeid(T)));
        return type.empty() ? "object with a component" : "object with " + type;
    }
    static void load(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return; }
        std::string path = j.get<std::string>();
        auto resolve = ctx.resolve;
        std::string where = ctx.where;
        ctx.deferred->push_back([&v, path, resolve, where] {
            GameObject* o = resolve(path);
            T* c = o->getComponent<T>();
            if (!c) throw SceneError(where + ": '" + path + "' has no component of the referenced type");
            v = Ref<T>(c);
        });
    }
    static void copy(const Ref<T>& s, Ref<T>& d, CopyContext& ctx) {
        if (!s) { d.reset(); return; }
        GameObject* from = s->owner();
        GameObject* to = ctx.remap(from);
        if (to == from) { d = s; return; }
        // same position among the copy's components
        const auto& src = from->components();
        const auto& dst = to->components();
        for (std::size_t i = 0; i < src.size() && i < dst.size(); ++i)
            if (src[i].get() == s.get()) { d = Ref<T>(dynamic_cast<T*>(dst[i].get())); return; }
        d.reset();
    }
    static GameObject* object(Ref<T>& v, int) { return v ? v->owner() : nullptr; }
};

// Texts by name: {"NAME": "text", ...}, an object whose every value is text.
template <>
struct FieldCodec<std::map<std::string, std::string>> {
    static std::string kind() { return "{text: text}"; }
    static void load(const nlohmann::json& j, std::map<std::string, std::string>& v, LoadContext&) {
        v = j.get<std::map<std::string, std::string>>();
    }
    static void copy(const std::map<std::string, std::string>& s, std::map<std::string, std::string>& d, CopyContext&) {
        d = s;
    }
    static GameObject* object(std::map<std::string, std::string>&, int) { return nullptr; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string kind() { return "list of " + FieldCodec<T>::kind(); }
    static void load(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        // reserve first: deferred reference fix-ups hold element addresses
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::load(j[i], v[i], ctx);
    }
    static void copy(const std::vector<T>& s, std::vector<T>& d, CopyContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(s[i], d[i], ctx);
    }
    static GameObject* object(std::vector<T>& v, int index) {
        if (index < 0 || index >= int(v.size())) return nullptr;
        return FieldCodec<T>::object(v[std::size_t(index)], -1);
    }
};

}  // namespace fh

namespace fh {

// A control's binding to an operation by name: {"target": "/Canvas/Home/Pot",
// "call": "PlantsGrowCtrl.OnClickBtn_Tap", "args": [0]}. The target defaults to the
// object that holds the control. Checked at load: the object must carry the component
// and the component must have the operation.
struct OperationBinding {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    nlohmann::json args = nlohmann::json::array();
    void call() const;  // does nothing when the target is gone
};

template <>
struct FieldCodec<OperationBinding> {
    static std::string kind() { return "binding"; }
    static void load(const nlohmann::json& j, OperationBinding& v, LoadContext& ctx);
    static void copy(const OperationBinding& s, OperationBinding& d, CopyContext& ctx) {
        d = s;
        d.target = Ref<GameObject>(s.target ? ctx.remap(s.target.get()) : nullptr);
    }
    static GameObject* object(OperationBinding& v, int) { return v.target.get(); }
};

// The operations of one component, by name.
std::map<std::string, OperationFn> operationsOf(Component& c);
// The fields and operations of one component.
ComponentInfo describeComponent(Component& c);

}  // namespace fh
