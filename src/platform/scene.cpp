/*
 * Owns the object tree, calls the components' life cycle hooks, and steps coroutine tasks and
 * delayed calls on the game clock. A component gets its creation hook, then its activation hook,
 * then onFirstActive in a round of its own, and only after that is it listed for the frame hooks.
 * Removal has two steps: an object is marked at once and leaves the tree in runRemovals. Hooks and
 * tasks may change the tree and the task list while these are being walked, so the loops work on
 * copied lists, weak pointers, indices and ids.
 */
#include "platform/scene.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "platform/fault.h"
#include "platform/fields.h"
#include "platform/log.h"

namespace fh {

namespace {
// 0.1f widens to about 0.1000000015, so a clock that reads 0.1 would miss the due time by a hair
// and the wait would last a frame longer; the margin takes that up.
constexpr double kTimeEpsilon = 1e-6;  // waits are often given as floats

// "Name[2]" -> ("Name", 2); "Name" -> ("Name", 0)
std::pair<std::string_view, int> splitIndex(std::string_view segment) {
    auto open = segment.rfind('[');
    if (open == std::string_view::npos || segment.back() != ']') return {segment, 0};
    std::string_view num = segment.substr(open + 1, segment.size() - open - 2);
    // Without a plain number in the brackets, as in Pot[] or Pot[-1], the whole segment is taken
    // as the name.
    if (num.empty() || num.find_first_not_of("0123456789") != std::string_view::npos) return {segment, 0};
    // Nine digits reach 999999999 at most, which still fits a 32-bit int. The -1 never matches, as
    // pick counts from 0.
    if (num.size() > 9) return {segment.substr(0, open), -1};  // more than any list holds: names nothing
    int index = 0;
    for (char c : num) index = index * 10 + (c - '0');
    return {segment.substr(0, open), index};
}

// The index counts only live siblings of that name: among Pot, Cup, Pot the segment Pot[1] is the
// third object. Once the first Pot is marked for removal, the third answers to Pot or Pot[0].
// Inactive objects are found too.
GameObject* pick(const std::vector<std::shared_ptr<GameObject>>& list, std::string_view segment) {
    auto [name, index] = splitIndex(segment);
    int seen = 0;
    for (auto& o : list) {
        if (o->name != name || o->isDestroyed()) continue;
        if (seen++ == index) return o.get();
    }
    return nullptr;
}

// Calls fn with each non-empty segment of a "/"-separated path until it returns false;
// an animation finds its targets this way every frame without copying a name.
template <class Fn>
void forEachSegment(std::string_view path, Fn fn) {
    while (!path.empty()) {
        auto cut = path.find('/');
        std::string_view part = path.substr(0, cut);
        if (!part.empty() && !fn(part)) return;
        if (cut == std::string_view::npos) return;
        path.remove_prefix(cut + 1);
    }
}

// Call inside a catch block: what a task threw leaves named by its object and the
// coroutine.
[[noreturn]] void rethrowTaskFault(const std::weak_ptr<Component>& owner, const char* coroutine) {
    // The owner may be gone by now; the fault is then passed on without an object.
    auto c = owner.lock();
    std::string what = coroutine ? std::string("task ") + coroutine : (c ? c->typeName() : std::string()) + " task";
    rethrowAsFrameFault(c ? c->owner() : nullptr, what);
}

// Counts a round of hooks in progress, however it ends.
class HooksRunning {
public:
    explicit HooksRunning(int& depth) : depth_(depth) { ++depth_; }
    ~HooksRunning() { --depth_; }
    HooksRunning(const HooksRunning&) = delete;
    HooksRunning& operator=(const HooksRunning&) = delete;

private:
    // A count, not a flag, because a hook may start another round: the inner one ending must not
    // free the lists for change while the outer one still walks them.
    int& depth_;
};
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Tasks go while the objects still stand, because destroying a suspended coroutine runs the
    // destructors of its locals, and those may reach into components.
    for (auto& t : tasks_)
        if (t.handle) t.handle.destroy();
    tasks_.clear();
    delayed_.clear();
    // Children before parents, so nothing reads a half-destroyed parent.
    roots_.clear();
}

// ---- objects ------------------------------------------------------------------------

std::shared_ptr<GameObject> Scene::makeObject(const std::string& objectName) {
    auto o = std::make_shared<GameObject>();
    o->name = objectName;
    o->scene_ = this;
    return o;
}

// Only places the object, without calling any hook. A negative index or one at or past the end
// appends.
void Scene::attach(std::shared_ptr<GameObject> child, GameObject* parent, int index) {
    auto& list = parent ? parent->children_ : roots_;
    child->parent_ = parent;
    if (index < 0 || index >= int(list.size()))
        list.push_back(std::move(child));
    else
        list.insert(list.begin() + index, std::move(child));
    orderDirty_ = true;
}

std::shared_ptr<GameObject> Scene::detach(GameObject& child) {
    auto& list = child.parent_ ? child.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &child; });
    if (it == list.end()) return nullptr;
    // Held before the erase, which may drop the last reference to the child; the caller decides
    // how long it lives on.
    std::shared_ptr<GameObject> keep = *it;
    list.erase(it);
    child.parent_ = nullptr;
    orderDirty_ = true;
    return keep;
}

