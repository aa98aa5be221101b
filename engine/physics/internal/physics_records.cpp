#include "engine/physics/internal/physics_records.h"

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace physics_detail {

void writeBodyPoseToObject(BodySlot& b) {
    Transform& t = b.object->transform();
    const btTransform& pose = b.body->getWorldTransform();
    t.setPosition(toGlm(pose.getOrigin()));
    t.setRotation(toGlm(pose.getRotation()));
    b.signature = signatureOf(b.object);
}

std::uint64_t signatureOf(const GameObject* o, const GameObject* stopAt) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    if (!o || o == stopAt) return h;
    // A signature is only compared with an earlier one of the same object: its own id adds
    // nothing (and is one more cache line per body and step).
    mix(o->transform().changeCount());
    for (o = o->parent(); o && o != stopAt; o = o->parent()) {
        mix(o->transform().changeCount());
        // The parent's id, not its address: the same run must give the same signatures.
        mix(o->instanceId());
    }
    return h;
}

std::string whereIs(const Component& c) {
    if (!c.gameObject()) return "an unattached component";
    std::string where = "'";
    where += c.gameObject()->path();
    where += '\'';
    return where;
}

namespace {

constexpr btScalar kPlacementDistance = 1.0f;  // m
constexpr btScalar kPlacementAngle = 1.6f;     // rad, about a quarter turn

}  // namespace

bool isPlacementJump(const btTransform& from, const btTransform& to) {
    if ((to.getOrigin() - from.getOrigin()).length2() > kPlacementDistance * kPlacementDistance) return true;
    return from.getRotation().angleShortestPath(to.getRotation()) > kPlacementAngle;
}

BodySlot* bodyBehind(const btCollisionObject& o) {
    if (!o.getUserPointer()) return nullptr;
    if (btRigidBody::upcast(&o)) return static_cast<BodySlot*>(o.getUserPointer());
    return static_cast<ColliderSlot*>(o.getUserPointer())->owner;
}

btVector3 angularChange(const btRigidBody& body, const btVector3& torque) {
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    const btVector3 local = r.transpose() * torque;
    return r * (local * body.getInvInertiaDiagLocal());
}

ContactLinks* linksOf(const btCollisionObject* o) {
    if (!o || !o->getUserPointer()) return nullptr;
    if (btRigidBody::upcast(o)) return &static_cast<BodySlot*>(o->getUserPointer())->links;
    auto* s = static_cast<ColliderSlot*>(o->getUserPointer());
    return s->isStatic ? nullptr : &s->links;
}

btPersistentManifold* ManifoldDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    if (listing)
        for (const btCollisionObject* o : {b0, b1})
            if (ContactLinks* l = linksOf(o)) l->manifolds.push_back({m});
    return m;
}

namespace {

const ColliderSlot* bodyTriggerBehind(const btCollisionObject& o) {
    if (btRigidBody::upcast(&o) || !o.getUserPointer()) return nullptr;
    const auto* s = static_cast<const ColliderSlot*>(o.getUserPointer());
    return s->trigger && s->owner ? s : nullptr;
}

bool restsForTriggerPair(const btCollisionObject& o, long long steps) {
    if (const ColliderSlot* t = bodyTriggerBehind(o)) return t->movedUntilStep <= steps;
    if (o.isStaticObject()) return true;
    return !o.isKinematicObject() && !o.isActive();
}

}  // namespace

bool restingTriggerPair(const btCollisionObject& a, const btCollisionObject& b, long long steps) {
    if (!bodyTriggerBehind(a) && !bodyTriggerBehind(b)) return false;
    return restsForTriggerPair(a, steps) && restsForTriggerPair(b, steps);
}

