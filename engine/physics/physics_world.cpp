#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

// Broadphase groups. Bullet pairs two objects only when each one's group is in the other's mask,
// which gives the engine's rules: statics never meet statics, triggers need a body on one side,
// kinematic bodies meet only what can be pushed or reported.
constexpr int kDynamicGroup = 1 << 0;
constexpr int kKinematicGroup = 1 << 1;
constexpr int kStaticGroup = 1 << 2;
constexpr int kBodyTriggerGroup = 1 << 3;
constexpr int kStaticTriggerGroup = 1 << 4;
constexpr int kQueryGroup = 1 << 5;

constexpr int kDynamicMask =
    kDynamicGroup | kKinematicGroup | kStaticGroup | kBodyTriggerGroup | kStaticTriggerGroup | kQueryGroup;
constexpr int kKinematicMask = kDynamicGroup | kBodyTriggerGroup | kStaticTriggerGroup | kQueryGroup;
constexpr int kStaticMask = kDynamicGroup | kBodyTriggerGroup | kQueryGroup;
constexpr int kBodyTriggerMask =
    kDynamicGroup | kKinematicGroup | kStaticGroup | kBodyTriggerGroup | kStaticTriggerGroup | kQueryGroup;
constexpr int kStaticTriggerMask = kDynamicGroup | kKinematicGroup | kBodyTriggerGroup | kQueryGroup;
constexpr int kEveryGroup = -1;

// A manifold point this close (or closer) counts as touching; the pair stays touching until
// Bullet drops its last point, so resting contacts do not flicker between enter and exit.
constexpr float kTouchDistance = 0.005f;
// A body slower than this for kSleepDelay seconds rests until something wakes it. For things
// the size of a can this is about the energy at which conventional engines let bodies sleep.
constexpr float kSleepLinearSpeed = 0.1f;   // m/s
constexpr float kSleepAngularSpeed = 0.5f;  // rad/s
constexpr float kSleepDelay = 0.5f;         // s
// Bullet's round shapes roll without loss; real cans and balls slow down and come to rest
// within a few metres.
constexpr float kRollingResistance = 0.02f;
// Bullet rounds convex shapes by their margin: small enough that a can's rim still carries the
// can above it, large enough that resting contacts rarely need the costly penetration solver.
constexpr float kMarginPerHalfExtent = 0.08f;
constexpr float kMaxShapeMargin = 0.04f;
constexpr float kMinLength = 1e-4f;
constexpr float kPi = 3.14159265358979f;

btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

btTransform poseOf(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBt(glm::normalize(rotation)), toBt(position));
}

// Changes whenever the object or one of its parents moved, turned, rescaled or was reparented.
std::uint64_t signatureOf(const GameObject* o, const GameObject* stopAt = nullptr) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    for (; o && o != stopAt; o = o->parent()) {
        mix(o->transform().changeCount());
        mix(reinterpret_cast<std::uintptr_t>(o));
    }
    return h;
}

std::string whereIs(const Component& c) {
    return c.gameObject() ? "'" + c.gameObject()->path() + "'" : std::string("an unattached component");
}

float marginFor(float smallestHalfExtent) {
    return std::clamp(kMarginPerHalfExtent * smallestHalfExtent, 0.001f, kMaxShapeMargin);
}

// A subclass only to see which manifolds are Bullet's predictive CCD contacts of this step.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void predictiveManifolds(std::vector<const btPersistentManifold*>& out) const {
        out.clear();
        for (int i = 0; i < m_predictiveManifolds.size(); ++i) out.push_back(m_predictiveManifolds[i]);
    }
};

enum class EventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

}  // namespace

// --- Records ---------------------------------------------------------------------------------

struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    std::size_t index = 0;  // in Impl::colliders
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
    int pairCount = 0;
    bool trigger = false;
    bool inWorld = false;
    bool isStatic = false;
    bool dirty = false;
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    std::size_t index = 0;  // in Impl::bodies
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot*> solids;    // children of the compound, in order
    std::vector<ColliderSlot*> triggers;  // follow the body
    int collidersOnChildren = 0;          // of solids and triggers, those not on the body's object
    std::uint64_t signature = 0;
    // Accumulated for the next step: forces (N), accelerations, torques (N m), angular accelerations.
    btVector3 force{0, 0, 0}, acceleration{0, 0, 0}, torque{0, 0, 0}, angularAcceleration{0, 0, 0};
    bool hasPending = false;
    btVector3 preStepVelocity{0, 0, 0};
    std::optional<btVector3> movePosition;
    std::optional<btQuaternion> moveRotation;
    bool wasActive = false;
    bool kinematic = false;
    bool inWorld = false;
    bool dirty = false;
};

namespace {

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

bool keyLess(std::uint64_t alo, std::uint64_t ahi, std::uint64_t blo, std::uint64_t bhi) {
    return alo != blo ? alo < blo : ahi < bhi;
}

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

}  // namespace

