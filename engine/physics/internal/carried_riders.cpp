#include "engine/physics/internal/carried_riders.h"

#include <algorithm>
#include <memory>

#include <LinearMath/btTransformUtil.h>

#include "engine/object/game_object.h"
#include "engine/physics/internal/transform_sync.h"

namespace engine {

using namespace physics_detail;

namespace {

// As long as a body must rest before it sleeps.
constexpr float kCarryDelay = 0.5f;  // s

// How far a carried group may go before its riders' broadphase bounds are fitted again: far
// enough to spare the broadphase most steps, near enough that little comes that close.
constexpr btScalar kBoundsSlack = 0.1f;  // m
// With something else within the slack, the bounds fit exactly for this many fits.
constexpr int kTightFits = 25;

// As Bullet's own update makes them: the shape's bounds, widened by the contact threshold.
void contactBoundsOf(const btCollisionObject& o, btVector3& lo, btVector3& hi) {
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
}

// Whether the carry since the bounds were fitted may have taken a point of a rider further than
// the slack: a point at distance r from the rider's origin moves at most the origin's shift plus
// the chord of the turn at r.
bool withinFittedBounds(const RiderGroup& g, const btTransform& carrierNow) {
    if (!g.boundsFitted || g.slack <= 0) return false;
    const btMatrix3x3& a = carrierNow.getBasis();
    const btMatrix3x3& b = g.boundsPose.getBasis();
    const btScalar trace = a[0].dot(b[0]) + a[1].dot(b[1]) + a[2].dot(b[2]);
    // The chord of the turn a * b^T, squared, is 3 - its trace; the constant covers rounding.
    const btScalar chord = btSqrt(btMax(btScalar(0), btScalar(3) - trace) + btScalar(1e-6));
    const btScalar room = g.slack - chord * g.reach;
    if (room <= 0) return false;
    // Where the carry since then has taken each rider's origin from.
    const btTransform back = g.boundsPose * carrierNow.inverse();
    for (const BodySlot* r : g.riders) {
        const btVector3& origin = r->body->getWorldTransform().getOrigin();
        if ((origin - back(origin)).length2() > room * room) return false;
    }
    return true;
}

struct StrangerFinder : btBroadphaseAabbCallback {
    explicit StrangerFinder(const RiderGroup& g) : group(g) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const BodySlot* b = bodyBehind(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!b || (b != group.carrier && b->carriedIn != &group)) found = true;
        return !found;
    }
    const RiderGroup& group;
    bool found = false;
};

const btCollisionObject* otherSide(const btPersistentManifold& m, const btCollisionObject* self) {
    return m.getBody0() == self ? m.getBody1() : m.getBody0();
}

}  // namespace

void CarriedRiders::carry(float step) {
    for (std::size_t i = 0; i < records_.riderGroups.size();) {
        // A group let go is gone from the list.
        if (carryGroup(*records_.riderGroups[i], step)) ++i;
    }
}

bool CarriedRiders::carryGroup(RiderGroup& g, float step) {
    const BodySlot& carrier = *g.carrier;
    bool intact = carrier.inWorld && carrier.kinematic && !carrier.dirty;
    for (const BodySlot* r : g.riders) intact = intact && r->inWorld && !r->dirty && !r->kinematic;
    const btTransform& now = carrier.body->getWorldTransform();
    if (!intact || isPlacementJump(g.carrierPose, now)) {
        records_.releaseGroup(&g);
        return false;
    }
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(g.carrierPose, now, step, linear, angular);
    const bool moved = !(now == g.carrierPose);
    const btTransform delta = now * g.carrierPose.inverse();
    for (BodySlot* r : g.riders) {
        btRigidBody& body = *r->body;
        if (moved) {
            body.setWorldTransform(delta * body.getWorldTransform());
            body.setInterpolationWorldTransform(body.getWorldTransform());
            writeBodyPoseToObject(*r);
            sync_.moveTriggers(*r);
        }
        // The motion it would have, should anything wake it.
        body.setLinearVelocity(linear + angular.cross(body.getWorldTransform().getOrigin() - now.getOrigin()));
        body.setAngularVelocity(angular);
    }
    if (moved && !withinFittedBounds(g, now)) fitBounds(g, now);
    g.carrierPose = now;
    return true;
}

