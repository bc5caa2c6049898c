#pragma once
// 2D physics on Box2D, in world units: colliders, rigid bodies, triggers, point casts.
// Trigger hooks (onTriggerEnter/Stay/Exit) go to the components of both objects; at
// least one of the two must carry a Rigidbody2D.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"

namespace fh {

class Scene;

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;
    void fields(Fields& f) override;
    void onActivate() override;
    void onDeactivate() override;
    void* fixture = nullptr;  // the physics engine's handle
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 boxSize{1, 1};  // local units; [0,0] takes the object's rectangle size
    void fields(Fields& f) override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;  // local units
    void fields(Fields& f) override;
};

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    float linearDamping = 0;
    bool fixedRotation = true;
    void fields(Fields& f) override;
    void onActivate() override;
    void onDeactivate() override;
    void addForce(Vec2 force);
    void setVelocity(Vec2 v);
    Vec2 velocity() const;
};

class Physics {
public:
    Physics();
    ~Physics();
    // One fixed step: pushes moved objects into the world, steps, writes bodies back,
    // then runs trigger hooks.
    void step(Scene& scene, float dt);
    void clear();  // the scene is going away
    // Colliders of active objects at a world point whose layer is in the mask, front
    // (last drawn) first.
    std::vector<Collider2D*> pointCastAll(Vec2 world, std::uint32_t layerMask = 0xffffffffu);
    Collider2D* pointCast(Vec2 world, std::uint32_t layerMask = 0xffffffffu);
    Vec2 gravity{0, -9.81f};

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace fh