// No hooks run here; startRoots calls them for the roots it is given.
GameObject* Scene::addRoot(std::shared_ptr<GameObject> obj) {
    GameObject* raw = obj.get();
    attach(std::move(obj), nullptr, -1);
    return raw;
}

GameObject* Scene::createObject(const std::string& objectName, GameObject* parent) {
    auto o = makeObject(objectName);
    GameObject* raw = o.get();
    attach(std::move(o), parent, -1);
    // There are no components yet to call, so the object counts as created at once, and
    // addComponentTo then runs the hooks of each one as it is added.
    raw->created_ = true;
    raw->wasActive_ = raw->activeInHierarchy();
    return raw;
}

Component* Scene::addComponentTo(GameObject& obj, std::shared_ptr<Component> c, const std::string& type) {
    Component* raw = c.get();
    c->owner_ = &obj;
    // Notes the round in which the component was made, for waitForFirstActive to compare with the
    // one in progress.
    c->firstActiveRound_ = firstActiveRound_;
    c->typeName_ = type;
    obj.components_.push_back(std::move(c));
    orderDirty_ = true;
    // On an object not yet created the hooks wait for startRoots.
    if (!obj.created_) return raw;
    runNamed(*raw, "onCreate", [&] { raw->onCreate(); });
    // Asked after onCreate, which may itself have switched the component or its object off.
    if (obj.activeInHierarchy() && raw->enabled()) {
        waitForFirstActive(*raw);
        runNamed(*raw, "onActivate", [&] { raw->onActivate(); });
    }
    return raw;
}

void Scene::collectSubtree(GameObject& root, std::vector<GameObject*>& out, bool includeTemplates) const {
    // A template hides its whole subtree, not only itself.
    if (!includeTemplates && root.isTemplate()) return;
    out.push_back(&root);
    for (auto& c : root.children_) collectSubtree(*c, out, includeTemplates);
}

void Scene::forEachObject(const std::function<void(GameObject&)>& fn, bool includeTemplates) const {
    // Gathered before the first call, so fn may add or move objects. The pointers are raw, so fn
    // must not free an object still to come.
    std::vector<GameObject*> all;
    for (auto& r : roots_) collectSubtree(*r, all, includeTemplates);
    for (auto* o : all) fn(*o);
}

