#pragma once
// A loaded scene: its objects, the lifecycle hooks, tasks and delayed calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"
#include "platform/task.h"

namespace fh {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

    // A new empty object (last child of `parent`, or a root). Hooks of components added
    // later run as they are added.
    GameObject* createObject(const std::string& objectName, GameObject* parent = nullptr);
    // A copy of `original` and its subtree, the last child of `parent` (none: a root).
    // References inside the copied subtree point into the copy. The creation hooks run
    // inside this call, then activation hooks if the copy is active in the hierarchy.
    GameObject* copy(GameObject* original, GameObject* parent = nullptr, bool keepWorld = false);

    // "/A/B[1]/C": by names from the roots; "Name[i]" is the i-th child of that name.
    GameObject* find(const std::string& path) const;
    // Path relative to `from` ("./x", "../y", "x/y") or absolute ("/x").
    GameObject* findFrom(GameObject* from, const std::string& path) const;

    // Every object, depth first in scene order; templates and their copies' sources skipped
    // unless asked for.
    void forEachObject(const std::function<void(GameObject&)>& fn, bool includeTemplates = false) const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = true) const {
        std::vector<T*> out;
        forEachObject([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* findComponent(bool includeInactive = true) const {
        auto all = findComponents<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // ---- engine side -------------------------------------------------------------
    Component* addComponentTo(GameObject& obj, std::shared_ptr<Component> c, const std::string& type);
    // Runs creation then activation hooks for freshly built subtrees (load or copy):
    // every creation hook of them first, then the activation hooks.
    void startSubtree(GameObject& root) { startRoots({&root}); }
    void startRoots(const std::vector<GameObject*>& roots);
    // Activation or deactivation hooks after an active flag changed.
    void activeChanged(GameObject& obj);
    void componentEnabledChanged(Component& c);

    void runFirstActiveHooks();
    void runFrameHooks();
    void runTasks(double gameTime, std::uint64_t frame);
    void runAfterFrameHooks();
    void runEndOfFrame();
    void runRemovals();
    void runBackground();
    void runForeground();

    TaskHandle startTask(Component& owner, Task task);
    void stopTask(TaskHandle& h);
    void stopTasksOf(Component& owner);
    void addDelayedCall(Component& owner, double seconds, std::function<void()> call);
    std::size_t runningTasks() const;
    static constexpr double kNothingDue = 1e9;
    // Game seconds from now until a task or delayed call is due: 0 when one waits on
    // the next frame (or a condition), kNothingDue when none waits.
    double secondsToNextDue() const;
    // Decorative loops at a rate of their own (Animator clips with a rate): the game
    // time of the next pose one of them takes, and whether one took a pose this frame.
    // Frames between poses show the same picture, so a resting loop waits for the next.
    void notePose(double nextAt, bool posedNow) {
        nextPose_ = std::min(nextPose_, nextAt);
        posed_ = posed_ || posedNow;
    }
    bool posedThisFrame() const { return posed_; }

    void markForRemoval(GameObject& obj);
    GameObject* addRoot(std::shared_ptr<GameObject> obj);
    std::shared_ptr<GameObject> makeObject(const std::string& objectName);
    // Puts a detached object under `parent` (none: a root) at `index` (-1: last).
    void attach(std::shared_ptr<GameObject> child, GameObject* parent, int index = -1);
    // Takes an object out of its parent's children; the caller holds what is returned.
    std::shared_ptr<GameObject> detach(GameObject& child);

    // The engine's clock at the start of each frame (and at load).
    void beginFrame(double t, std::uint64_t frame) {
        time_ = t;
        frame_ = frame;
        nextPose_ = kNothingDue;
        posed_ = false;
    }
    double time() const { return time_; }
    std::uint64_t frame() const { return frame_; }

private:
    struct TaskEntry {
        std::uint64_t id;
        Task::Handle handle;
        std::weak_ptr<Component> owner;
        double resumeAt = 0;
        std::uint64_t suspendFrame = 0;
        bool stopped = false;
    };
    struct DelayedCall {
        std::weak_ptr<Component> owner;
        double due;
        std::function<void()> call;
    };
    void resume(TaskEntry& t);
    void scheduleAfterSuspend(TaskEntry& t);
    void setHierarchyActive(GameObject& obj, bool parentActive);
    void stopTasksOfObject(GameObject& obj);
    void collectSubtree(GameObject& root, std::vector<GameObject*>& out, bool includeTemplates) const;
    void rebuildHookLists();
    void collectHooks(GameObject& obj);
    // Calls `hook` on each listed component active and enabled, in scene order, and
    // drops those that show they have none of their own.
    void runListed(std::vector<std::weak_ptr<Component>>& list, Component::Hook bit, const char* what,
                   void (Component::*hook)());
    void runOnEvery(const char* what, void (Component::*hook)());
    void waitForFirstActive(Component& c);
    std::shared_ptr<GameObject> cloneTree(GameObject& original, std::vector<std::pair<GameObject*, GameObject*>>& map);

    std::string name_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<TaskEntry> tasks_;
    std::vector<DelayedCall> delayed_;
    std::vector<std::weak_ptr<GameObject>> removals_;
    // Components active and enabled whose first-active hook is due; one made inactive
    // again before then comes back here when it is next activated.
    std::vector<std::weak_ptr<Component>> pendingFirstActive_;
    std::vector<std::weak_ptr<Component>> firstActiveNow_;
    unsigned firstActiveRound_ = 0;
    bool inFirstActiveRound_ = false;
    // Components past their first-active hook that may have a per-frame or an
    // after-frame hook of their own, in scene order.
    std::vector<std::weak_ptr<Component>> frameHooks_;
    std::vector<std::weak_ptr<Component>> afterFrameHooks_;
    bool orderDirty_ = true;
    int runningHooks_ = 0;  // the lists stay as they are while a round of hooks walks them
    std::uint64_t nextTaskId_ = 1;
    double nextPose_ = kNothingDue;
    bool posed_ = false;
    double time_ = 0;
    std::uint64_t frame_ = 0;
    bool inTaskPhase_ = false;
};

template <class T>
T* GameObject::addComponent() {
    auto c = std::make_shared<T>();
    T* raw = c.get();
    scene_->addComponentTo(*this, std::move(c), componentTypeName(std::type_index(typeid(T))));
    return raw;
}

}  // namespace fh
