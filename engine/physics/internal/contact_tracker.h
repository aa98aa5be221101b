#pragma once
// Which colliders touch: pairs found from Bullet's manifolds after each step, and the enter
// and exit events they give, delivered on the main thread after the step. A step reads only
// the manifolds and pairs of what is awake; resting pairs stand as they were.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/ref.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal/physics_records.h"

namespace engine {

struct ContactPair {
    std::uint64_t lo = 0, hi = 0;
    ColliderSlot* a = nullptr;  // the one with id lo; null while the record is free
    ColliderSlot* b = nullptr;
    long long seenInStep = -1;
    // Goes up each time the record is reused, so that old references to it can tell.
    std::uint32_t generation = 0;
};

class ContactTracker {
public:
    explicit ContactTracker(PhysicsRecords& records) : records_(records) {}

    // Compares this step's touches with the pairs that stood and queues the events.
    void collect();
    void deliver();
    // The collider is going: its pairs go without events.
    void dropPairsOf(ColliderSlot& s);
    std::size_t pairCount() const { return livePairs_; }

private:
    enum class EventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

    // A touch of two colliders that stood in no pair before this step.
    struct Touch {
        std::uint64_t lo = 0, hi = 0;
        ColliderSlot* a = nullptr;  // the one with id lo
        ColliderSlot* b = nullptr;
        const btPersistentManifold* manifold = nullptr;
        LinkedManifold* link = nullptr;  // learns the pair if one opens
        std::size_t order = 0;  // Bullet's order of manifolds and points, whatever order they were read in
        bool touching = false;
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

    void readEveryManifold();
    void readAwakeManifolds();
    void readLinks(ContactLinks& links, const btCollisionObject* self);
    void readManifold(const btPersistentManifold* m, bool swept, LinkedManifold* link);
    void noteTouch(ColliderSlot* x, ColliderSlot* y, const btPersistentManifold* m, int point, bool touching,
                   LinkedManifold* link);
    static bool knownPair(const LinkedManifold& l);
    ContactPair* pairOf(const ColliderSlot* lo, const ColliderSlot* hi) const;
    void findEveryEndedPair();
    void findEndedPairsOfAwake();
    void noteIfEnded(ContactPair* p);
    void listBodyTriggers();
    void queueChanges();
    ContactPair* openPair(const Touch& t);
    void closePair(ContactPair* p);
    static void unlink(std::vector<PairLink>& list, const ContactPair* p);
    static bool readFromOwnSide(const btCollisionObject* o);
    static bool frozen(const ColliderSlot& s);
    glm::vec3 preStepVelocityOf(const ColliderSlot& s) const;
    void queueEvent(const ContactPair& p, bool enter, std::size_t firstTouch, std::size_t endTouch);
    void copyContacts(const ContactPair& p, std::size_t firstTouch, std::size_t endTouch);
    void deliverTo(const PendingEvent& e, const Ref<Collider>& self, const Ref<Rigidbody>& selfBody,
                   const Ref<Collider>& other, const Ref<Rigidbody>& otherBody, const glm::vec3& selfVelocity,
                   const glm::vec3& otherVelocity, float normalSign);

    PhysicsRecords& records_;
    std::vector<const btPersistentManifold*> predictive_;
    // Triggers that follow bodies: always awake. Listed again after each change of structure.
    std::vector<ColliderSlot*> bodyTriggers_;
    std::vector<Touch> fresh_;
    bool freshTouching_ = false;
    std::vector<ContactPair*> ended_;
    // Pair records keep their address: colliders list the pairs they are part of.
    std::deque<ContactPair> pairStore_;
    std::vector<ContactPair*> freePairs_;
    std::size_t livePairs_ = 0;
    std::vector<PendingEvent> events_;
    std::vector<RawContact> contacts_;
    Collision scratchCollision_;
};

}  // namespace engine