void Scene::startRoots(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> objs;
    for (auto* r : roots) collectSubtree(*r, objs, false);
    std::vector<std::weak_ptr<GameObject>> alive;
    // A hook may remove an object further down the list; the weak pointer then fails to lock and
    // the object is passed over.
    for (auto* o : objs) alive.push_back(o->weak_from_this());
    for (auto* o : objs) o->created_ = true;
    // creation hooks for everything first, then activation hooks
    for (auto& w : alive) {
        auto o = w.lock();
        if (!o) continue;
        auto comps = o->components_;
        for (auto& c : comps) runNamed(*c, "onCreate", [&] { c->onCreate(); });
    }
    for (auto& w : alive) {
        auto o = w.lock();
        if (!o) continue;
        bool now = o->activeInHierarchy();
        if (now == o->wasActive_ && !now) continue;
        o->wasActive_ = now;
        if (!now) continue;
        auto comps = o->components_;
        for (auto& c : comps) {
            // Asked again for each component, since the onActivate of an earlier one may have
            // switched the object off.
            if (!c->enabled() || !o->activeInHierarchy()) continue;
            waitForFirstActive(*c);
            runNamed(*c, "onActivate", [&] { c->onActivate(); });
        }
    }
    orderDirty_ = true;
}

void Scene::activeChanged(GameObject& obj) {
    setHierarchyActive(obj, obj.parent() ? obj.parent()->activeInHierarchy() : true);
}

// Compares each object's state with the one its hooks last saw, so only real changes are told.
// Switching on a child whose parent is off calls nothing: it was inactive in the hierarchy and
// still is.
void Scene::setHierarchyActive(GameObject& obj, bool) {
    std::vector<GameObject*> objs;
    collectSubtree(obj, objs, false);
    std::vector<std::weak_ptr<GameObject>> alive;
    for (auto* o : objs) alive.push_back(o->weak_from_this());
    for (auto& w : alive) {
        auto o = w.lock();
        if (!o || !o->created_) continue;
        bool now = o->activeInHierarchy();
        if (now == o->wasActive_) continue;
        o->wasActive_ = now;
        auto comps = o->components_;
        if (now) {
            for (auto& c : comps) {
                if (!c->enabled()) continue;
                waitForFirstActive(*c);
                runNamed(*c, "onActivate", [&] { c->onActivate(); });
            }
        } else {
            // Tasks end before the hooks run, and for good: nothing clears the stopped mark, so
            // switching the object back on does not continue them.
            stopTasksOfObject(*o);
            for (auto& c : comps)
                if (c->enabled()) runNamed(*c, "onDeactivate", [&] { c->onDeactivate(); });
        }
    }
}

void Scene::componentEnabledChanged(Component& c) {
    GameObject* o = c.owner();
    // An object not yet created or not showing gets no hook; startRoots or setHierarchyActive
    // reads the enabled flag when it is next shown.
    if (!o || !o->created_ || !o->activeInHierarchy()) return;
    if (c.enabled()) {
        waitForFirstActive(c);
        runNamed(c, "onActivate", [&] { c.onActivate(); });
    } else
        runNamed(c, "onDeactivate", [&] { c.onDeactivate(); });
}

GameObject* Scene::find(const std::string& path) const {
    GameObject* cur = nullptr;
    bool first = true;
    // The first segment is looked for among the roots, later ones among the children of the last
    // match. The first miss ends the walk with null, and a path without segments gives null too.
    forEachSegment(path, [&](std::string_view part) {
        cur = first ? pick(roots_, part) : pick(cur->children(), part);
        first = false;
        return cur != nullptr;
    });
    return cur;
}

// An empty path gives `from` itself. Going up past a root with .. gives null, and the rest of the
// path is then not tried.
GameObject* Scene::findFrom(GameObject* from, const std::string& path) const {
    if (!path.empty() && path[0] == '/') return find(path);
    GameObject* cur = from;
    forEachSegment(path, [&](std::string_view part) {
        if (!cur) return false;
        if (part == ".") return true;
        cur = part == ".." ? cur->parent() : pick(cur->children(), part);
        return true;
    });
    return cur;
}

// ---- copies ---------------------------------------------------------------------------