namespace {

const btBoxShape* boxTriggerShape(const btCollisionObject& o) {
    if (o.hasContactResponse() || o.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return nullptr;
    return static_cast<const btBoxShape*>(o.getCollisionShape());
}

// Inside the box without its rounded margin, so inside the trigger whatever Bullet makes of it.
bool aabbInsideBox(const btBroadphaseProxy& proxy, const btCollisionObject& boxObject, const btBoxShape& box) {
    const btVector3 half = box.getHalfExtentsWithoutMargin();
    const btTransform toBox = boxObject.getWorldTransform().inverse();
    const btVector3& lo = proxy.m_aabbMin;
    const btVector3& hi = proxy.m_aabbMax;
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 p(corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(), corner & 4 ? hi.z() : lo.z());
        const btVector3 local = toBox(p);
        if (btFabs(local.x()) > half.x() || btFabs(local.y()) > half.y() || btFabs(local.z()) > half.z()) return false;
    }
    return true;
}

// The two boxes without their rounded margins overlap, so Bullet's, with the margins, surely do.
// A separating-axis test; its allowance for near-parallel edges is far below any margin.
bool boxesOverlap(const btCollisionObject& a, const btBoxShape& boxA, const btCollisionObject& b, const btBoxShape& boxB) {
    const btVector3 ha = boxA.getHalfExtentsWithoutMargin(), hb = boxB.getHalfExtentsWithoutMargin();
    const btMatrix3x3& ba = a.getWorldTransform().getBasis();
    // B's axes and centre in A's frame.
    const btMatrix3x3 r = ba.transposeTimes(b.getWorldTransform().getBasis());
    const btVector3 t = ba.transpose() * (b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin());
    btMatrix3x3 abs = r.absolute();
    for (int i = 0; i < 3; ++i) abs[i] += btVector3(1e-5f, 1e-5f, 1e-5f);
    for (int i = 0; i < 3; ++i)
        if (btFabs(t[i]) >= ha[i] + hb.dot(abs[i])) return false;
    for (int j = 0; j < 3; ++j)
        if (btFabs(t.dot(r.getColumn(j))) >= ha.dot(abs.getColumn(j)) + hb[j]) return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ha[i1] * abs[i2][j] + ha[i2] * abs[i1][j];
            const btScalar rb = hb[j1] * abs[i][j2] + hb[j2] * abs[i][j1];
            if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb) return false;
        }
    }
    return true;
}

bool manifoldTouches(const btPersistentManifold& m) {
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= kTouchDistance) return true;
    return false;
}

// A sphere, or a cylinder about its own y axis, as the capsule that holds it.
struct RoundCore {
    btVector3 a, b;
    btScalar radius;
};

bool isRound(const btCollisionObject& o) {
    const btCollisionShape* shape = o.getCollisionShape();
    const int type = shape->getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE ||
           (type == CYLINDER_SHAPE_PROXYTYPE && static_cast<const btCylinderShape*>(shape)->getUpAxis() == 1);
}

bool roundCoreOf(const btCollisionObject& o, RoundCore& out) {
    const btCollisionShape* shape = o.getCollisionShape();
    const btTransform& t = o.getWorldTransform();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        out = {t.getOrigin(), t.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius()};
        return true;
    }
    if (shape->getShapeType() != CYLINDER_SHAPE_PROXYTYPE) return false;
    const auto* cylinder = static_cast<const btCylinderShape*>(shape);
    if (cylinder->getUpAxis() != 1) return false;
    const btVector3 half = cylinder->getHalfExtentsWithMargin();
    const btVector3 axis = t.getBasis().getColumn(1) * half.y();
    out = {t.getOrigin() - axis, t.getOrigin() + axis, btMax(half.x(), half.z())};
    return true;
}

// The shortest distance between the segments p0-p1 and q0-q1.
btScalar segmentDistance(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length();
    if (a <= SIMD_EPSILON) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > SIMD_EPSILON ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length();
}

// Whether the capsule lies wholly beyond one of the box's faces by more than `gap`.
bool capsuleClearOfBox(const RoundCore& c, const btCollisionObject& boxObject, const btBoxShape& box, btScalar gap) {
    const btTransform toBox = boxObject.getWorldTransform().inverse();
    const btVector3 a = toBox(c.a), b = toBox(c.b);
    const btVector3 half = box.getHalfExtentsWithMargin();
    for (int i = 0; i < 3; ++i) {
        const btScalar lo = btMin(a[i], b[i]) - c.radius, hi = btMax(a[i], b[i]) + c.radius;
        if (lo > half[i] + gap || hi < -half[i] - gap) return true;
    }
    return false;
}

