#pragma once
// The physics world's own records: the Bullet world and one slot per body and per collider.
// Only engine/physics includes this; game code sees Rigidbody, the colliders and PhysicsWorld.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/internal/box_cylinder_contact.h"
#include "engine/physics/internal/slot_pool.h"

namespace engine {

class Collider;
class Component;
class GameObject;
class Rigidbody;
struct BodySlot;
struct ColliderSlot;
struct ContactPair;
struct PhysicsRecords;

// The Bullet manifolds a body or trigger takes part in, kept as Bullet makes and drops them, so
// the contacts of a step are read from what is awake instead of from every manifold.
struct LinkedManifold {
    const btPersistentManifold* manifold = nullptr;
    // The pair this manifold (of two single shapes) showed last; valid while the pair record
    // still has the same generation.
    ContactPair* pair = nullptr;
    std::uint32_t generation = 0;
};

struct ContactLinks {
    std::vector<LinkedManifold> manifolds;
};

// One of a collider's touching pairs, with the collider on the other side.
struct PairLink {
    const ColliderSlot* other = nullptr;
    ContactPair* pair = nullptr;
};

namespace physics_detail {

// Broadphase groups. Bullet pairs two objects only when each one's group is in the other's mask,
// which gives the engine's rules: statics never meet statics, triggers need a body on one side,
// kinematic bodies meet only what can be pushed or reported.
inline constexpr int kDynamicGroup = 1 << 0;
inline constexpr int kKinematicGroup = 1 << 1;
inline constexpr int kStaticGroup = 1 << 2;
inline constexpr int kBodyTriggerGroup = 1 << 3;
inline constexpr int kStaticTriggerGroup = 1 << 4;
inline constexpr int kQueryGroup = 1 << 5;

inline constexpr int kDynamicMask =
    kDynamicGroup | kKinematicGroup | kStaticGroup | kBodyTriggerGroup | kStaticTriggerGroup | kQueryGroup;
inline constexpr int kKinematicMask = kDynamicGroup | kBodyTriggerGroup | kStaticTriggerGroup | kQueryGroup;
inline constexpr int kStaticMask = kDynamicGroup | kBodyTriggerGroup | kQueryGroup;
inline constexpr int kBodyTriggerMask =
    kDynamicGroup | kKinematicGroup | kStaticGroup | kBodyTriggerGroup | kStaticTriggerGroup | kQueryGroup;
inline constexpr int kStaticTriggerMask = kDynamicGroup | kKinematicGroup | kBodyTriggerGroup | kQueryGroup;
inline constexpr int kEveryGroup = -1;

// A manifold point this close (or closer) counts as touching; the pair stays touching until
// Bullet drops its last point, so resting contacts do not flicker between enter and exit.
inline constexpr float kTouchDistance = 0.005f;

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

inline bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline btTransform poseOf(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBt(glm::normalize(rotation)), toBt(position));
}

// Changes whenever the object or one of its parents moved, turned, rescaled or was reparented.
std::uint64_t signatureOf(const GameObject* o, const GameObject* stopAt = nullptr);

// The object takes its body's pose, and its signature is taken again so the move is not pushed back.
void writeBodyPoseToObject(BodySlot& b);

// A move this large within one frame is a placement (a respawn, a reset), made at once.
bool isPlacementJump(const btTransform& from, const btTransform& to);

// The body a Bullet object belongs to: a rigid body's own, or the one a trigger follows.
BodySlot* bodyBehind(const btCollisionObject& o);

// Bullet's user index of a body keeps the step it was last found awake at the start of. Only
// compared for equality with the current step, so the wrap after 2^32 steps is harmless.
inline int stepMark(long long step) { return static_cast<int>(static_cast<std::uint32_t>(step)); }

// The component's object for a warning.
std::string whereIs(const Component& c);

// I^-1 * torque in world axes.
btVector3 angularChange(const btRigidBody& body, const btVector3& torque);

}  // namespace physics_detail