std::shared_ptr<GameObject> Scene::cloneTree(GameObject& original,
                                             std::vector<std::pair<GameObject*, GameObject*>>& map) {
    // Copies the shape of the tree and fresh components of the same types. Their field values
    // follow in copy, once the map is complete, since a field may refer to an object cloned later.
    // The clones are not marked created, so no hook has run on them yet.
    auto copyObj = makeObject(original.name);
    copyObj->tag = original.tag;
    copyObj->layer = original.layer;
    copyObj->transform = original.transform;
    copyObj->active_ = original.active_;
    copyObj->template_ = original.template_;
    map.emplace_back(&original, copyObj.get());
    for (auto& c : original.components_) {
        auto made = makeComponent(c->typeName());
        if (!made) {
            logf("{}: component {} cannot be copied (not registered)", original.path(), c->typeName());
            continue;
        }
        made->owner_ = copyObj.get();
        made->firstActiveRound_ = firstActiveRound_;
        made->typeName_ = c->typeName();
        made->enabled_ = c->enabled_;
        copyObj->components_.push_back(std::move(made));
    }
    for (auto& ch : original.children_) {
        auto sub = cloneTree(*ch, map);
        sub->parent_ = copyObj.get();
        copyObj->children_.push_back(std::move(sub));
    }
    return copyObj;
}

GameObject* Scene::copy(GameObject* original, GameObject* parent, bool keepWorld) {
    if (!original) return nullptr;
    std::vector<std::pair<GameObject*, GameObject*>> map;
    auto root = cloneTree(*original, map);
    // The copy of a template is a live object; templates nested inside it keep their mark.
    root->template_ = false;
    CopyContext ctx;
    // A reference inside the copied subtree moves to its clone; one that points outside still
    // names the same object as in the original.
    ctx.remap = [&map](GameObject* o) -> GameObject* {
        for (auto& [from, to] : map)
            if (from == o) return to;
        return o;
    };
    // field values, with references inside the subtree moved to the copy
    for (auto& [from, to] : map) {
        std::size_t n = std::min(from->components_.size(), to->components_.size());
        for (std::size_t i = 0, j = 0; i < from->components_.size() && j < n; ++i) {
            Component& src = *from->components_[i];
            // j moves on only when the types match, which steps over components cloneTree left
            // out. With A, X, B in the original and A, B in the copy, X is compared with B and
            // skipped, then B meets B.
            if (j >= to->components_.size() || to->components_[j]->typeName() != src.typeName()) continue;
            Component& dst = *to->components_[j++];
            Fields collect = Fields::forCollect();
            src.fields(collect);
            Fields apply = Fields::forApply(collect, ctx);
            dst.fields(apply);
        }
    }
    GameObject* raw = root.get();
    Affine world = original->worldMatrix();
    attach(std::move(root), parent, -1);
    if (keepWorld) {
        // Takes the new parent's placement out of the original's. With both unrotated and
        // unscaled, an original at world x 5 under a parent at 3 gets local x 2. Only the position
        // is set; rotation and scale stay as the original's local ones.
        Affine local = (parent ? parent->worldMatrix().inverse() : Affine{}) * world;
        raw->transform.localPosition.x = local.tx;
        raw->transform.localPosition.y = local.ty;
    }
    // Comes last, when the fields, the parent and the position are in place.
    startSubtree(*raw);
    return raw;
}

// ---- removal ----------------------------------------------------------------------------

void Scene::markForRemoval(GameObject& obj) {
    // Lookups by path pass over the object from now on, though it stays in the tree until
    // runRemovals. Its children are not marked themselves.
    obj.destroyed_ = true;
    removals_.push_back(obj.weak_from_this());
}

void Scene::runRemovals() {
    // Taken out first, so objects marked by the hooks below go into an empty list and wait for the
    // next call. An object marked twice does no harm: the second time it is gone or detach finds
    // nothing.
    auto list = std::move(removals_);
    removals_.clear();
    for (auto& w : list) {
        auto o = w.lock();
        if (!o) continue;
        // deactivation hooks for what was active, then the object and its subtree go
        o->active_ = false;
        setHierarchyActive(*o, false);
        // Keeps the object alive to the end of this turn, after its hooks have run and the tree
        // has let go of it.
        auto keep = detach(*o);
    }
}

// ---- hooks ---------------------------------------------------------------------------------