bool clearOf(const RoundCore& core, const btCollisionObject& other, btScalar gap) {
    RoundCore second;
    if (roundCoreOf(other, second))
        return segmentDistance(core.a, core.b, second.a, second.b) > core.radius + second.radius + gap;
    if (other.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE)
        return capsuleClearOfBox(core, other, *static_cast<const btBoxShape*>(other.getCollisionShape()), gap);
    return false;
}

// Bullet has looked at the pair before and kept no point: its manifold is made (a pair met for
// the first time makes it, in Bullet's order, which the solver follows) and stays empty.
bool metAndEmpty(const btBroadphasePair& pair, btManifoldArray& scratch) {
    if (!pair.m_algorithm) return false;
    scratch.resize(0);
    pair.m_algorithm->getAllContactManifolds(scratch);
    if (scratch.size() == 0) return false;
    for (int i = 0; i < scratch.size(); ++i)
        if (scratch[i]->getNumContacts() > 0) return false;
    return true;
}

}  // namespace

bool apartBeyondContact(const btBroadphasePair& pair, btManifoldArray& scratch) {
    const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Cheapest questions first: most pairs that reach here touch, and those leave at the manifold.
    const bool aRound = isRound(a);
    if (!aRound && !isRound(b)) return false;
    if (!metAndEmpty(pair, scratch)) return false;
    RoundCore core;
    roundCoreOf(aRound ? a : b, core);
    // Bullet makes and keeps a pair's points only closer than the smaller shape's reach, a share
    // of the sphere round the shape's bounds: for the round one at most root 3 times the sphere
    // that holds its capsule.
    const btScalar holdingRadius = (core.b - core.a).length() / 2 + core.radius;
    const btScalar gap = gContactBreakingThreshold * btSqrt(btScalar(3)) * holdingRadius + btScalar(0.01);
    return clearOf(core, aRound ? b : a, gap);
}

bool triggerStillHolds(const btBroadphasePair& pair, btManifoldArray& scratch) {
    if (!pair.m_algorithm) return false;
    const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const btBoxShape* boxA = boxTriggerShape(a);
    const btBoxShape* boxB = boxA ? nullptr : boxTriggerShape(b);
    if (!boxA && !boxB) return false;
    const btCollisionObject& other = boxA ? b : a;
    bool held = boxA ? aabbInsideBox(*pair.m_pProxy1, a, *boxA) : aabbInsideBox(*pair.m_pProxy0, b, *boxB);
    if (!held && other.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE)
        held = boxesOverlap(boxA ? a : b, boxA ? *boxA : *boxB, other, *static_cast<const btBoxShape*>(other.getCollisionShape()));
    if (!held) return false;
    scratch.resize(0);
    pair.m_algorithm->getAllContactManifolds(scratch);
    for (int i = 0; i < scratch.size(); ++i)
        if (manifoldTouches(*scratch[i])) return true;
    return false;
}

void nearCallbackSkippingRestingTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                         const btDispatcherInfo& info) {
    auto& d = static_cast<ManifoldDispatcher&>(dispatcher);
    if (d.records && !d.records->riderGroups.empty()) {
        const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (PhysicsRecords::carriedTogether(a, b)) return;
        d.records->releaseIfCarried(a);
        d.records->releaseIfCarried(b);
    }
    // A pair met for the first time is always looked at.
    if (pair.m_algorithm && d.steps) {
        const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (restingTriggerPair(a, b, *d.steps)) return;
    }
    // What Bullet's own callback asks first: most pairs of a big resting pile sleep.
    if (!dispatcher.needsCollision(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                                   static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
        return;
    if (triggerStillHolds(pair, d.pairManifolds)) return;
    if (apartBeyondContact(pair, d.pairManifolds)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void ManifoldDispatcher::releaseManifold(btPersistentManifold* manifold) {
    if (listing)
        for (const btCollisionObject* o : {manifold->getBody0(), manifold->getBody1()})
            if (ContactLinks* l = linksOf(o)) {
                auto& list = l->manifolds;
                for (std::size_t i = 0; i < list.size(); ++i)
                    if (list[i].manifold == manifold) {
                        list[i] = list.back();
                        list.pop_back();
                        break;
                    }
            }
    btCollisionDispatcher::releaseManifold(manifold);
}

}  // namespace physics_detail

namespace {

// A body slower than this for kSleepDelay seconds rests until something wakes it.
constexpr float kSleepDelay = 0.5f;  // s

}  // namespace

PhysicsRecords::PhysicsRecords() {
    // Bullet keeps the sleep delay process-wide; every world we make wants the same one.
    gDeactivationTime = kSleepDelay;
    world.setGravity(btVector3(0, PhysicsWorld::kDefaultGravityY, 0));
    // We update the bounds of static objects ourselves when they move.
    world.setForceUpdateAllAabbs(false);
    dispatcher.steps = &steps;
    dispatcher.records = this;
    dispatcher.setNearCallback(physics_detail::nearCallbackSkippingRestingTriggers);
    if (!boxCylinderContacts.registerOn(dispatcher, config))
        Log::warning("physics: no room for the box-cylinder contacts; Bullet's own algorithm finds them");
}

PhysicsRecords::~PhysicsRecords() {
    // Take everything out of Bullet before the slots go.
    for (auto& b : bodies)
        if (b->inWorld) world.removeRigidBody(b->body.get());
    for (auto& c : colliders)
        if (c->inWorld) world.removeCollisionObject(c->object.get());
}

// Room for the contacts of a level of a thousand cans (about 2,200 manifolds) in one block;
// pairs beyond the pool are allocated one by one and scattered, which slowed Bullet's own
// passes by a few per cent. Bigger scenes still work.
btDefaultCollisionConstructionInfo PhysicsRecords::poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 4096;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
    return info;
}

void PhysicsRecords::markDirty(ColliderSlot* s) {
    if (!s || s->dirty) return;
    s->dirty = true;
    dirtyColliders.push_back(s);
    structureDirty = true;
}

void PhysicsRecords::markDirty(BodySlot* b) {
    if (!b || b->dirty) return;
    b->dirty = true;
    dirtyBodies.push_back(b);
    structureDirty = true;
}

void PhysicsRecords::wakeBodiesAround(const btCollisionObject& object) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* body = btRigidBody::upcast(o)) {
                records->releaseIfCarried(*body);
                if (!body->isStaticOrKinematicObject()) body->activate(true);
            } else if (auto* s = static_cast<ColliderSlot*>(o->getUserPointer()); s && s->trigger && s->owner) {
                records->wakeTrigger(*s);
            }
            return true;
        }
        PhysicsRecords* records = nullptr;
    } waker;
    waker.records = this;
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(lo - slack, hi + slack, waker);
}

void PhysicsRecords::releaseGroup(RiderGroup* g) {
    for (BodySlot* r : g->riders) {
        r->carriedIn = nullptr;
        r->ridingOn = nullptr;
        r->ridingSince = -1;
        if (!r->inWorld) continue;
        // Back in the simulation with the motion it was carried with.
        btRigidBody& body = *r->body;
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        body.setInterpolationWorldTransform(body.getWorldTransform());
        r->awakeForStep = steps + 1;
        r->preStepVelocity = body.getLinearVelocity();
        body.setUserIndex(physics_detail::stepMark(steps + 1));
    }
    std::erase_if(riderGroups, [g](const std::unique_ptr<RiderGroup>& x) { return x.get() == g; });
}

void PhysicsRecords::releaseRiders(const BodySlot& b) {
    if (riderGroups.empty()) return;
    if (b.carriedIn) releaseGroup(b.carriedIn);
    for (std::size_t i = 0; i < riderGroups.size();) {
        if (riderGroups[i]->carrier == &b) {
            releaseGroup(riderGroups[i].get());
        } else {
            ++i;
        }
    }
}

bool PhysicsRecords::carriedTogether(const btCollisionObject& a, const btCollisionObject& b) {
    const BodySlot* x = physics_detail::bodyBehind(a);
    const BodySlot* y = physics_detail::bodyBehind(b);
    if (!x || !y) return false;
    const RiderGroup* g = x->carriedIn ? x->carriedIn : y->carriedIn;
    if (!g) return false;
    const auto inGroup = [g](const BodySlot* s) { return s == g->carrier || s->carriedIn == g; };
    return inGroup(x) && inGroup(y);
}

void PhysicsRecords::releaseIfCarried(const btCollisionObject& o) {
    if (riderGroups.empty()) return;
    if (const BodySlot* b = physics_detail::bodyBehind(o); b && b->carriedIn) releaseGroup(b->carriedIn);
}

}  // namespace engine
