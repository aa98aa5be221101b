#pragma once
// Which colliders touch: pairs found from Bullet's manifolds after each step, and the enter
// and exit events they give, delivered on the main thread after the step.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/ref.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal/physics_records.h"

namespace engine {

class ContactTracker {
public:
    explicit ContactTracker(PhysicsRecords& records) : records_(records) {}

    // Compares this step's touches with the pairs that stood and queues the events.
    void collect();
    void deliver();
    // The collider is going: its pairs go without events.
    void dropPairsOf(ColliderSlot& s);
    std::size_t pairCount() const { return pairs_.size(); }

private:
    enum class EventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

    struct Touch {
        std::uint64_t lo = 0, hi = 0;
        ColliderSlot* a = nullptr;  // the one with id lo
        ColliderSlot* b = nullptr;
        const btCollisionObject* objectA = nullptr;
        const btCollisionObject* objectB = nullptr;
        const btPersistentManifold* manifold = nullptr;
        bool touching = false;
    };

    struct Pair {
        std::uint64_t lo = 0, hi = 0;
        ColliderSlot* a = nullptr;
        ColliderSlot* b = nullptr;
        // The Bullet objects whose rest decides whether the pair can change.
        const btCollisionObject* objectA = nullptr;
        const btCollisionObject* objectB = nullptr;
    };

    struct RawContact {
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};  // from b towards a
        float separation = 0.0f;
    };

    struct PendingEvent {
        EventKind kind = EventKind::CollisionEnter;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};
        std::size_t firstContact = 0, contactCount = 0;
    };

    void addTouch(ColliderSlot* x, ColliderSlot* y, const btPersistentManifold* m, bool touching);
    void collectTouches();
    bool standsStill(const Pair& p) const;
    static bool frozen(const ColliderSlot& s);
    glm::vec3 preStepVelocityOf(const ColliderSlot& s) const;
    void queueEvent(const Pair& p, bool enter, std::size_t firstTouch, std::size_t endTouch);
    void copyContacts(const Pair& p, std::size_t firstTouch, std::size_t endTouch);
    void deliverTo(const PendingEvent& e, const Ref<Collider>& self, const Ref<Rigidbody>& selfBody,
                   const Ref<Collider>& other, const Ref<Rigidbody>& otherBody, const glm::vec3& selfVelocity,
                   const glm::vec3& otherVelocity, float normalSign);

    PhysicsRecords& records_;
    std::vector<const btPersistentManifold*> predictive_;
    std::vector<Touch> touches_;
    std::vector<Pair> pairs_, nextPairs_;
    std::vector<PendingEvent> events_;
    std::vector<RawContact> contacts_;
    Collision scratchCollision_;
};

}  // namespace engine
