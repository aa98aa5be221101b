#pragma once
// The physics service: one Bullet world per engine, stepped once per fixed step after every
// FixedUpdate, then that step's contact and trigger events go out on the main thread.
// Transforms are mirrored both ways: moved kinematic and static objects (and teleported
// dynamic ones) are pushed in before the step, awake dynamic bodies are written back after it.
// Kinematic and static objects moved between frames take the frame's steps to get there.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/collision.h"
#include "engine/physics/ray.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine_module.h"

namespace engine {

class Engine;
class Clock;
class Collider;
class PhysicsBookkeeping;

class PhysicsWorld : public EngineModule {
public:
    static constexpr float kDefaultGravityY = -9.81f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const char* moduleName() const override { return "physics"; }
    // Statics and kinematic bodies moved outside the fixed steps go there over the frame's
    // steps, so the simulation sees them move at a steady speed at any frame rate.
    void beginFrame() override;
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
    // Dynamic bodies awake in each step, summed over every step so far: what the simulation
    // costs grows with it.
    long long awakeBodySteps() const;

    // Where Rigidbody and the colliders keep their records (engine/physics/internal).
    PhysicsBookkeeping& bookkeeping();

private:
    struct Impl;
    // Made when first asked for: Bullet's pools (megabytes) cost nothing in a scene without
    // bodies, colliders or queries, such as the menu.
    class LazyImpl {
    public:
        explicit LazyImpl(const Clock& clock);
        ~LazyImpl();
        LazyImpl(const LazyImpl&) = delete;
        LazyImpl& operator=(const LazyImpl&) = delete;
        Impl* operator->() const;
        bool made() const { return made_ != nullptr; }

    private:
        const Clock& clock_;
        mutable std::unique_ptr<Impl> made_;
    };
    LazyImpl impl_;
    // Steps taken before the world was made.
    long long stepsBeforeWorld_ = 0;
};

}  // namespace engine
