#pragma once
// The physics service: one Bullet world per engine, stepped once per fixed step after every
// FixedUpdate, then that step's contact and trigger events go out on the main thread.
// Transforms are mirrored both ways: moved kinematic and static objects (and teleported
// dynamic ones) are pushed in before the step, awake dynamic bodies are written back after it.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/collision.h"
#include "engine/physics/ray.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine_module.h"

namespace engine {

class Engine;
class Collider;
struct ColliderSlot;

class PhysicsWorld : public EngineModule {
public:
    static constexpr float kDefaultGravityY = -9.81f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const char* moduleName() const override { return "physics"; }
    void fixedStep(float step) override;

    static PhysicsWorld* of(Engine& engine);

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // Queries see solid colliders and triggers alike, never switched-off colliders or
    // inactive objects. maxDistance may be infinite.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius);

    // Figures for tests, benchmarks and the inspector.
    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    std::size_t touchingPairCount() const;
    long long stepCount() const;

    // --- Bookkeeping for Rigidbody and the colliders, not for game code -----------------------
    BodySlot* addBody(Rigidbody& body);
    void removeBody(BodySlot* slot);
    // Mass, drag, gravity, kinematic, constraints or detection mode changed.
    void bodySettingsChanged(BodySlot* slot);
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
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