// --- The world -------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    Impl() {
        // Bullet keeps the sleep delay process-wide; every world we make wants the same one.
        gDeactivationTime = kSleepDelay;
        world.setGravity(btVector3(0, kDefaultGravityY, 0));
        // We update the bounds of static objects ourselves when they move.
        world.setForceUpdateAllAabbs(false);
        querySphere.setUserPointer(nullptr);
        queryObject.setCollisionShape(&querySphere);
    }

    ~Impl() {
        // Take everything out of Bullet before the slots go.
        for (auto& b : bodies)
            if (b->inWorld) world.removeRigidBody(b->body.get());
        for (auto& c : colliders)
            if (c->inWorld) world.removeCollisionObject(c->object.get());
    }

    // Room for the contacts of a level of a few hundred cans without allocating; bigger scenes
    // still work, Bullet then allocates each further contact pair as it appears.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }

    // Declared before the Bullet world: the slots hold what the world points to.
    btEmptyShape emptyShape;
    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<ColliderSlot*> statics;
    std::vector<BodySlot*> dirtyBodies;
    std::vector<ColliderSlot*> dirtyColliders;
    bool structureDirty = false;

    std::vector<const btPersistentManifold*> predictive;
    std::vector<Touch> touches;
    std::vector<Pair> pairs, nextPairs;
    std::vector<PendingEvent> events;
    std::vector<RawContact> contacts;
    Collision scratchCollision;
    long long steps = 0;
    bool structureChangedSinceContacts = false;

    // -- structure --

    void markDirty(ColliderSlot* s) {
        if (!s || s->dirty) return;
        s->dirty = true;
        dirtyColliders.push_back(s);
        structureDirty = true;
    }
    void markDirty(BodySlot* b) {
        if (!b || b->dirty) return;
        b->dirty = true;
        dirtyBodies.push_back(b);
        structureDirty = true;
    }

    void flushStructure() {
        if (!structureDirty) return;
        structureDirty = false;
        structureChangedSinceContacts = true;
        // Colliders first: they decide which body they join; bodies then rebuild their shapes.
        for (std::size_t i = 0; i < dirtyColliders.size(); ++i) {
            ColliderSlot* s = dirtyColliders[i];
            s->dirty = false;
            resolve(*s);
        }
        dirtyColliders.clear();
        for (std::size_t i = 0; i < dirtyBodies.size(); ++i) {
            BodySlot* b = dirtyBodies[i];
            b->dirty = false;
            rebuild(*b);
        }
        dirtyBodies.clear();
    }

    static bool wantsPhysics(const Collider& c) {
        return c.enabled() && c.gameObject() && c.gameObject()->activeInHierarchy();
    }

    BodySlot* ownerBodyOf(const Collider& c) const {
        for (const GameObject* o = c.gameObject(); o; o = o->parent())
            if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->physicsSlot()) return rb->physicsSlot();
        return nullptr;
    }

    void detach(ColliderSlot& s) {
        if (s.inWorld) {
            // What rested on it must notice that it is gone.
            wakeBodiesAround(*s.object);
            world.removeCollisionObject(s.object.get());
            s.inWorld = false;
        }
        if (s.isStatic) {
            statics.erase(std::find(statics.begin(), statics.end(), &s));
            s.isStatic = false;
        }
        if (BodySlot* owner = s.owner) {
            auto dropFrom = [&s](std::vector<ColliderSlot*>& list) {
                auto it = std::find(list.begin(), list.end(), &s);
                if (it == list.end()) return false;
                list.erase(it);
                return true;
            };
            const bool member = dropFrom(owner->solids);
            if (member) {
                // The body's shape holds this collider's: out of the world until it is rebuilt.
                takeOut(*owner);
                markDirty(owner);
            }
            if (member || dropFrom(owner->triggers))
                if (s.collider->gameObject() != owner->rigidbody->gameObject()) --owner->collidersOnChildren;
            s.owner = nullptr;
        }
    }

    void takeOut(BodySlot& b) {
        if (b.inWorld) {
            wakeBodiesAround(*b.body);
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        b.body->setCollisionShape(&emptyShape);
        b.compound.reset();
    }

    void resolve(ColliderSlot& s) {
        detach(s);
        s.object.reset();
        s.shape.reset();
        Collider& c = *s.collider;
        if (!wantsPhysics(c)) return;
        const Transform& t = c.gameObject()->transform();
        buildShape(s, c.geometry(), t.lossyScale());
        s.trigger = c.isTrigger();
        s.signature = signatureOf(c.gameObject());
        if (BodySlot* owner = ownerBodyOf(c)) {
            s.owner = owner;
            // Attached colliders watch only their pose relative to the body.
            s.signature = signatureOf(c.gameObject(), owner->rigidbody->gameObject());
            if (c.gameObject() != owner->rigidbody->gameObject()) ++owner->collidersOnChildren;
            if (s.trigger) {
                owner->triggers.push_back(&s);
                placeTriggerOnBody(s, *owner);
            } else {
                owner->solids.push_back(&s);
                markDirty(owner);
            }
            return;
        }
        placeStatic(s);
    }

    void buildShape(ColliderSlot& s, const ColliderGeometry& g, const glm::vec3& scale) {
        const glm::vec3 a = glm::abs(scale);
        auto atLeast = [](float v) { return std::max(v, kMinLength); };
        switch (g.shape) {
            case ColliderShape::Box: {
                const glm::vec3 half{atLeast(g.size.x * a.x * 0.5f), atLeast(g.size.y * a.y * 0.5f),
                                     atLeast(g.size.z * a.z * 0.5f)};
                const float smallest = std::min({half.x, half.y, half.z});
                auto box = std::make_unique<btBoxShape>(toBt(half));
                box->setMargin(marginFor(smallest));
                s.shape = std::move(box);
                s.volume = 8.0f * half.x * half.y * half.z;
                s.innerRadius = smallest;
                break;
            }
            case ColliderShape::Sphere: {
                const float r = atLeast(g.radius * std::max({a.x, a.y, a.z}));
                s.shape = std::make_unique<btSphereShape>(r);
                s.volume = 4.0f / 3.0f * kPi * r * r * r;
                s.innerRadius = r;
                break;
            }
            case ColliderShape::Capsule: {
                const int axis = std::clamp(g.direction, 0, 2);
                const float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
                const float r = atLeast(g.radius * across);
                const float straight = std::max(0.0f, g.height * a[axis] - 2.0f * r);
                if (axis == 0) {
                    s.shape = std::make_unique<btCapsuleShapeX>(r, straight);
                } else if (axis == 1) {
                    s.shape = std::make_unique<btCapsuleShape>(r, straight);
                } else {
                    s.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
                }
                s.volume = kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
                s.innerRadius = r;
                break;
            }
            case ColliderShape::Cylinder: {
                const float r = atLeast(g.radius * std::max(a.x, a.z));
                const float halfHeight = atLeast(g.height * a.y * 0.5f);
                auto cylinder = std::make_unique<btCylinderShape>(btVector3(r, halfHeight, r));
                cylinder->setMargin(marginFor(std::min(r, halfHeight)));
                s.shape = std::move(cylinder);
                s.volume = kPi * r * r * 2.0f * halfHeight;
                s.innerRadius = std::min(r, halfHeight);
                break;
            }
        }
        s.shape->setUserPointer(&s);
        s.builtScale = scale;
        // The centre is given in the object's axes and grows with its scale.
        s.offset = btTransform(btQuaternion::getIdentity(), toBt(g.center * scale));
    }

    // The shape's pose in the frame of `frame` (the body's object).
    static btTransform relativePose(const GameObject& frame, const GameObject& object, const btTransform& shapeOffset) {
        const Transform& f = frame.transform();
        const Transform& o = object.transform();
        const glm::quat inv = glm::inverse(f.rotation());
        const glm::vec3 position = inv * (o.position() - f.position());
        const glm::quat rotation = inv * o.rotation();
        return poseOf(position, rotation) * shapeOffset;
    }

    static btTransform worldPoseOf(const GameObject& o) {
        return poseOf(o.transform().position(), o.transform().rotation());
    }

    void placeStatic(ColliderSlot& s) {
        Collider& c = *s.collider;
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(s.shape.get());
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->setFriction(std::sqrt(c.friction()));
        object->setRestitution(std::sqrt(c.bounciness()));
        object->setWorldTransform(worldPoseOf(*c.gameObject()) * s.offset);
        s.object = std::move(object);
        world.addCollisionObject(s.object.get(), s.trigger ? kStaticTriggerGroup : kStaticGroup,
                                 s.trigger ? kStaticTriggerMask : kStaticMask);
        // Statics rest, so resting bodies on them skip the narrow phase until something moves.
        s.object->setActivationState(ISLAND_SLEEPING);
        s.inWorld = true;
        s.isStatic = true;
        statics.push_back(&s);
    }

    void placeTriggerOnBody(ColliderSlot& s, BodySlot& owner) {
        GameObject& bodyObject = *owner.rigidbody->gameObject();
        s.offset = relativePose(bodyObject, *s.collider->gameObject(), s.offset);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(s.shape.get());
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->forceActivationState(DISABLE_DEACTIVATION);
        object->setWorldTransform(owner.body->getWorldTransform() * s.offset);
        s.object = std::move(object);
        if (owner.inWorld) {
            world.addCollisionObject(s.object.get(), kBodyTriggerGroup, kBodyTriggerMask);
            s.inWorld = true;
        }
    }

    void rebuild(BodySlot& b) {
        Rigidbody& rb = *b.rigidbody;
        GameObject& go = *rb.gameObject();
        btRigidBody& body = *b.body;
        takeOut(b);
        for (ColliderSlot* t : b.triggers)
            if (t->inWorld) {
                world.removeCollisionObject(t->object.get());
                t->inWorld = false;
            }
        placeAtTransform(b);
        assembleShape(b);
        applySettings(b);
        b.kinematic = rb.isKinematic();
        if (!go.activeInHierarchy()) return;
        const bool solid = !b.solids.empty();
        world.addRigidBody(&body, solid ? (b.kinematic ? kKinematicGroup : kDynamicGroup) : 0,
                           solid ? (b.kinematic ? kKinematicMask : kDynamicMask) : 0);
        b.inWorld = true;
        if (b.kinematic) {
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
        for (ColliderSlot* t : b.triggers) {
            t->object->setWorldTransform(body.getWorldTransform() * t->offset);
            world.addCollisionObject(t->object.get(), kBodyTriggerGroup, kBodyTriggerMask);
            t->inWorld = true;
        }
    }

    void placeAtTransform(BodySlot& b) {
        GameObject& go = *b.rigidbody->gameObject();
        b.signature = signatureOf(&go);
        const glm::vec3 p = go.transform().position();
        const glm::quat q = go.transform().rotation();
        if (!finite(p) || !finite(q)) {
            Log::warning("physics: " + whereIs(*b.rigidbody) +
                         " has a position or rotation that is not a finite number; its body stays where it was");
            return;
        }
        b.body->setWorldTransform(poseOf(p, q));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    }

    void assembleShape(BodySlot& b) {
        GameObject& go = *b.rigidbody->gameObject();
        for (ColliderSlot* s : b.solids) {
            const ColliderGeometry g = s->collider->geometry();
            s->offset = relativePose(go, *s->collider->gameObject(),
                                     btTransform(btQuaternion::getIdentity(), toBt(g.center * s->builtScale)));
        }
        b.compound.reset();
        if (b.solids.empty()) {
            b.body->setCollisionShape(&emptyShape);
            return;
        }
        const btTransform& first = b.solids.front()->offset;
        const bool plain = b.solids.size() == 1 && first.getOrigin().length2() == 0 &&
                           first.getRotation() == btQuaternion::getIdentity();
        if (plain) {
            b.body->setCollisionShape(b.solids.front()->shape.get());
            return;
        }
        b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 8);
        for (ColliderSlot* s : b.solids) b.compound->addChildShape(s->offset, s->shape.get());
        b.body->setCollisionShape(b.compound.get());
    }

    // Inertia about the body's origin: each collider weighs by its volume, moved out by the
    // parallel axis rule; only the diagonal is kept (the body's axes are its principal axes).
    btVector3 inertiaOf(const BodySlot& b, float mass) const {
        if (b.solids.empty()) {
            const float i = 0.4f * mass * 0.25f;  // a ball of half a metre
            return {i, i, i};
        }
        float totalVolume = 0.0f;
        for (const ColliderSlot* s : b.solids) totalVolume += s->volume;
        btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (const ColliderSlot* s : b.solids) {
            const float m = totalVolume > 0 ? mass * s->volume / totalVolume : mass / b.solids.size();
            btVector3 local;
            s->shape->calculateLocalInertia(m, local);
            const btMatrix3x3 r = s->offset.getBasis();
            btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
            btMatrix3x3 rotated = r * diag * r.transpose();
            const btVector3 d = s->offset.getOrigin();
            const float d2 = d.length2();
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) rotated[i][j] += m * ((i == j ? d2 : 0.0f) - d[i] * d[j]);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) sum[i][j] += rotated[i][j];
        }
        return {std::max(sum[0][0], 1e-9f), std::max(sum[1][1], 1e-9f), std::max(sum[2][2], 1e-9f)};
    }

    void applySettings(BodySlot& b) {
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        const bool kinematic = rb.isKinematic();
        if (kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
        } else {
            body.setMassProps(rb.mass(), inertiaOf(b, rb.mass()));
        }
        body.updateInertiaTensor();
        // After the mass: a zero mass marks the body static, which would hide a kinematic body
        // from Bullet's list of moving bodies.
        int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        // Drag is ours, applied exactly each step.
        body.setDamping(0, 0);
        body.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
        if (rb.useGravity()) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world.getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        const int c = rb.constraints();
        auto freeUnless = [c](int flag) { return (c & flag) ? 0.0f : 1.0f; };
        body.setLinearFactor(btVector3(freeUnless(RigidbodyConstraints::FreezePositionX),
                                       freeUnless(RigidbodyConstraints::FreezePositionY),
                                       freeUnless(RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(btVector3(freeUnless(RigidbodyConstraints::FreezeRotationX),
                                        freeUnless(RigidbodyConstraints::FreezeRotationY),
                                        freeUnless(RigidbodyConstraints::FreezeRotationZ)));
        float inner = std::numeric_limits<float>::max();
        for (const ColliderSlot* s : b.solids) inner = std::min(inner, s->innerRadius);
        const bool sweep = !kinematic && !b.solids.empty() && rb.collisionDetectionMode() == CollisionDetectionMode::Continuous;
        body.setCcdMotionThreshold(sweep ? inner : 0.0f);
        body.setCcdSweptSphereRadius(sweep ? inner * 0.8f : 0.0f);
        const Collider* material = b.solids.empty() ? nullptr : b.solids.front()->collider;
        body.setFriction(std::sqrt(material ? material->friction() : 0.6f));
        body.setRestitution(std::sqrt(material ? material->bounciness() : 0.0f));
        body.setRollingFriction(kRollingResistance);
    }

    // -- transforms --

    // Pushes what game code moved into Bullet. Before a step this also places kinematic
    // targets; between steps (queries) it only mirrors the transforms.
    void pushTransforms(bool beforeStep) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            BodySlot& b = *bodies[i];
            if (!b.inWorld) continue;
            GameObject& go = *b.rigidbody->gameObject();
            if (!go.activeInHierarchy()) {
                markDirty(&b);
                continue;
            }
            pushBody(b, go, beforeStep);
        }
        for (std::size_t i = 0; i < statics.size(); ++i) pushStatic(*statics[i]);
        flushStructure();
    }

    void pushBody(BodySlot& b, GameObject& go, bool beforeStep) {
        btRigidBody& body = *b.body;
        const std::uint64_t sig = signatureOf(&go);
        if (sig != b.signature) {
            b.signature = sig;
            if (shapeScaleChanged(b)) {
                for (ColliderSlot* s : b.solids) markDirty(s);
                for (ColliderSlot* s : b.triggers) markDirty(s);
                markDirty(&b);
                return;
            }
            const Transform& t = go.transform();
            const glm::vec3 p = t.position();
            const glm::quat q = t.rotation();
            if (!finite(p) || !finite(q)) {
                Log::warning("physics: " + whereIs(*b.rigidbody) +
                             " was given a position or rotation that is not a finite number; it keeps its last good pose");
                writeBack(b);
                return;
            }
            body.setWorldTransform(poseOf(p, q));
            if (!b.kinematic) {
                body.setInterpolationWorldTransform(body.getWorldTransform());
                body.activate(true);
            }
            world.updateSingleAabb(&body);
            moveTriggers(b);
        }
        if (b.collidersOnChildren > 0 && attachedCollidersMoved(b, go)) markDirty(&b);
        if (beforeStep && (b.movePosition || b.moveRotation)) {
            btTransform target = body.getWorldTransform();
            if (b.movePosition) target.setOrigin(*b.movePosition);
            if (b.moveRotation) target.setRotation(*b.moveRotation);
            body.setWorldTransform(target);
            if (!b.kinematic) {
                body.setInterpolationWorldTransform(target);
                body.activate(true);
            }
            world.updateSingleAabb(&body);
            moveTriggers(b);
        }
    }

    // A child object that carries one of the body's colliders moved relative to the body.
    bool attachedCollidersMoved(BodySlot& b, const GameObject& go) {
        bool moved = false;
        for (auto* list : {&b.solids, &b.triggers})
            for (ColliderSlot* s : *list) {
                const GameObject* owner = s->collider->gameObject();
                if (owner == &go) continue;
                const std::uint64_t sig = signatureOf(owner, &go);
                if (sig == s->signature) continue;
                s->signature = sig;
                markDirty(s);
                moved = true;
            }
        return moved;
    }

    bool shapeScaleChanged(const BodySlot& b) const {
        for (const ColliderSlot* s : b.solids)
            if (s->collider->gameObject()->transform().lossyScale() != s->builtScale) return true;
        for (const ColliderSlot* s : b.triggers)
            if (s->collider->gameObject()->transform().lossyScale() != s->builtScale) return true;
        return false;
    }

    void pushStatic(ColliderSlot& s) {
        GameObject& go = *s.collider->gameObject();
        const std::uint64_t sig = signatureOf(&go);
        if (sig == s.signature) return;
        s.signature = sig;
        const Transform& t = go.transform();
        if (t.lossyScale() != s.builtScale) {
            markDirty(&s);
            return;
        }
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        if (!finite(p) || !finite(q)) {
            Log::warning("physics: " + whereIs(*s.collider) +
                         " was given a position or rotation that is not a finite number; its collider stays where it was");
            return;
        }
        // Whatever rested on it where it was, and whatever it now pushes into.
        wakeBodiesAround(*s.object);
        s.object->setWorldTransform(poseOf(p, q) * s.offset);
        world.updateSingleAabb(s.object.get());
        wakeBodiesAround(*s.object);
    }

    // Bullet does not wake bodies resting on a static object that moved.
    void wakeBodiesAround(const btCollisionObject& object) {
        struct Waker : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (auto* body = btRigidBody::upcast(o); body && !body->isStaticOrKinematicObject()) body->activate(true);
                return true;
            }
        } waker;
        btVector3 lo, hi;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
        const btVector3 slack(0.05f, 0.05f, 0.05f);
        broadphase.aabbTest(lo - slack, hi + slack, waker);
    }

    void moveTriggers(BodySlot& b) {
        for (ColliderSlot* t : b.triggers) {
            if (!t->object) continue;
            t->object->setWorldTransform(b.body->getWorldTransform() * t->offset);
            if (t->inWorld) world.updateSingleAabb(t->object.get());
        }
    }

    void writeBack(BodySlot& b) {
        Transform& t = b.rigidbody->gameObject()->transform();
        const btTransform& pose = b.body->getWorldTransform();
        t.setPosition(toGlm(pose.getOrigin()));
        t.setRotation(toGlm(pose.getRotation()));
        b.signature = signatureOf(b.rigidbody->gameObject());
    }

    void pullTransforms() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            BodySlot& b = *bodies[i];
            if (!b.inWorld) continue;
            const bool moved = b.kinematic ? (b.movePosition || b.moveRotation) : (b.wasActive || b.body->isActive());
            b.movePosition.reset();
            b.moveRotation.reset();
            if (!moved) continue;
            writeBack(b);
            if (!b.kinematic) moveTriggers(b);
        }
    }

    // -- stepping --

    void applyPendingAndDrag(float step) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            BodySlot& b = *bodies[i];
            if (!b.inWorld || b.kinematic) {
                b.hasPending = false;
                continue;
            }
            btRigidBody& body = *b.body;
            if (b.hasPending) {
                const btVector3 dv = (b.force * body.getInvMass() + b.acceleration) * step;
                const btVector3 dw = angularChange(body, b.torque) * step + b.angularAcceleration * step;
                body.setLinearVelocity(body.getLinearVelocity() + dv * body.getLinearFactor());
                body.setAngularVelocity(body.getAngularVelocity() + dw * body.getAngularFactor());
                body.activate(true);
                b.force = b.acceleration = b.torque = b.angularAcceleration = btVector3(0, 0, 0);
                b.hasPending = false;
            }
            b.wasActive = body.isActive();
            if (b.wasActive) {
                const Rigidbody& rb = *b.rigidbody;
                if (rb.drag() > 0) body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - rb.drag() * step));
                if (rb.angularDrag() > 0)
                    body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1.0f - rb.angularDrag() * step));
            }
            b.preStepVelocity = body.getLinearVelocity();
        }
    }

    // I^-1 * torque in world axes.
    static btVector3 angularChange(const btRigidBody& body, const btVector3& torque) {
        const btMatrix3x3& r = body.getWorldTransform().getBasis();
        const btVector3 local = r.transpose() * torque;
        return r * (local * body.getInvInertiaDiagLocal());
    }

    void step(float dt) {
        flushStructure();
        pushTransforms(true);
        applyPendingAndDrag(dt);
        world.stepSimulation(dt, 0, dt);
        ++steps;
        pullTransforms();
        collectContacts();
        deliverEvents();
    }

    // -- contacts --

    static ColliderSlot* slotOf(const btCollisionObject* o, int child) {
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            if (compound->getNumChildShapes() == 0) return nullptr;
            if (child < 0 || child >= compound->getNumChildShapes()) child = 0;
            shape = compound->getChildShape(child);
        }
        return static_cast<ColliderSlot*>(shape->getUserPointer());
    }

    void addTouch(ColliderSlot* x, ColliderSlot* y, const btPersistentManifold* m, bool touching) {
        if (!x || !y || x == y) return;
        if (x->owner && x->owner == y->owner) return;
        Touch t;
        t.manifold = m;
        t.touching = touching;
        const btCollisionObject* ox = m->getBody0();
        const btCollisionObject* oy = m->getBody1();
        if (x->id < y->id) {
            t.lo = x->id, t.hi = y->id, t.a = x, t.b = y, t.objectA = ox, t.objectB = oy;
        } else {
            t.lo = y->id, t.hi = x->id, t.a = y, t.b = x, t.objectA = oy, t.objectB = ox;
        }
        touches.push_back(t);
    }

    void collectTouches() {
        touches.clear();
        world.predictiveManifolds(predictive);
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            // Nothing changed between two resting sides: their pair stands as it was (see frozen()).
            if (!o0->isActive() && !o1->isActive()) continue;
            const bool swept = !predictive.empty() && std::find(predictive.begin(), predictive.end(), m) != predictive.end();
            if (!o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound()) {
                float closest = std::numeric_limits<float>::max();
                for (int j = 0; j < points; ++j) closest = std::min(closest, m->getContactPoint(j).getDistance());
                addTouch(slotOf(o0, -1), slotOf(o1, -1), m, swept || closest <= kTouchDistance);
                continue;
            }
            for (int j = 0; j < points; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                addTouch(slotOf(o0, p.m_index0), slotOf(o1, p.m_index1), m, swept || p.getDistance() <= kTouchDistance);
            }
        }
        std::sort(touches.begin(), touches.end(),
                  [](const Touch& x, const Touch& y) { return keyLess(x.lo, x.hi, y.lo, y.hi); });
    }

    void collectContacts() {
        events.clear();
        contacts.clear();
        collectTouches();
        nextPairs.clear();
        std::size_t i = 0, j = 0;
        while (i < touches.size() || j < pairs.size()) {
            const bool haveTouch = i < touches.size();
            const bool havePair = j < pairs.size();
            if (havePair && (!haveTouch || keyLess(pairs[j].lo, pairs[j].hi, touches[i].lo, touches[i].hi))) {
                if (standsStill(pairs[j])) {
                    nextPairs.push_back(pairs[j++]);
                    continue;
                }
                queueEvent(pairs[j], false, 0, 0);
                --pairs[j].a->pairCount;
                --pairs[j].b->pairCount;
                ++j;
                continue;
            }
            std::size_t end = i;
            bool touching = false;
            while (end < touches.size() && touches[end].lo == touches[i].lo && touches[end].hi == touches[i].hi)
                touching |= touches[end++].touching;
            if (havePair && pairs[j].lo == touches[i].lo && pairs[j].hi == touches[i].hi) {
                nextPairs.push_back(pairs[j++]);
            } else if (touching) {
                const Touch& t = touches[i];
                Pair p{t.lo, t.hi, t.a, t.b, t.objectA, t.objectB};
                ++p.a->pairCount;
                ++p.b->pairCount;
                nextPairs.push_back(p);
                queueEvent(p, true, i, end);
            }
            i = end;
        }
        pairs.swap(nextPairs);
        structureChangedSinceContacts = false;
    }

    // A pair Bullet did not look at this step: both sides rest. Only when something was added,
    // removed or rebuilt since the last step can a resting side have left the world meanwhile.
    bool standsStill(const Pair& p) const {
        if (structureChangedSinceContacts) return frozen(*p.a) && frozen(*p.b);
        return !p.objectA->isActive() && !p.objectB->isActive();
    }

    // At rest and still in the world: Bullet skipped its contacts this step, so they stand.
    static bool frozen(const ColliderSlot& s) {
        if (s.isStatic) return s.inWorld;
        const BodySlot* b = s.owner;
        return b && b->inWorld && (!s.trigger || s.inWorld) && !b->body->isActive();
    }

    // Kinematic bodies get their velocity from this step's move.
    glm::vec3 preStepVelocityOf(const ColliderSlot& s) const {
        if (!s.owner) return glm::vec3(0.0f);
        return toGlm(s.owner->kinematic ? s.owner->body->getLinearVelocity() : s.owner->preStepVelocity);
    }

    void queueEvent(const Pair& p, bool enter, std::size_t firstTouch, std::size_t endTouch) {
        PendingEvent e;
        const bool trigger = p.a->trigger || p.b->trigger;
        e.kind = trigger ? (enter ? EventKind::TriggerEnter : EventKind::TriggerExit)
                         : (enter ? EventKind::CollisionEnter : EventKind::CollisionExit);
        e.a = Ref<Collider>(p.a->collider);
        e.b = Ref<Collider>(p.b->collider);
        if (p.a->owner) e.bodyA = Ref<Rigidbody>(p.a->owner->rigidbody);
        if (p.b->owner) e.bodyB = Ref<Rigidbody>(p.b->owner->rigidbody);
        e.velocityA = preStepVelocityOf(*p.a);
        e.velocityB = preStepVelocityOf(*p.b);
        e.firstContact = contacts.size();
        if (enter && !trigger) copyContacts(p, firstTouch, endTouch);
        e.contactCount = contacts.size() - e.firstContact;
        events.push_back(std::move(e));
    }

    void copyContacts(const Pair& p, std::size_t firstTouch, std::size_t endTouch) {
        const btPersistentManifold* last = nullptr;
        for (std::size_t t = firstTouch; t < endTouch; ++t) {
            const btPersistentManifold* m = touches[t].manifold;
            if (m == last) continue;
            last = m;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderSlot* s0 = slotOf(m->getBody0(), pt.m_index0);
                ColliderSlot* s1 = slotOf(m->getBody1(), pt.m_index1);
                const bool straight = s0 == p.a && s1 == p.b;
                if (!straight && !(s0 == p.b && s1 == p.a)) continue;
                RawContact c;
                c.point = toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 towards body 0; ours from b towards a.
                c.normal = toGlm(straight ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
                c.separation = pt.getDistance();
                contacts.push_back(c);
            }
        }
    }

    void deliverEvents() {
        for (std::size_t i = 0; i < events.size(); ++i) {
            const PendingEvent& e = events[i];
            deliverTo(e, e.a, e.bodyA, e.b, e.bodyB, e.velocityA, e.velocityB, 1.0f);
            deliverTo(e, e.b, e.bodyB, e.a, e.bodyA, e.velocityB, e.velocityA, -1.0f);
        }
        events.clear();
    }

    void deliverTo(const PendingEvent& e, const Ref<Collider>& self, const Ref<Rigidbody>& selfBody,
                   const Ref<Collider>& other, const Ref<Rigidbody>& otherBody, const glm::vec3& selfVelocity,
                   const glm::vec3& otherVelocity, float normalSign) {
        Collider* me = self.get();
        Collider* them = other.get();
        if (!me || !them) return;
        GameObject* receivers[2] = {me->gameObject(), selfBody ? selfBody->gameObject() : nullptr};
        if (receivers[1] == receivers[0]) receivers[1] = nullptr;
        const bool trigger = e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerExit;
        if (!trigger) {
            Collision& c = scratchCollision;
            c.collider = them;
            c.gameObject = them->gameObject();
            c.rigidbody = otherBody.get();
            c.relativeVelocity = otherVelocity - selfVelocity;
            c.contacts.clear();
            for (std::size_t k = 0; k < e.contactCount; ++k) {
                const RawContact& raw = contacts[e.firstContact + k];
                c.contacts.push_back({raw.point, raw.normal * normalSign, raw.separation, me, them});
            }
        }
        for (GameObject* receiver : receivers) {
            if (!receiver) continue;
            const Ref<GameObject> alive(receiver);
            const auto& components = receiver->components();
            for (std::size_t k = 0; alive && k < components.size(); ++k) {
                if (!receiver->activeInHierarchy() || receiver->pendingDestroy() || !other) break;
                Component* c = components[k].get();
                if (c->pendingDestroy()) continue;
                switch (e.kind) {
                    case EventKind::CollisionEnter: c->OnCollisionEnter(scratchCollision); break;
                    case EventKind::CollisionExit: c->OnCollisionExit(scratchCollision); break;
                    case EventKind::TriggerEnter: c->OnTriggerEnter(them); break;
                    case EventKind::TriggerExit: c->OnTriggerExit(them); break;
                }
            }
        }
    }

    void dropPairsOf(ColliderSlot& s) {
        if (s.pairCount == 0) return;
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                   [&s](const Pair& p) {
                                       if (p.a != &s && p.b != &s) return false;
                                       --p.a->pairCount;
                                       --p.b->pairCount;
                                       return true;
                                   }),
                    pairs.end());
    }

    // -- queries --

    void prepareQuery() {
        flushStructure();
        pushTransforms(false);
    }

    // Rays of unlimited length stop just past everything in the world.
    float reach(const btVector3& origin, float maxDistance) const {
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        float farthest = 0.0f;
        for (int corner = 0; corner < 8; ++corner) {
            const btVector3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
            farthest = std::max(farthest, (p - origin).length());
        }
        return std::min(maxDistance, farthest + 1.0f);
    }

    RaycastHit hitFrom(const ColliderSlot& s, const glm::vec3& origin, const glm::vec3& direction, float distance,
                       const btVector3& normal) const {
        RaycastHit hit;
        hit.collider = s.collider;
        hit.gameObject = s.collider->gameObject();
        hit.rigidbody = s.owner ? s.owner->rigidbody : nullptr;
        hit.distance = distance;
        hit.point = origin + direction * distance;
        hit.normal = toGlm(normal.length2() > 0 ? normal.normalized() : normal);
        return hit;
    }
};