// The riders' bounds, widened by the slack unless that takes in anything but the group: a
// stranger within it would be taken for coming near. Bullet's broadphase leaves the bounds as
// they are while the riders are not simulated, and updates them itself once they are again.
void CarriedRiders::fitBounds(RiderGroup& g, const btTransform& carrierNow) {
    bounds_.clear();
    btScalar reach = 0;
    for (const BodySlot* r : g.riders) {
        btVector3 lo, hi;
        contactBoundsOf(*r->body, lo, hi);
        bounds_.push_back({lo, hi});
        const btVector3 centre = (lo + hi) * btScalar(0.5);
        reach = btMax(reach, (centre - r->body->getWorldTransform().getOrigin()).length() + (hi - centre).length());
    }
    btScalar slack = kBoundsSlack;
    if (g.tightFits > 0) {
        --g.tightFits;
        slack = 0;
    } else if (strangerWithin(g, kBoundsSlack)) {
        g.tightFits = kTightFits;
        slack = 0;
    }
    const btVector3 widen(slack, slack, slack);
    for (std::size_t i = 0; i < g.riders.size(); ++i)
        records_.broadphase.setAabb(g.riders[i]->body->getBroadphaseHandle(), bounds_[i].first - widen,
                                    bounds_[i].second + widen, &records_.dispatcher);
    g.boundsPose = carrierNow;
    g.slack = slack;
    g.reach = reach;
    g.boundsFitted = true;
}

// Asked of the box round the whole group, which holds more than the riders' own: in a group
// that far apart, a stranger in between leaves the bounds exact, as they were before.
bool CarriedRiders::strangerWithin(const RiderGroup& g, btScalar slack) const {
    if (bounds_.empty()) return false;
    btVector3 lo = bounds_.front().first, hi = bounds_.front().second;
    for (const auto& [l, h] : bounds_) {
        lo.setMin(l);
        hi.setMax(h);
    }
    StrangerFinder finder(g);
    const btVector3 widen(slack, slack, slack);
    records_.broadphase.aabbTest(lo - widen, hi + widen, finder);
    return finder.found;
}

void CarriedRiders::findRiders(float step) {
    listCandidates();
    if (candidates_.empty()) return;
    members_.clear();
    const btAlignedObjectArray<btRigidBody*>& moving = records_.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody* body = moving[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        const int island = body->getIslandTag();
        const auto at = std::lower_bound(candidates_.begin(), candidates_.end(), island,
                                         [](const std::pair<int, BodySlot*>& c, int tag) { return c.first < tag; });
        if (at != candidates_.end() && at->first == island)
            members_.push_back({island, static_cast<BodySlot*>(body->getUserPointer())});
    }
    std::stable_sort(members_.begin(), members_.end(), [](const Member& x, const Member& y) { return x.island < y.island; });
    for (std::size_t from = 0; from < members_.size();) {
        std::size_t to = from;
        while (to < members_.size() && members_[to].island == members_[from].island) ++to;
        const auto c = std::lower_bound(candidates_.begin(), candidates_.end(), members_[from].island,
                                        [](const std::pair<int, BodySlot*>& x, int tag) { return x.first < tag; });
        judgeIsland(from, to, c->second, step);
        from = to;
    }
}