struct ColliderSlot {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's, read here by the pass over every static
    std::uint64_t id = 0;
    std::size_t index = 0;  // in PhysicsRecords::colliders
    // The body it moves with (as part of its shape, or as a trigger that follows it).
    BodySlot* owner = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers on bodies have a collision object of their own.
    std::unique_ptr<btCollisionObject> object;
    // Shape pose in the owner body's frame, or (static) in its object's frame.
    btTransform offset = btTransform::getIdentity();
    glm::vec3 builtScale{1.0f};
    std::uint64_t signature = 0;
    float volume = 0.0f;
    float innerRadius = 0.0f;
    // The touching pairs it is part of (owned by the contact tracker).
    std::vector<PairLink> pairs;
    // Triggers on bodies only: statics rest, their manifolds are found from the body side.
    ContactLinks links;
    // Statics: on the way to their transform over this frame's steps; or moved by a query
    // since the last step (whose pose the object's interpolation transform keeps).
    bool gliding = false;
    bool movedBetweenSteps = false;
    // Triggers on bodies: moved lately, up to this step; their pairs with what rests are
    // looked at again only then.
    long long movedUntilStep = -1;
    bool trigger = false;
    bool inWorld = false;
    bool isStatic = false;
    bool dirty = false;
};

struct RiderGroup;

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    GameObject* object = nullptr;  // the rigidbody's, read here by the pass over every body
    std::size_t index = 0;  // in PhysicsRecords::bodies
    SlotPool<btRigidBody>::Handle body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot*> solids;    // children of the compound, in order
    std::vector<ColliderSlot*> triggers;  // follow the body
    int collidersOnChildren = 0;          // of solids and triggers, those not on the body's object
    std::uint64_t signature = 0;
    // Accumulated for the next step: forces (N), accelerations, torques (N m), angular accelerations.
    btVector3 force{0, 0, 0}, acceleration{0, 0, 0}, torque{0, 0, 0}, angularAcceleration{0, 0, 0};
    bool hasPending = false;  // and listed in PhysicsRecords::forced
    btVector3 preStepVelocity{0, 0, 0};
    btVector3 asleepVelocity{0, 0, 0};  // as the step in which it fell asleep left it
    // The step whose start found the body awake; its pre-step velocity holds only for that step.
    long long awakeForStep = -1;
    ContactLinks links;
    std::optional<btVector3> movePosition;  // and listed in PhysicsRecords::movers
    std::optional<btQuaternion> moveRotation;
    // The rigidbody's drag, as last applied: read for every awake body each step.
    float drag = 0.0f, angularDrag = 0.0f;
    // Resting on a kinematic body: carried along asleep (see CarriedRiders), or at rest on
    // `ridingOn` since `ridingSince` (up to the step `ridingSeen`).
    RiderGroup* carriedIn = nullptr;
    const BodySlot* ridingOn = nullptr;
    long long ridingSince = -1, ridingSeen = -1;
    // Kinematic bodies: as for statics (Bullet keeps the last step's pose in the interpolation
    // transform and derives the velocity from it).
    bool gliding = false;
    bool movedBetweenSteps = false;
    bool kinematic = false;
    bool inWorld = false;
    bool dirty = false;
    // Put to sleep before it joined the world: it joins asleep.
    bool joinsAsleep = false;
};

namespace physics_detail {

// The collider a Bullet object (and, for a compound, its child) stands for.
inline ColliderSlot* slotOf(const btCollisionObject* o, int child) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getNumChildShapes() == 0) return nullptr;
        if (child < 0 || child >= compound->getNumChildShapes()) child = 0;
        shape = compound->getChildShape(child);
    }
    return static_cast<ColliderSlot*>(shape->getUserPointer());
}

// The links of a body or of a trigger on a body; none for statics and foreign objects.
ContactLinks* linksOf(const btCollisionObject* o);

// Lists each manifold with the bodies and triggers it joins while it exists. Predictive CCD
// manifolds live for one step only and are read from the world instead.
class ManifoldDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    // Off while Bullet makes and drops its predictive manifolds: those of the last step may
    // name bodies that are gone since.
    bool listing = true;
    // The steps done so far, for the pairs of resting triggers.
    const long long* steps = nullptr;
    // For the bodies carried asleep.
    PhysicsRecords* records = nullptr;
    // The manifolds of one pair, looked at in the near callback.
    btManifoldArray pairManifolds;
};