// --- Public face -----------------------------------------------------------------------------

namespace {

struct RayHitRecord {
    const btCollisionObject* object = nullptr;
    int child = -1;
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
};

RayHitRecord recordOf(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    RayHitRecord h;
    h.object = r.m_collisionObject;
    h.child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    h.fraction = r.m_hitFraction;
    h.normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return h;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    RayHitRecord best;
    ClosestRay() {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kEveryGroup;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        best = recordOf(r, normalInWorldSpace);
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

struct EveryRay : btCollisionWorld::RayResultCallback {
    std::vector<RayHitRecord> hits;
    EveryRay() {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kEveryGroup;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        hits.push_back(recordOf(r, normalInWorldSpace));
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query = nullptr;
    std::vector<Collider*> found;
    SphereOverlap() {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kEveryGroup;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        auto* slot = static_cast<ColliderSlot*>(other->getCollisionShape()->getUserPointer());
        if (slot && std::find(found.begin(), found.end(), slot->collider) == found.end()) found.push_back(slot->collider);
        return 0;
    }
};

bool usableRay(const Ray& ray, float maxDistance) {
    return finite(ray.origin) && finite(ray.direction) && glm::length(ray.direction) > 1e-12f && !std::isnan(maxDistance) &&
           maxDistance > 0.0f;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(Engine& engine) { return engine.module<PhysicsWorld>(); }

void PhysicsWorld::fixedStep(float step) { impl_->step(step); }

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    if (!finite(g)) {
        Log::warning("physics: gravity must be finite numbers; it stays as it was");
        return;
    }
    impl_->world.setGravity(toBt(g));
    for (auto& b : impl_->bodies)
        if (b->inWorld && !b->kinematic) b->body->activate(true);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!usableRay(ray, maxDistance)) return false;
    impl_->prepareQuery();
    const glm::vec3 direction = glm::normalize(ray.direction);
    const btVector3 from = toBt(ray.origin);
    const float length = impl_->reach(from, maxDistance);
    ClosestRay cb;
    impl_->world.rayTest(from, from + toBt(direction) * length, cb);
    if (!cb.best.object) return false;
    const ColliderSlot* slot = Impl::slotOf(cb.best.object, cb.best.child);
    if (!slot) return false;
    hit = impl_->hitFrom(*slot, ray.origin, direction, cb.best.fraction * length, cb.best.normal);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> out;
    if (!usableRay(ray, maxDistance)) return out;
    impl_->prepareQuery();
    const glm::vec3 direction = glm::normalize(ray.direction);
    const btVector3 from = toBt(ray.origin);
    const float length = impl_->reach(from, maxDistance);
    EveryRay cb;
    impl_->world.rayTest(from, from + toBt(direction) * length, cb);
    for (const RayHitRecord& h : cb.hits)
        if (const ColliderSlot* slot = Impl::slotOf(h.object, h.child))
            out.push_back(impl_->hitFrom(*slot, ray.origin, direction, h.fraction * length, h.normal));
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius) {
    if (!finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return {};
    impl_->prepareQuery();
    impl_->querySphere.setUnscaledRadius(radius);
    impl_->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    SphereOverlap cb;
    cb.query = &impl_->queryObject;
    impl_->world.contactTest(&impl_->queryObject, cb);
    return cb.found;
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
std::size_t PhysicsWorld::touchingPairCount() const { return impl_->pairs.size(); }
long long PhysicsWorld::stepCount() const { return impl_->steps; }

// --- Bookkeeping -----------------------------------------------------------------------------

BodySlot* PhysicsWorld::addBody(Rigidbody& rb) {
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &rb;
    slot->index = impl_->bodies.size();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &impl_->emptyShape, btVector3(1, 1, 1));
    slot->body = std::make_unique<btRigidBody>(info);
    slot->body->setUserPointer(slot.get());
    if (GameObject* go = rb.gameObject()) {
        slot->body->setWorldTransform(Impl::worldPoseOf(*go));
        slot->body->setInterpolationWorldTransform(slot->body->getWorldTransform());
        slot->signature = signatureOf(go);
    }
    BodySlot* raw = slot.get();
    impl_->bodies.push_back(std::move(slot));
    impl_->markDirty(raw);
    // Colliders at and below this object now move with it.
    if (GameObject* go = rb.gameObject())
        for (Collider* c : go->GetComponentsInChildren<Collider>(true)) impl_->markDirty(c->physicsSlot());
    return raw;
}

void PhysicsWorld::removeBody(BodySlot* slot) {
    if (!slot) return;
    Impl& m = *impl_;
    m.structureChangedSinceContacts = true;
    if (slot->inWorld) {
        m.wakeBodiesAround(*slot->body);
        m.world.removeRigidBody(slot->body.get());
    }
    slot->inWorld = false;
    // Its colliders become static or join a body further up.
    const std::vector<ColliderSlot*> members = [&] {
        std::vector<ColliderSlot*> all = slot->solids;
        all.insert(all.end(), slot->triggers.begin(), slot->triggers.end());
        return all;
    }();
    for (ColliderSlot* s : members) {
        m.detach(*s);
        m.markDirty(s);
    }
    std::erase(m.dirtyBodies, slot);
    const std::size_t index = slot->index;
    std::swap(m.bodies[index], m.bodies.back());
    m.bodies[index]->index = index;
    m.bodies.pop_back();
}

void PhysicsWorld::bodySettingsChanged(BodySlot* slot) {
    if (!slot) return;
    if (slot->rigidbody->isKinematic() != slot->kinematic) {
        impl_->markDirty(slot);
        return;
    }
    impl_->applySettings(*slot);
    if (slot->inWorld && !slot->kinematic) slot->body->activate(true);
}

void PhysicsWorld::bodyPlacementChanged(BodySlot* slot) { impl_->markDirty(slot); }

ColliderSlot* PhysicsWorld::addCollider(Collider& collider) {
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    slot->id = collider.instanceId();
    slot->index = impl_->colliders.size();
    ColliderSlot* raw = slot.get();
    impl_->colliders.push_back(std::move(slot));
    impl_->markDirty(raw);
    return raw;
}

void PhysicsWorld::removeCollider(ColliderSlot* slot) {
    if (!slot) return;
    Impl& m = *impl_;
    m.structureChangedSinceContacts = true;
    m.detach(*slot);
    m.dropPairsOf(*slot);
    std::erase(m.dirtyColliders, slot);
    const std::size_t index = slot->index;
    std::swap(m.colliders[index], m.colliders.back());
    m.colliders[index]->index = index;
    m.colliders.pop_back();
}

void PhysicsWorld::colliderChanged(ColliderSlot* slot) { impl_->markDirty(slot); }

Rigidbody* PhysicsWorld::rigidbodyOf(const ColliderSlot* slot) const {
    if (!slot) return nullptr;
    if (slot->owner) return slot->owner->rigidbody;
    // Not placed yet: answer as the placement will.
    if (slot->dirty && slot->collider)
        if (BodySlot* b = impl_->ownerBodyOf(*slot->collider)) return b->rigidbody;
    return nullptr;
}

glm::vec3 PhysicsWorld::velocity(const BodySlot* slot) const { return toGlm(slot->body->getLinearVelocity()); }

void PhysicsWorld::setVelocity(BodySlot* slot, const glm::vec3& v) {
    if (slot->rigidbody->isKinematic()) return;
    slot->body->setLinearVelocity(toBt(v) * slot->body->getLinearFactor());
    slot->body->activate(true);
}

glm::vec3 PhysicsWorld::angularVelocity(const BodySlot* slot) const { return toGlm(slot->body->getAngularVelocity()); }

void PhysicsWorld::setAngularVelocity(BodySlot* slot, const glm::vec3& w) {
    if (slot->rigidbody->isKinematic()) return;
    slot->body->setAngularVelocity(toBt(w) * slot->body->getAngularFactor());
    slot->body->activate(true);
}

glm::vec3 PhysicsWorld::bodyPosition(const BodySlot* slot) const {
    const GameObject* go = slot->rigidbody->gameObject();
    if (go && signatureOf(go) != slot->signature) return go->transform().position();
    return toGlm(slot->body->getWorldTransform().getOrigin());
}

glm::quat PhysicsWorld::bodyRotation(const BodySlot* slot) const {
    const GameObject* go = slot->rigidbody->gameObject();
    if (go && signatureOf(go) != slot->signature) return go->transform().rotation();
    return toGlm(slot->body->getWorldTransform().getRotation());
}

void PhysicsWorld::teleport(BodySlot* slot, const std::optional<glm::vec3>& position,
                            const std::optional<glm::quat>& rotation) {
    Transform& t = slot->rigidbody->gameObject()->transform();
    if (position) t.setPosition(*position);
    if (rotation) t.setRotation(*rotation);
    btTransform pose = slot->body->getWorldTransform();
    pose.setOrigin(toBt(t.position()));
    pose.setRotation(toBt(t.rotation()));
    slot->body->setWorldTransform(pose);
    slot->body->setInterpolationWorldTransform(pose);
    slot->signature = signatureOf(slot->rigidbody->gameObject());
    if (slot->inWorld) {
        impl_->world.updateSingleAabb(slot->body.get());
        if (!slot->kinematic) slot->body->activate(true);
    }
    impl_->moveTriggers(*slot);
}

void PhysicsWorld::moveKinematic(BodySlot* slot, const std::optional<glm::vec3>& position,
                                 const std::optional<glm::quat>& rotation) {
    if (position) slot->movePosition = toBt(*position);
    if (rotation) slot->moveRotation = toBt(glm::normalize(*rotation));
}

void PhysicsWorld::applyForce(BodySlot* slot, const glm::vec3& force, const glm::vec3& torque, ForceMode mode) {
    if (slot->rigidbody->isKinematic()) return;
    btRigidBody& body = *slot->body;
    const btVector3 f = toBt(force);
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            slot->force += f;
            slot->torque += t;
            slot->hasPending = true;
            return;
        case ForceMode::Acceleration:
            slot->acceleration += f;
            slot->angularAcceleration += t;
            slot->hasPending = true;
            return;
        case ForceMode::Impulse:
            // The inertia needs the finished shape.
            impl_->flushStructure();
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getInvMass() * body.getLinearFactor());
            body.setAngularVelocity(body.getAngularVelocity() + Impl::angularChange(body, t) * body.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

void PhysicsWorld::sleep(BodySlot* slot) {
    if (slot->kinematic) return;
    slot->body->setLinearVelocity(btVector3(0, 0, 0));
    slot->body->setAngularVelocity(btVector3(0, 0, 0));
    slot->body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::wakeUp(BodySlot* slot) {
    if (!slot->kinematic) slot->body->activate(true);
}

bool PhysicsWorld::isSleeping(const BodySlot* slot) const {
    return slot->inWorld && !slot->kinematic && !slot->body->isActive();
}

glm::vec3 PhysicsWorld::inertiaTensor(const BodySlot* slot) {
    impl_->flushStructure();
    const btVector3 inv = slot->body->getInvInertiaDiagLocal();
    auto invert = [](float v) { return v > 0 ? 1.0f / v : 0.0f; };
    return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
}

}  // namespace engine