// Islands of awake dynamic bodies touching a kinematic body; an island touching two has none.
void CarriedRiders::listCandidates() {
    candidates_.clear();
    const btAlignedObjectArray<btRigidBody*>& moving = records_.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody* k = moving[i];
        if (!k->isKinematicObject() || !k->getUserPointer()) continue;
        for (const LinkedManifold& l : static_cast<const BodySlot*>(k->getUserPointer())->links.manifolds) {
            if (l.manifold->getNumContacts() == 0) continue;
            const btRigidBody* d = btRigidBody::upcast(otherSide(*l.manifold, k));
            if (!d || d->isStaticOrKinematicObject() || !d->isActive()) continue;
            candidates_.push_back({d->getIslandTag(), static_cast<BodySlot*>(k->getUserPointer())});
        }
    }
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const std::pair<int, BodySlot*>& x, const std::pair<int, BodySlot*>& y) { return x.first < y.first; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        if (kept > 0 && candidates_[kept - 1].first == candidates_[i].first) {
            if (candidates_[kept - 1].second != candidates_[i].second) candidates_[kept - 1].second = nullptr;
            continue;
        }
        candidates_[kept++] = candidates_[i];
    }
    candidates_.resize(kept);
}

void CarriedRiders::judgeIsland(std::size_t from, std::size_t to, BodySlot* carrier, float step) {
    bool riding = carrier != nullptr;
    for (std::size_t i = from; i < to && riding; ++i) {
        const BodySlot& b = *members_[i].body;
        riding = atRestOn(b, *carrier->body) && touchesOnlyCarrierAndIsland(b, *carrier->body, members_[i].island);
    }
    if (!riding) {
        for (std::size_t i = from; i < to; ++i) members_[i].body->ridingSince = -1;
        return;
    }
    const long long now = records_.steps;
    long long since = now;
    for (std::size_t i = from; i < to; ++i) {
        BodySlot& b = *members_[i].body;
        if (b.ridingSince < 0 || b.ridingOn != carrier || b.ridingSeen != now - 1) b.ridingSince = now;
        b.ridingOn = carrier;
        b.ridingSeen = now;
        since = std::min(since, b.ridingSince);
    }
    if (static_cast<float>(now - since) * step < kCarryDelay) return;
    auto group = std::make_unique<RiderGroup>();
    group->carrier = carrier;
    group->carrierPose = carrier->body->getWorldTransform();
    for (std::size_t i = from; i < to; ++i) {
        BodySlot& b = *members_[i].body;
        b.carriedIn = group.get();
        b.body->forceActivationState(DISABLE_SIMULATION);
        group->riders.push_back(&b);
    }
    records_.riderGroups.push_back(std::move(group));
}

// Moving as the carrier would move a point fixed to it, within the body's sleeping thresholds.
bool CarriedRiders::atRestOn(const BodySlot& b, const btRigidBody& carrier) {
    const btRigidBody& body = *b.body;
    const btVector3 offset = body.getWorldTransform().getOrigin() - carrier.getWorldTransform().getOrigin();
    const btVector3 linear = body.getLinearVelocity() - carrier.getVelocityInLocalPoint(offset);
    const btVector3 angular = body.getAngularVelocity() - carrier.getAngularVelocity();
    const btScalar lin = body.getLinearSleepingThreshold(), ang = body.getAngularSleepingThreshold();
    return linear.length2() < lin * lin && angular.length2() < ang * ang;
}

// Nothing but the carrier and bodies of its own island touches it: no floor, wall or trigger.
bool CarriedRiders::touchesOnlyCarrierAndIsland(const BodySlot& b, const btRigidBody& carrier, int island) {
    for (const LinkedManifold& l : b.links.manifolds) {
        if (l.manifold->getNumContacts() == 0) continue;
        const btCollisionObject* other = otherSide(*l.manifold, b.body.get());
        if (other == &carrier || bodyBehind(*other) == &b) continue;
        const btRigidBody* d = btRigidBody::upcast(other);
        if (d && !d->isStaticOrKinematicObject() && d->isActive() && d->getIslandTag() == island) continue;
        return false;
    }
    return true;
}

}  // namespace engine
