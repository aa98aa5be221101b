/*
 * Lets awake dynamic bodies at rest on a kinematic body sleep and moves them with it as one rigid
 * piece. After a step, findRiders ties each simulation island to the one kinematic body it
 * touches, and judgeIsland turns it into a RiderGroup in records_ once it has ridden long enough.
 * Before a step, carry applies the carrier's change of pose to the riders, or releases the group
 * when it no longer holds. The riding time is kept in the BodySlots and counted in records_.steps,
 * so findRiders must run after each step or the count starts again.
 */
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

// What Bullet's own update of a body's bounds gives, with one look at the shape instead of two:
// it widens them over the body's pose of the last step too, which for a rider is where it is.
void carryRiderBounds(PhysicsRecords& records, btRigidBody& body) {
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    // Bullet takes a body this large out of the simulation, and says so.
    if ((hi - lo).length2() >= btScalar(1e12)) {
        // The limit is on the squared diagonal, so it is met at a length of 1e6.
        records.world.updateSingleAabb(&body);
        return;
    }
    // The handle exists only while the body is in the world; carryGroup has checked that for the
    // riders it sends here.
    records.broadphase.setAabb(body.getBroadphaseHandle(), lo, hi, &records.dispatcher);
}

// Expects self to be one of the two sides; for any other object it answers body 0.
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

// Returns false when the group was released; g must not be used after that.
bool CarriedRiders::carryGroup(RiderGroup& g, float step) {
    const BodySlot& carrier = *g.carrier;
    bool intact = carrier.inWorld && carrier.kinematic && !carrier.dirty;
    for (const BodySlot* r : g.riders) intact = intact && r->inWorld && !r->dirty && !r->kinematic;
    const btTransform& now = carrier.body->getWorldTransform();
    // Tested before any rider moves, so a group is let go whole and never half carried.
    if (!intact || isPlacementJump(g.carrierPose, now)) {
        records_.releaseGroup(&g);
        return false;
    }
    btVector3 linear, angular;
    // Bullet divides by step, so it must be above zero. A turntable at 1 rad/s gives a rider 2
    // units from its axis a speed of 2 units/s below; a carrier standing still gives zeros.
    btTransformUtil::calculateVelocity(g.carrierPose, now, step, linear, angular);
    const bool moved = !(now == g.carrierPose);
    // The change in world space: a carrier going from x = 2 to 2.5 gives a shift of 0.5, and a
    // rider at 3 ends at 3.5. Turns pivot about the carrier's origin.
    const btTransform delta = now * g.carrierPose.inverse();
    for (BodySlot* r : g.riders) {
        btRigidBody& body = *r->body;
        if (moved) {
            body.setWorldTransform(delta * body.getWorldTransform());
            // Bullet keeps this pose apart from the world pose; left alone it would stay where the
            // rider was.
            body.setInterpolationWorldTransform(body.getWorldTransform());
            carryRiderBounds(records_, body);
            writeBodyPoseToObject(*r);
            sync_.moveTriggers(*r);
        }
        // The motion it would have, should anything wake it.
        body.setLinearVelocity(linear + angular.cross(body.getWorldTransform().getOrigin() - now.getOrigin()));
        body.setAngularVelocity(angular);
    }
    // The next delta starts here; without this the same move would be applied again.
    g.carrierPose = now;
    return true;
}

void CarriedRiders::findRiders(float step) {
    listCandidates();
    if (candidates_.empty()) return;
    members_.clear();
    const btAlignedObjectArray<btRigidBody*>& moving = records_.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody* body = moving[i];
        // Riders already carried are not active, so they are not gathered a second time.
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        const int island = body->getIslandTag();
        const auto at = std::lower_bound(candidates_.begin(), candidates_.end(), island,
                                         [](const std::pair<int, BodySlot*>& c, int tag) { return c.first < tag; });
        if (at != candidates_.end() && at->first == island)
            members_.push_back({island, static_cast<BodySlot*>(body->getUserPointer())});
    }
    std::stable_sort(members_.begin(), members_.end(), [](const Member& x, const Member& y) { return x.island < y.island; });
    // Each run of equal islands is judged once: islands 3, 3, 7 give the ranges 0 to 2 and 2 to 3.
    for (std::size_t from = 0; from < members_.size();) {
        std::size_t to = from;
        while (to < members_.size() && members_[to].island == members_[from].island) ++to;
        // Always found, since a body became a member only because its island is in candidates_.
        // The carrier itself may be null.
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
            // A manifold can outlive its points while the bounds still overlap, so its existence
            // alone is no contact.
            if (l.manifold->getNumContacts() == 0) continue;
            const btRigidBody* d = btRigidBody::upcast(otherSide(*l.manifold, k));
            if (!d || d->isStaticOrKinematicObject() || !d->isActive()) continue;
            candidates_.push_back({d->getIslandTag(), static_cast<BodySlot*>(k->getUserPointer())});
        }
    }
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const std::pair<int, BodySlot*>& x, const std::pair<int, BodySlot*>& y) { return x.first < y.first; });
    // Keeps one entry per island in place: (3,K), (3,K), (3,L), (5,K) becomes (3,null), (5,K). A
    // cleared carrier stays cleared, as later entries differ from null too.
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

// One verdict for the whole island: a null carrier or a single member that fails restarts the
// clock of all of them.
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
        // The clock restarts for a new rider, a change of carrier or a gap of even one step.
        if (b.ridingSince < 0 || b.ridingOn != carrier || b.ridingSeen != now - 1) b.ridingSince = now;
        b.ridingOn = carrier;
        b.ridingSeen = now;
        since = std::min(since, b.ridingSince);
    }
    // With steps of 1/64 s, 31 steps give 0.48 s and wait; 32 give 0.5 s and pass.
    if (static_cast<float>(now - since) * step < kCarryDelay) return;
    auto group = std::make_unique<RiderGroup>();
    group->carrier = carrier;
    group->carrierPose = carrier->body->getWorldTransform();
    for (std::size_t i = from; i < to; ++i) {
        BodySlot& b = *members_[i].body;
        b.carriedIn = group.get();
        // In this state Bullet does not simulate the body, and a plain activate() does not wake
        // it; the state has to be forced back.
        b.body->forceActivationState(DISABLE_SIMULATION);
        group->riders.push_back(&b);
    }
    records_.riderGroups.push_back(std::move(group));
}

// Moving as the carrier would move a point fixed to it, within the body's sleeping thresholds.
bool CarriedRiders::atRestOn(const BodySlot& b, const btRigidBody& carrier) {
    const btRigidBody& body = *b.body;
    // getVelocityInLocalPoint wants an offset in world axes, so the difference is not rotated.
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
        // The neighbour must be awake: touching a sleeping or already carried body makes the
        // answer no.
        if (d && !d->isStaticOrKinematicObject() && d->isActive() && d->getIslandTag() == island) continue;
        return false;
    }
    return true;
}

}  // namespace engine