// A trigger on a body that has not moved, with something that rests too: the pair's manifold
// stays as it was found, and Bullet need not look again.
bool restingTriggerPair(const btCollisionObject& a, const btCollisionObject& b, long long steps);
// A box trigger that wholly holds the other side, or overlaps a box, and touched it after the
// last look: it still does, and its manifold stands as it is (Bullet would find the depth of a
// deep overlap, or the points of two boxes, which a trigger does not report).
bool triggerStillHolds(const btBroadphasePair& pair, btManifoldArray& scratch);
// Two shapes of which one is round (a sphere or an upright cylinder) and the other round or a
// box, with no contact points, and further apart than Bullet keeps contacts at: the pair's
// bounds overlap, but the costly closest-point search would find nothing.
bool apartBeyondContact(const btBroadphasePair& pair, btManifoldArray& scratch);
void nearCallbackSkippingRestingTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                         const btDispatcherInfo& info);

// A subclass to see which manifolds are Bullet's predictive CCD contacts of this step.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(ManifoldDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), manifolds_(*dispatcher) {}
    void predictiveManifolds(std::vector<const btPersistentManifold*>& out) const {
        out.clear();
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) out.push_back(m_predictiveManifolds[i]);
    }

protected:
    // Bullet predicts the motion of every body, resting ones too (whose prediction nothing reads).
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
    void createPredictiveContacts(btScalar timeStep) override {
        manifolds_.listing = false;
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        manifolds_.listing = true;
    }

private:
    ManifoldDispatcher& manifolds_;
};

}  // namespace physics_detail

// Dynamic bodies at rest on a kinematic body, and on each other, that it carries along asleep:
// Bullet neither simulates them nor looks at their pairs with the carrier or with each other.
struct RiderGroup {
    BodySlot* carrier = nullptr;
    btTransform carrierPose;  // when the riders were last moved
    std::vector<BodySlot*> riders;
};

struct PhysicsRecords {
    PhysicsRecords();
    ~PhysicsRecords();
    PhysicsRecords(const PhysicsRecords&) = delete;
    PhysicsRecords& operator=(const PhysicsRecords&) = delete;

    static btDefaultCollisionConstructionInfo poolSizes();

    // Declared before the Bullet world: the slots hold what the world points to.
    btEmptyShape emptyShape;
    SlotPool<btRigidBody> bulletBodyPool;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    btDefaultCollisionConfiguration config{poolSizes()};
    physics_detail::BoxCylinderCreateFunc boxCylinderContacts{config};
    physics_detail::ManifoldDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics_detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<ColliderSlot*> statics;
    std::vector<BodySlot*> dirtyBodies;
    std::vector<ColliderSlot*> dirtyColliders;
    // Bodies with forces queued, and bodies with a MovePosition / MoveRotation target, for the next step.
    std::vector<BodySlot*> forced;
    std::vector<BodySlot*> movers;
    bool structureDirty = false;
    // Something was added, removed or rebuilt since contacts were last collected.
    bool structureChangedSinceContacts = false;
    long long steps = 0;
    // Summed over the steps: the dynamic bodies Bullet simulated (awake ones).
    long long awakeBodySteps = 0;

    // Rebuilt before the next step or query.
    void markDirty(ColliderSlot* s);
    void markDirty(BodySlot* b);
    // Bullet does not wake bodies resting on a static object that moved or went.
    void wakeBodiesAround(const btCollisionObject& object);
    // A trigger on a body that moved: its pairs are looked at in the next step.
    void wakeTrigger(ColliderSlot& s) { s.movedUntilStep = steps + 1; }
    std::vector<std::unique_ptr<RiderGroup>> riderGroups;
    // The body is carried, or carries: its riders go back to the simulation, moving as they
    // were carried.
    void releaseRiders(const BodySlot& b);
    void releaseGroup(RiderGroup* g);
    // Two objects carried together (or one carrying the other): their pair cannot change.
    static bool carriedTogether(const btCollisionObject& a, const btCollisionObject& b);
    // A rider's pair with anything else: the rider is back in the simulation.
    void releaseIfCarried(const btCollisionObject& o);
};

}  // namespace engine
