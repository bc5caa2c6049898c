#pragma once
// Scene objects and components: the tree the game lives in.
//
// Hook order (one moment: parents before children, siblings in order):
//   load or copy: onCreate for every object (active or not, templates excepted),
//                 then onActivate for every object active in the hierarchy;
//   each frame:   input, fixed physics steps (onTriggerEnter/Stay/Exit), onFirstActive
//                 (once, first frame the object is active), onFrame, resumed tasks and
//                 due delayed calls, afterFrame, render, end-of-frame waits, removals.
//   app:          onBackground when the app leaves the screen, onForeground on return.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/task.h"

namespace fh {

class Scene;
class GameObject;
class Collider2D;
class Fields;

struct Transform {
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z
    Vec2 size{100, 100};      // rectangle of a UI object, in its parent's units (centred)
};

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    GameObject* owner() const { return owner_; }
    const std::string& typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onFirstActive() {}
    // The engine's own versions of these say that a component has none of its own:
    // the first call takes it off the list of that hook, so no later frame calls it.
    virtual void onFrame();
    virtual void afterFrame();
    virtual void onTriggerEnter(Collider2D&);
    virtual void onTriggerStay(Collider2D&);
    virtual void onTriggerExit(Collider2D&);

    // The hooks a component may have of its own, until a call shows it has not.
    enum Hook : unsigned {
        kFrameHook = 1u << 0,
        kAfterFrameHook = 1u << 1,
        kTriggerEnterHook = 1u << 2,
        kTriggerStayHook = 1u << 3,
        kTriggerExitHook = 1u << 4,
    };
    bool mayHave(Hook hook) const { return (hooks_ & hook) != 0; }
    virtual void onBackground() {}
    virtual void onForeground() {}

    // Scene fields and operations of this component, listed once (see fields.h).
    virtual void fields(Fields&) {}

    // Tasks run on this component's object; they stop when it goes inactive.
    TaskHandle startTask(Task task);
    void stopTask(TaskHandle& handle);
    void stopAllTasks();
    // Runs one of this component's operations after `seconds` of game time; stops only
    // when the object is removed.
    void invoke(const std::string& operation, float seconds);
    void delay(float seconds, std::function<void()> call);
    // Runs a named operation of this component now; false when it has none of that name.
    bool callOperation(const std::string& operation);

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool firstActiveDone_ = false;
    unsigned firstActiveRound_ = 0;  // the round of first-active hooks it was made before
    unsigned hooks_ = ~0u;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    std::string name;
    std::string tag;
    int layer = 0;
    Transform transform;

    Scene& scene() const { return *scene_; }
    bool isTemplate() const { return template_; }

    // Active flags.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    int childCount() const { return int(children_.size()); }
    GameObject* child(int i) const;
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    GameObject* findChild(const std::string& childName) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    // Moves this object under `newParent` (none: a root) as its last child. With
    // keepWorld the world placement stays; otherwise the local values stay.
    void setParent(GameObject* newParent, bool keepWorld = true);
    bool isDescendantOf(const GameObject* ancestor) const;
    std::string path() const;

    // Placement.
    Affine localMatrix() const;
    Affine worldMatrix() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Vec2 worldScale() const;
    float worldRotation() const;

    // Components.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first component of that type that is enabled.
    template <class T>
    T* getEnabledComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf())
                if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* addComponent();  // defined in scene.h (runs creation hooks when the scene is live)
    Component* componentByType(const std::string& type) const;

    // Removal takes effect at the end of the frame.
    void destroy();
    bool isDestroyed() const { return destroyed_; }

private:
    friend class Scene;
    friend class SceneLoader;
    friend class Component;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool active_ = true;
    bool template_ = false;
    bool destroyed_ = false;
    bool created_ = false;
    bool wasActive_ = false;  // active in hierarchy as of the last activation pass
};

template <class T>
Ref<T>::Ref(T* raw) {
    if (!raw) return;
    if constexpr (std::is_base_of_v<Component, T>)
        ptr_ = std::shared_ptr<T>(raw->Component::shared_from_this(), raw);
    else
        ptr_ = raw->shared_from_this();
}

}  // namespace fh
