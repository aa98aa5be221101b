#pragma once
// What Rigidbody and the colliders tell the physics world, and ask of it. Not for game code:
// game code goes through Rigidbody, the colliders, Physics and PhysicsWorld.
#include <cstddef>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/internal/body_structure.h"
#include "engine/physics/internal/contact_tracker.h"
#include "engine/physics/internal/physics_records.h"
#include "engine/physics/internal/transform_sync.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class PhysicsBookkeeping {
public:
    PhysicsBookkeeping(PhysicsRecords& records, BodyStructure& structure, TransformSync& sync, ContactTracker& contacts)
        : records_(records), structure_(structure), sync_(sync), contacts_(contacts) {}

    BodySlot* addBody(Rigidbody& body);
    void removeBody(BodySlot* slot);
    // Mass, drag, gravity, kinematic, constraints or detection mode changed.
    void bodySettingsChanged(BodySlot* slot);
    void dragChanged(BodySlot* slot);
    // The body's object was switched on or off.
    void bodyPlacementChanged(BodySlot* slot);
    ColliderSlot* addCollider(Collider& collider);
    void removeCollider(ColliderSlot* slot);
    // Shape, trigger flag, material, or the collider was switched on or off.
    void colliderChanged(ColliderSlot* slot);
    Rigidbody* rigidbodyOf(const ColliderSlot* slot) const;

    glm::vec3 velocity(const BodySlot* slot) const;
    void setVelocity(BodySlot* slot, const glm::vec3& v);
    glm::vec3 angularVelocity(const BodySlot* slot) const;
    void setAngularVelocity(BodySlot* slot, const glm::vec3& w);
    glm::vec3 bodyPosition(const BodySlot* slot) const;
    glm::quat bodyRotation(const BodySlot* slot) const;
    void teleport(BodySlot* slot, const std::optional<glm::vec3>& position, const std::optional<glm::quat>& rotation);
    void moveKinematic(BodySlot* slot, const std::optional<glm::vec3>& position,
                       const std::optional<glm::quat>& rotation);
    // World-space force and torque, turned into velocity changes as the mode says.
    void applyForce(BodySlot* slot, const glm::vec3& force, const glm::vec3& torque, ForceMode mode);
    void sleep(BodySlot* slot);
    void wakeUp(BodySlot* slot);
    bool isSleeping(const BodySlot* slot) const;
    glm::vec3 inertiaTensor(const BodySlot* slot);

private:
    void queueForces(BodySlot& slot);
    static bool touchesKinematic(const BodySlot& slot);

    PhysicsRecords& records_;
    BodyStructure& structure_;
    TransformSync& sync_;
    ContactTracker& contacts_;
};

}  // namespace engine