void Scene::waitForFirstActive(Component& c) {
    // At most once in a component's life. It may stand in the queue twice after being switched off
    // and on; runFirstActiveHooks skips the second entry.
    if (c.firstActiveDone_) return;
    // One that was there before this round and is shown by a hook of the round has its
    // turn in the same round; one made during the round waits for the next frame.
    if (inFirstActiveRound_ && c.firstActiveRound_ < firstActiveRound_)
        firstActiveNow_.push_back(c.weak_from_this());
    else
        pendingFirstActive_.push_back(c.weak_from_this());
}

void Scene::collectHooks(GameObject& obj) {
    if (obj.isTemplate()) return;
    for (auto& c : obj.components_) {
        // Keeps onFrame from running before onFirstActive. Inactive components are listed all the
        // same and checked at their turn, so showing or hiding one needs no new list.
        if (!c->firstActiveDone_) continue;
        if (c->mayHave(Component::kFrameHook)) frameHooks_.push_back(c);
        if (c->mayHave(Component::kAfterFrameHook)) afterFrameHooks_.push_back(c);
    }
    for (auto& ch : obj.children_) collectHooks(*ch);
}

void Scene::rebuildHookLists() {
    // Never rebuilt under a running round, which walks these lists by index. The dirty mark stays
    // set, so a later round does it.
    if (!orderDirty_ || runningHooks_ > 0) return;
    frameHooks_.clear();
    afterFrameHooks_.clear();
    for (auto& r : roots_) collectHooks(*r);
    orderDirty_ = false;
}

void Scene::runFirstActiveHooks() {
    if (pendingFirstActive_.empty()) return;
    firstActiveNow_.swap(pendingFirstActive_);
    ++firstActiveRound_;
    inFirstActiveRound_ = true;
    // Closes the round even when a hook throws, so that no later component is queued into a round
    // that is over.
    struct RoundEnd {
        Scene& scene;
        ~RoundEnd() {
            scene.inFirstActiveRound_ = false;
            scene.firstActiveNow_.clear();
        }
    } roundEnd{*this};
    // The size is read anew each time, because waitForFirstActive may append to this list from
    // inside a hook.
    for (std::size_t i = 0; i < firstActiveNow_.size(); ++i) {
        auto c = firstActiveNow_[i].lock();
        // one made inactive since comes back when it is next activated
        if (!c || c->firstActiveDone_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a hook that switches its own component off and on does not queue
        // it again.
        c->firstActiveDone_ = true;
        orderDirty_ = true;
        runNamed(*c, "onFirstActive", [&] { c->onFirstActive(); });
    }
}

void Scene::runListed(std::vector<std::weak_ptr<Component>>& list, Component::Hook bit, const char* what,
                      void (Component::*hook)()) {
    // Must come before the mark below: with the count above zero it would return without
    // rebuilding.
    rebuildHookLists();
    bool dropped = false;
    {
        HooksRunning mark(runningHooks_);
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto c = list[i].lock();
            if (!c || !c->isActiveAndEnabled() || !c->mayHave(bit)) continue;
            runNamed(*c, what, [&] { (c.get()->*hook)(); });
            dropped = dropped || !c->mayHave(bit);
        }
    }
    // A component that lost the hook's bit during its call is taken off the list, but only when no
    // outer round is still walking it.
    if (dropped && runningHooks_ == 0)
        std::erase_if(list, [bit](const std::weak_ptr<Component>& w) {
            auto c = w.lock();
            return !c || !c->mayHave(bit);
        });
}

void Scene::runFrameHooks() { runListed(frameHooks_, Component::kFrameHook, "onFrame", &Component::onFrame); }

void Scene::runAfterFrameHooks() {
    runListed(afterFrameHooks_, Component::kAfterFrameHook, "afterFrame", &Component::afterFrame);
}

// The app's moments are rare: every component in scene order, as it stands now.
void Scene::runOnEvery(const char* what, void (Component::*hook)()) {
    std::vector<std::weak_ptr<Component>> all;
    forEachObject([&](GameObject& o) {
        for (auto& c : o.components_) all.push_back(c);
    });
    for (auto& w : all) {
        auto c = w.lock();
        // Unlike the frame hooks, this does not ask whether onFirstActive has run.
        if (c && c->isActiveAndEnabled()) runNamed(*c, what, [&] { (c.get()->*hook)(); });
    }
}

