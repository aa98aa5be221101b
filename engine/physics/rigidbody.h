#pragma once
// A body the physics moves: mass, drag, gravity, velocities, forces and torques. Its colliders
// are the ones on its object and on children without a Rigidbody of their own.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/component.h"

namespace engine {

class PhysicsBookkeeping;
struct BodySlot;

// How a force or torque changes the motion (m: mass, or the inertia tensor for torques;
// dt: the physics step).
enum class ForceMode {
    Force,          // dv = F / m * dt, spread over the next step
    Acceleration,   // dv = F * dt, spread over the next step
    Impulse,        // dv = F / m, at once
    VelocityChange  // dv = F, at once
};

enum class CollisionDetectionMode {
    Discrete,
    // Sweeps the body when it moves further than its own thickness in one step, so a fast ball
    // cannot pass through a can or a thin wall.
    Continuous
};

// Axes the body may not move along or turn about; combine with |.
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation
    };
};

class Rigidbody : public Component {
    TT_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    // A copy has the same settings and starts at rest.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    // Velocity is scaled by max(0, 1 - drag * step) every step; the same for angularDrag.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A steady acceleration of the body's own (m/s^2), added to gravity (if used) every step.
    // Like gravity it is no push from outside: a body resting under it still falls asleep.
    glm::vec3 ownPull() const { return ownPull_; }
    void setOwnPull(const glm::vec3& acceleration);
    // Moved only by MovePosition / MoveRotation or its transform; pushes, is never pushed.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    int constraints() const { return constraints_; }
    void setConstraints(int constraints);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    // Radians per second about world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);

    // The body's pose; setting it teleports the body (and its transform).
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    // Moves a kinematic body there during the next step, pushing what is in the way; a
    // dynamic body is placed there.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // The force is given in the body's own axes.
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the push plus the turn it gives about the body's centre.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position` (first lowered by `upwardsModifier` along y) with
    // force * (1 - d / radius), d being the distance from the lowered point to the body's
    // centre; nothing beyond the radius. A radius of 0 reaches everywhere with the full force.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Principal moments of inertia in the body's axes (kg m^2).
    glm::vec3 inertiaTensor() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void reflect(Reflector<Rigidbody>& r);
    BodySlot* physicsSlot() const { return slot_; }

private:
    void settingsChanged();
    bool acceptVector(const glm::vec3& v, const char* what) const;
    bool acceptNumber(float v, const char* what) const;
    bool acceptRotation(const glm::quat& q, const char* what) const;

    PhysicsBookkeeping* world_ = nullptr;
    BodySlot* slot_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    glm::vec3 ownPull_{0.0f};
    bool isKinematic_ = false;
    int constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Continuous;
};

}  // namespace engine
