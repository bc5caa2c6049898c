#pragma once
// 2D physics on Box2D, in world units: colliders, rigid bodies, triggers, point casts.
// Trigger hooks (onTriggerEnter/Stay/Exit) go to the enabled components of both
// colliders' objects, each with the other collider; at least one of the two must belong
// to a Rigidbody2D. A pair is a trigger pair when either collider is a trigger.
//
// - A collider belongs to the body of the nearest object, itself or an ancestor, with an
//   enabled Rigidbody2D; colliders of one body never meet each other. Without one it is
//   a static body of its own, placed from its object.
// - Shapes are in the object's local units through its world matrix (a UI collider under
//   a canvas is in reference units); a box of size [0,0] takes transform.size. A change
//   of scale or size rebuilds the shape at the next step or cast.
// - Each step, in order: bodies follow objects moved by code, the world steps, dynamic
//   bodies write their position back, then exit, enter and stay hooks run (stay at every
//   step of an overlap, the entering one included).
// - Kinematic bodies are moved by code (or by their velocity) and never pushed.
// - A collider that goes inactive sends exit at once to the partners that heard its
//   enter; its own object gets no further hooks.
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
    // first: later in hierarchy order (children after their parent) is in front.
    std::vector<Collider2D*> pointCastAll(Vec2 world, std::uint32_t layerMask = 0xffffffffu);
    Collider2D* pointCast(Vec2 world, std::uint32_t layerMask = 0xffffffffu);
    Vec2 gravity{0, -9.81f};

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace fh
