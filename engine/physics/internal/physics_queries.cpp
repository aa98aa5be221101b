/*
 * Answers ray and sphere queries with the colliders they meet. A query first turns away unusable
 * input, then brings structure and poses up to date, and lets Bullet report hits to a callback,
 * whose records are traced back to colliders through their slots. Overlap queries share one sphere
 * object that is resized and moved for each call, so two of them must not run at the same time.
 */
#include "engine/physics/internal/physics_queries.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"

namespace engine {

using namespace physics_detail;

namespace {

// A copy of what is needed from a hit, since Bullet's own result lasts only for the duration of
// the callback. The fraction is measured along the cast segment, from 0 to 1.
struct RayHitRecord {
    const btCollisionObject* object = nullptr;
    int child = -1;
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
};

RayHitRecord recordOf(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    RayHitRecord h;
    h.object = r.m_collisionObject;
    // For a compound shape Bullet passes the index of the child in m_triangleIndex; -1 means that
    // no part was named.
    h.child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    h.fraction = r.m_hitFraction;
    // Bullet may give the normal in the object's own space; the object's rotation then turns it
    // into world space.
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
        // Shortens the ray for the rest of the search. Hits reported at 0.6, 0.3 and 0.5 leave
        // 0.3: the second replaces the first and the third is refused.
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
        // Returns the fraction unchanged, so the ray keeps its full length and colliders behind
        // the first hit are reported too.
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
        // A positive distance is a gap: the shapes are near each other but do not touch.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        // The wrapper's shape is the single child inside a compound, so this finds the collider
        // itself and not just the body it belongs to.
        auto* slot = static_cast<ColliderSlot*>(other->getCollisionShape()->getUserPointer());
        // A collider can give several contact points but is listed once.
        if (slot && std::find(found.begin(), found.end(), slot->collider) == found.end()) found.push_back(slot->collider);
        return 0;
    }
};

// An infinite maxDistance is allowed, as reach cuts it down. A direction of almost no length is
// refused because it cannot be normalized.
bool usableRay(const Ray& ray, float maxDistance) {
    return finite(ray.origin) && finite(ray.direction) && glm::length(ray.direction) > 1e-12f && !std::isnan(maxDistance) &&
           maxDistance > 0.0f;
}

// Expects a unit direction; otherwise distance and point would disagree. A zero normal is passed
// on as it is, since normalizing it would divide by zero.
RaycastHit hitFrom(const ColliderSlot& s, const glm::vec3& origin, const glm::vec3& direction, float distance,
                   const btVector3& normal) {
    RaycastHit hit;
    hit.collider = s.collider;
    hit.gameObject = s.collider->gameObject();
    hit.rigidbody = s.owner ? s.owner->rigidbody : nullptr;
    hit.distance = distance;
    hit.point = origin + direction * distance;
    hit.normal = toGlm(normal.length2() > 0 ? normal.normalized() : normal);
    return hit;
}

}  // namespace

PhysicsQueries::PhysicsQueries(PhysicsRecords& records, BodyStructure& structure, TransformSync& sync)
    : records_(records), structure_(structure), sync_(sync) {
    querySphere_.setUserPointer(nullptr);
    queryObject_.setCollisionShape(&querySphere_);
}

// Structure comes first, so that bodies and colliders still waiting to be built are there when the
// poses are pushed.
void PhysicsQueries::prepare() {
    structure_.flush();
    sync_.push(false);
}

// Cuts the ray to just past the farthest corner of the box around everything in the broadphase,
// which also makes an infinite distance finite. From the origin with a box from (-1, -1, -1) to
// (2, 2, 1), the farthest corner is 3 away and the result is 4; a maxDistance of 2.5 stays 2.5.
float PhysicsQueries::reach(const btVector3& origin, float maxDistance) const {
    btVector3 lo, hi;
    records_.broadphase.getBroadphaseAabb(lo, hi);
    float farthest = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number pick low or high for each axis: corner 5 is high x, low y,
        // high z.
        const btVector3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
        farthest = std::max(farthest, (p - origin).length());
    }
    return std::min(maxDistance, farthest + 1.0f);
}

// On a miss, hit keeps its old contents.
bool PhysicsQueries::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!usableRay(ray, maxDistance)) return false;
    prepare();
    const glm::vec3 direction = glm::normalize(ray.direction);
    const btVector3 from = toBt(ray.origin);
    const float length = reach(from, maxDistance);
    ClosestRay cb;
    records_.world.rayTest(from, from + toBt(direction) * length, cb);
    if (!cb.best.object) return false;
    const ColliderSlot* slot = slotOf(cb.best.object, cb.best.child);
    if (!slot) return false;
    // The fraction refers to the shortened length and not to maxDistance: 0.25 of a length of 4 is
    // a distance of 1.
    hit = hitFrom(*slot, ray.origin, direction, cb.best.fraction * length, cb.best.normal);
    return true;
}

std::vector<RaycastHit> PhysicsQueries::raycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> out;
    if (!usableRay(ray, maxDistance)) return out;
    prepare();
    const glm::vec3 direction = glm::normalize(ray.direction);
    const btVector3 from = toBt(ray.origin);
    const float length = reach(from, maxDistance);
    EveryRay cb;
    records_.world.rayTest(from, from + toBt(direction) * length, cb);
    for (const RayHitRecord& h : cb.hits)
        if (const ColliderSlot* slot = slotOf(h.object, h.child))
            out.push_back(hitFrom(*slot, ray.origin, direction, h.fraction * length, h.normal));
    // Bullet reports hits in the order of its search, not by distance. Hits at equal distance keep
    // the order in which they were reported.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Collider*> PhysicsQueries::overlapSphere(const glm::vec3& center, float radius) {
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return {};
    prepare();
    querySphere_.setUnscaledRadius(radius);
    queryObject_.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    SphereOverlap cb;
    cb.query = &queryObject_;
    // The query object is never added to the world; contactTest takes it from outside and tests it
    // against what is there.
    records_.world.contactTest(&queryObject_, cb);
    return cb.found;
}

}  // namespace engine