void Scene::runBackground() { runOnEvery("onBackground", &Component::onBackground); }

void Scene::runForeground() { runOnEvery("onForeground", &Component::onForeground); }

// ---- tasks -----------------------------------------------------------------------------------

TaskHandle Scene::startTask(Component& owner, Task task) {
    Task::Handle h = task.release();
    if (!h) return {};
    // A disabled component may still start a task as long as its object is active.
    if (!owner.isActiveAndEnabled() && !(owner.owner() && owner.owner()->activeInHierarchy())) {
        logf("{}: {} cannot start a task while its object is inactive", owner.owner() ? owner.owner()->path() : "?",
             owner.typeName());
        h.destroy();
        return {};
    }
    TaskEntry e;
    e.id = nextTaskId_++;
    e.handle = h;
    e.owner = owner.weak_from_this();
    tasks_.push_back(std::move(e));
    std::size_t index = tasks_.size() - 1;
    // Copied before the task runs: it goes at once up to its first wait, and tasks it starts may
    // move the entries in memory.
    std::uint64_t id = tasks_[index].id;
    resume(tasks_[index]);
    return TaskHandle{id};
}

void Scene::resume(TaskEntry& entryRef) {
    // The vector may grow while the task runs: find the entry again afterwards.
    std::uint64_t id = entryRef.id;
    Task::Handle h = entryRef.handle;
    std::weak_ptr<Component> owner = entryRef.owner;
    // Cleared so that an old wait is not read again; a task that suspends without naming one goes
    // on in the next frame.
    h.promise().wait = WaitKind::None;
    h.resume();
    for (auto& t : tasks_) {
        if (t.id != id) continue;
        if (h.done()) {
            // Only marked here. The coroutine must outlive the fault check below, and runTasks
            // destroys it later.
            t.stopped = true;
        } else {
            scheduleAfterSuspend(t);
        }
        break;
    }
    if (std::exception_ptr fault = h.promise().fault) {
        try {
            std::rethrow_exception(fault);
        } catch (...) {
            rethrowTaskFault(owner, h.promise().name);
        }
    }
}

void Scene::scheduleAfterSuspend(TaskEntry& t) {
    // A wait of zero seconds still lasts until the next frame, because runTasks asks for a later
    // frame as well as for the time. A wait of 0.5 begun at time 2 is due at 2.5.
    t.suspendFrame = frame_;
    if (t.handle.promise().wait == WaitKind::Seconds) t.resumeAt = time_ + t.handle.promise().seconds;
}

void Scene::stopTask(TaskHandle& h) {
    // Only marks, since a task may stop itself and its coroutine cannot be destroyed while it
    // runs; runTasks sweeps it up.
    for (auto& t : tasks_)
        if (t.id == h.id) t.stopped = true;
    h.id = 0;
}

void Scene::stopTasksOf(Component& owner) {
    for (auto& t : tasks_)
        if (t.owner.lock().get() == &owner) t.stopped = true;
}

void Scene::stopTasksOfObject(GameObject& obj) {
    for (auto& t : tasks_) {
        auto c = t.owner.lock();
        // Tasks whose owner no longer exists are stopped along the way. Children are not covered;
        // setHierarchyActive calls this for each object of the subtree.
        if (!c || c->owner() == &obj) t.stopped = true;
    }
}

std::size_t Scene::runningTasks() const {
    std::size_t n = 0;
    for (auto& t : tasks_)
        if (!t.stopped) ++n;
    return n;
}

void Scene::addDelayedCall(Component& owner, double seconds, std::function<void()> call) {
    // Tied to the owner's life, not to its being active: runTasks drops the call once the owner is
    // gone but makes it for a hidden one.
    delayed_.push_back({owner.weak_from_this(), time_ + seconds, std::move(call)});
}

