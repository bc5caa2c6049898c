/*
 * Implements the object tree: active state, order among siblings, placement, and a component's way
 * to its scene. Objects store only local placement, so world values are worked out by walking up
 * the parents at each request. Changes to the tree, tasks and delayed calls are handed to the
 * Scene, which is also told when an active or enabled flag flips. Most calls therefore need an
 * object already in a scene, or a component already on an object.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/fault.h"
#include "platform/fields.h"
#include "platform/scene.h"

namespace fh {

// ---- Component ----------------------------------------------------------------------

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->scene().componentEnabledChanged(*this);
}

// These base versions run only when a class has no override or its override calls up. Either way
// the bit is cleared and mayHave() turns false, so an override that must keep being called must
// not call its base.
void Component::onFrame() { hooks_ &= ~kFrameHook; }
void Component::afterFrame() { hooks_ &= ~kAfterFrameHook; }
void Component::onTriggerEnter(Collider2D&) { hooks_ &= ~kTriggerEnterHook; }
void Component::onTriggerStay(Collider2D&) { hooks_ &= ~kTriggerStayHook; }
void Component::onTriggerExit(Collider2D&) { hooks_ &= ~kTriggerExitHook; }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

TaskHandle Component::startTask(Task task) { return owner_->scene().startTask(*this, std::move(task)); }
void Component::stopTask(TaskHandle& handle) { owner_->scene().stopTask(handle); }
void Component::stopAllTasks() { owner_->scene().stopTasksOf(*this); }

void Component::invoke(const std::string& operation, float seconds) {
    // The weak pointer keeps a waiting call from holding the component alive. The name is looked
    // up only when the call is due, and an unknown one is then ignored.
    std::weak_ptr<Component> self = weak_from_this();
    delay(seconds, [self, operation] {
        if (auto c = self.lock()) c->callOperation(operation);
    });
}

void Component::delay(float seconds, std::function<void()> call) {
    owner_->scene().addDelayedCall(*this, seconds, std::move(call));
}

bool Component::callOperation(const std::string& operation) {
    auto ops = operationsOf(*this);
    auto it = ops.find(operation);
    if (it == ops.end()) return false;
    try {
        it->second(nlohmann::json::array());
    } catch (...) {
        // The fault names the component type and operation, since the call may come long after it
        // was requested.
        rethrowAsFrameFault(owner_, typeName_ + "." + operation);
    }
    return true;
}

// ---- GameObject -----------------------------------------------------------------------

bool GameObject::activeInHierarchy() const {
    // One inactive or template ancestor is enough to make the whole branch inactive.
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->template_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    if (scene_) scene_->activeChanged(*this);
}

GameObject* GameObject::child(int i) const {
    if (i < 0 || i >= int(children_.size())) return nullptr;
    return children_[std::size_t(i)].get();
}

// Looks at direct children only; among equal names the first in sibling order wins.
GameObject* GameObject::findChild(const std::string& childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

int GameObject::siblingIndex() const {
    // Roots have no parent to list them, so the scene's own list is searched.
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    GameObject* p = parent_;
    // Holding the detached pointer keeps the object alive while it is in no list. The parent is
    // read beforehand so the object returns to the same one.
    auto self = scene_->detach(*this);
    scene_->attach(std::move(self), p, index);
}

void GameObject::setAsLastSibling() { setSiblingIndex(-1); }

bool GameObject::isDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    // Moving an object under itself or its own descendant would close a loop, and the walks up the
    // parents would never end.
    if (newParent == this || (newParent && newParent->isDescendantOf(this))) return;
    // World placement and active state must be read before detaching, while the old parents still
    // count.
    Affine world = worldMatrix();
    Vec3 worldPos = worldPosition();
    bool wasActive = activeInHierarchy();
    auto self = scene_->detach(*this);
    scene_->attach(std::move(self), newParent, -1);
    if (keepWorld) {
        // Expresses the old world map in the new parent's space. World x 10 under an unrotated
        // parent at x 4 with scale 2 gives local x 3, and a world scale of 1 becomes 0.5.
        Affine parentInv = newParent ? newParent->worldMatrix().inverse() : Affine{};
        Affine local = parentInv * world;
        transform.localPosition = {local.tx, local.ty, worldPos.z - (newParent ? newParent->worldPosition().z : 0)};
        Vec2 s = local.scale();
        transform.localScale = {s.x, s.y, transform.localScale.z};
        transform.localRotation = local.rotationDeg();
    }
    // The object's own flag has not changed, but its new ancestors may switch it on or off.
    if (wasActive != activeInHierarchy()) scene_->activeChanged(*this);
}

std::string GameObject::path() const {
    std::string p;
    for (const GameObject* o = this; o; o = o->parent_) p = "/" + o->name + p;
    return p;
}

Affine GameObject::localMatrix() const {
    return Affine::trs(transform.localPosition.xy(), transform.localRotation,
                       {transform.localScale.x, transform.localScale.y});
}

Affine GameObject::worldMatrix() const {
    Affine m = localMatrix();
    // Each parent multiplies from the left, so the object's own map applies first and the root's
    // last.
    for (const GameObject* o = parent_; o; o = o->parent_) m = o->localMatrix() * m;
    return m;
}

Vec3 GameObject::worldPosition() const {
    Affine m = worldMatrix();
    float z = 0;
    // Depth simply adds up along the parents; their scale and rotation do not affect it.
    for (const GameObject* o = this; o; o = o->parent_) z += o->transform.localPosition.z;
    return {m.tx, m.ty, z};
}

void GameObject::setWorldPosition(Vec3 p) {
    float parentZ = 0;
    // Stays the identity for a root, whose local and world positions are the same.
    Affine parentInv;
    if (parent_) {
        parentInv = parent_->worldMatrix().inverse();
        parentZ = parent_->worldPosition().z;
    }
    Vec2 local = parentInv.apply(p.xy());
    transform.localPosition = {local.x, local.y, p.z - parentZ};
}

Vec2 GameObject::worldScale() const { return worldMatrix().scale(); }
float GameObject::worldRotation() const { return worldMatrix().rotationDeg(); }

Component* GameObject::componentByType(const std::string& type) const {
    // Matches the exact type name, so unlike getComponent() it does not find a derived type by its
    // base.
    for (auto& c : components_)
        if (c->typeName() == type) return c.get();
    return nullptr;
}

void GameObject::destroy() {
    if (destroyed_) return;
    scene_->markForRemoval(*this);
}

}  // namespace fh
