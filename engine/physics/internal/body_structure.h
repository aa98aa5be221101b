#pragma once
// Shapes and bodies: turns colliders and Rigidbodies into Bullet objects, and rebuilds what
// was marked dirty before the next step or query.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/internal/physics_records.h"

namespace engine {

class BodyStructure {
public:
    explicit BodyStructure(PhysicsRecords& records) : records_(records) {}

    void flush();
    // Takes the collider out of Bullet and out of its body, which is then rebuilt.
    void detach(ColliderSlot& s);
    // Mass, inertia, flags, gravity, constraints, sweeping and material from the Rigidbody.
    void applySettings(BodySlot& b);
    // The world's gravity (if the body uses it) plus the body's own pull.
    void applyGravity(BodySlot& b);
    // The body the collider moves with: the nearest Rigidbody at or above its object.
    BodySlot* ownerBodyOf(const Collider& c) const;

    static btTransform worldPoseOf(const GameObject& o);

private:
    void resolve(ColliderSlot& s);
    void takeOut(BodySlot& b);
    void placeStatic(ColliderSlot& s);
    void placeTriggerOnBody(ColliderSlot& s, BodySlot& owner);
    void rebuild(BodySlot& b);
    void placeAtTransform(BodySlot& b);
    void assembleShape(BodySlot& b);

    PhysicsRecords& records_;
};

}  // namespace engine