void Scene::runTasks(double gameTime, std::uint64_t frame) {
    time_ = gameTime;
    frame_ = frame;
    inTaskPhase_ = true;
    // Walked by index because a resumed task may start others. Those are reached in this same
    // pass, but the frame check holds them back unless they wait on a condition.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        TaskEntry& t = tasks_[i];
        if (t.stopped) continue;
        if (t.owner.expired()) {
            t.stopped = true;
            continue;
        }
        auto& p = t.handle.promise();
        bool due = false;
        switch (p.wait) {
        case WaitKind::Seconds: due = t.suspendFrame < frame_ && time_ + kTimeEpsilon >= t.resumeAt; break;
        case WaitKind::NextFrame: due = t.suspendFrame < frame_; break;
        case WaitKind::Until:
            try {
                // No frame check here: a condition that already holds lets the task go on in the
                // frame it suspended. An empty condition never comes due.
                due = p.until && p.until();
            } catch (...) {
                // Marked before the fault leaves, so the failing condition is not asked again next
                // frame.
                t.stopped = true;
                rethrowTaskFault(t.owner, p.name);
            }
            break;
        case WaitKind::None: due = t.suspendFrame < frame_; break;
        case WaitKind::EndOfFrame: break;
        }
        if (due) resume(tasks_[i]);
    }
    inTaskPhase_ = false;
    // delayed calls due now; ones added while running wait for their own time
    std::size_t count = delayed_.size();
    for (std::size_t i = 0; i < count && i < delayed_.size(); ++i) {
        auto owner = delayed_[i].owner.lock();
        if (!owner) continue;
        if (time_ + kTimeEpsilon < delayed_[i].due) continue;
        // Moved out before it runs, since the call may add others and move the list in memory. The
        // emptied slot marks it as done, also when it throws, so it never runs twice.
        auto call = std::move(delayed_[i].call);
        delayed_[i].call = nullptr;
        if (!call) continue;
        try {
            call();
        } catch (...) {
            rethrowAsFrameFault(owner->owner(), owner->typeName() + " delayed call");
        }
    }
    std::erase_if(delayed_, [](const DelayedCall& d) { return !d.call || d.owner.expired(); });
    // finished and stopped tasks go away
    for (auto& t : tasks_)
        if (t.stopped && t.handle) {
            // Done after the loop, when none of the tasks resumed there is still running. The
            // cleared handle is what the erase below looks for.
            t.handle.destroy();
            t.handle = {};
        }
    std::erase_if(tasks_, [](const TaskEntry& t) { return !t.handle; });
}

double Scene::secondsToNextDue() const {
    double next = kNothingDue;
    for (const TaskEntry& t : tasks_) {
        if (t.stopped || !t.handle) continue;
        // Waits for a frame, its end or a condition have no known time, so the very next frame
        // counts as due.
        if (t.handle.promise().wait != WaitKind::Seconds) return 0;
        next = std::min(next, t.resumeAt - time_);
    }
    for (const DelayedCall& d : delayed_)
        if (d.call) next = std::min(next, d.due - time_);
    if (nextPose_ < kNothingDue) next = std::min(next, nextPose_ - time_);
    // Something overdue gives 0, not a negative time. At time 10, a task due at 10.5 and a call
    // due at 10.2 give about 0.2.
    return std::max(0.0, next);
}

void Scene::runEndOfFrame() {
    // The ids are gathered first, so a task that waits for the end of the frame again is left for
    // the next call and cannot loop here.
    std::vector<std::uint64_t> waiting;
    for (auto& t : tasks_)
        if (!t.stopped && t.handle && t.handle.promise().wait == WaitKind::EndOfFrame) waiting.push_back(t.id);
    for (auto id : waiting) {
        for (std::size_t i = 0; i < tasks_.size(); ++i) {
            if (tasks_[i].id != id) continue;
            // Asked again, since a task resumed just before may have stopped this one or removed
            // its owner.
            if (!tasks_[i].stopped && !tasks_[i].owner.expired()) resume(tasks_[i]);
            break;
        }
    }
}

}  // namespace fh
