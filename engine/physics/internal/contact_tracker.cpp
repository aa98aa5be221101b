/*
 * Turns the contact manifolds of a step into enter and exit events between pairs of colliders.
 * collect stamps the pairs that still have contact with records_.steps, gathers new touches in
 * fresh_ and unstamped pairs in ended_, and queueChanges opens and closes pairs and queues the
 * events. Velocities and contact points are copied at that time, so deliver can call the
 * components later without reading a manifold. Pair records are reused, and their generation tells
 * a link to the present pair from one to an earlier use.
 */
#include "engine/physics/internal/contact_tracker.h"

#include <algorithm>
#include <limits>

#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Spaces the order numbers so that manifolds do not overlap: with 4 points each, manifold 3 takes
// 12 to 15.
constexpr std::size_t kMaxPointsPerManifold = MANIFOLD_CACHE_SIZE;

bool keyLess(std::uint64_t alo, std::uint64_t ahi, std::uint64_t blo, std::uint64_t bhi) {
    return alo != blo ? alo < blo : ahi < bhi;
}

}  // namespace

// records_.steps must have moved on since the last call, or pairs that ended would still pass as
// seen. Events not yet delivered are dropped.
void ContactTracker::collect() {
    events_.clear();
    contacts_.clear();
    fresh_.clear();
    freshTouching_ = false;
    ended_.clear();
    // After a change of structure anything may have left or joined the world: read everything.
    const bool everything = records_.structureChangedSinceContacts;
    // In both branches reading comes before the search for ended pairs, because reading sets the
    // stamps that the search goes by.
    if (everything) {
        // Later calls reuse this list until the next change of structure, so a trigger that comes
        // or goes must raise the flag.
        listBodyTriggers();
        readEveryManifold();
        findEveryEndedPair();
    } else {
        readAwakeManifolds();
        findEndedPairsOfAwake();
    }
    queueChanges();
    records_.structureChangedSinceContacts = false;
}

void ContactTracker::listBodyTriggers() {
    bodyTriggers_.clear();
    for (const auto& s : records_.colliders)
        if (s->trigger && s->owner && s->inWorld && s->object) bodyTriggers_.push_back(s.get());
}

void ContactTracker::readEveryManifold() {
    records_.world.predictiveManifolds(predictive_);
    const int n = records_.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = records_.dispatcher.getManifoldByIndexInternal(i);
        // A swept manifold counts as touching whatever its distance is.
        const bool swept = !predictive_.empty() && std::find(predictive_.begin(), predictive_.end(), m) != predictive_.end();
        // No link is filled on this path; readLinks finds the pair and fills the link in a later
        // step.
        readManifold(m, swept, nullptr);
    }
}

// Bullet looked only at manifolds with an awake side; those are the awake bodies' and triggers'.
void ContactTracker::readAwakeManifolds() {
    records_.world.predictiveManifolds(predictive_);
    for (const btPersistentManifold* m : predictive_) readManifold(m, true, nullptr);
    const btAlignedObjectArray<btRigidBody*>& moving = records_.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody* body = moving[i];
        if (readFromOwnSide(body)) readLinks(static_cast<BodySlot*>(body->getUserPointer())->links, body);
    }
    for (ColliderSlot* t : bodyTriggers_) readLinks(t->links, t->object.get());
}

// Awake bodies and the triggers on bodies: what readAwakeManifolds goes through.
bool ContactTracker::readFromOwnSide(const btCollisionObject* o) { return o->isActive() && !o->isStaticObject(); }

// A manifold between two such sides is read from its first body's side only. A manifold whose
// pair stands needs no closer look: the pair lasts while the manifold has points.
void ContactTracker::readLinks(ContactLinks& links, const btCollisionObject* self) {
    for (LinkedManifold& l : links.manifolds) {
        const btPersistentManifold* m = l.manifold;
        // With both sides awake the manifold is read while going through body 0; if body 0 sleeps,
        // body 1 reads it.
        if (m->getBody1() == self && readFromOwnSide(m->getBody0())) continue;
        if (knownPair(l)) {
            // Without points the pair gets no stamp, and so it ends this step.
            if (m->getNumContacts() > 0) l.pair->seenInStep = records_.steps;
            continue;
        }
        readManifold(m, false, &l);
    }
}

// A closed record has a null a, and a reopened one has a higher generation: a link made at
// generation 3 fails once the record serves generation 4.
bool ContactTracker::knownPair(const LinkedManifold& l) { return l.pair && l.pair->a && l.pair->generation == l.generation; }

void ContactTracker::readManifold(const btPersistentManifold* m, bool swept, LinkedManifold* link) {
    const int points = m->getNumContacts();
    if (points == 0) return;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // Nothing changed between two resting sides: their pair stands as it was (see frozen()).
    if (!o0->isActive() && !o1->isActive()) return;
    // With no compound, all points belong to the same two colliders, so one touch with the closest
    // distance stands for the manifold.
    if (!o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound()) {
        float closest = std::numeric_limits<float>::max();
        for (int j = 0; j < points; ++j) closest = std::min(closest, m->getContactPoint(j).getDistance());
        noteTouch(slotOf(o0, -1), slotOf(o1, -1), m, 0, swept || closest <= kTouchDistance, link);
        return;
    }
    for (int j = 0; j < points; ++j) {
        // The points of a compound may belong to different children, so each is looked up by its
        // child index. No link is passed, as a link holds one pair and the manifold may have
        // several.
        const btManifoldPoint& p = m->getContactPoint(j);
        noteTouch(slotOf(o0, p.m_index0), slotOf(o1, p.m_index1), m, j, swept || p.getDistance() <= kTouchDistance,
                  nullptr);
    }
}

// A pair that stood is seen again; anything else may start one.
void ContactTracker::noteTouch(ColliderSlot* x, ColliderSlot* y, const btPersistentManifold* m, int point, bool touching,
                               LinkedManifold* link) {
    if (!x || !y || x == y) return;
    // Colliders of the same body never form a pair.
    if (x->owner && x->owner == y->owner) return;
    // The lower id comes first, so a pair is the same one whichever side Bullet calls body 0.
    if (y->id < x->id) std::swap(x, y);
    if (ContactPair* p = pairOf(x, y)) {
        // Distance is not asked here: a pair needs a touch to start, but only points to last.
        p->seenInStep = records_.steps;
        if (link) *link = {m, p, p->generation};
        return;
    }
    // Bullet's order of manifolds (m_index1a is the manifold's place in the dispatcher's list).
    const std::size_t order = static_cast<std::size_t>(m->m_index1a) * kMaxPointsPerManifold + static_cast<std::size_t>(point);
    fresh_.push_back({x->id, y->id, x, y, m, link, order, touching});
    freshTouching_ |= touching;
}

// Searches the shorter list: for a can with 3 pairs on a floor with 200, it looks at 3.
ContactPair* ContactTracker::pairOf(const ColliderSlot* lo, const ColliderSlot* hi) const {
    const auto& list = lo->pairs.size() <= hi->pairs.size() ? lo->pairs : hi->pairs;
    const ColliderSlot* other = &list == &lo->pairs ? hi : lo;
    for (const PairLink& l : list)
        if (l.other == other) return l.pair;
    return nullptr;
}

void ContactTracker::findEveryEndedPair() {
    for (ContactPair& p : pairStore_) {
        // A null a marks a free record.
        if (!p.a || p.seenInStep == records_.steps) continue;
        // Not looked at by Bullet: both sides rest, unless one has left the world meanwhile.
        if (frozen(*p.a) && frozen(*p.b)) continue;
        ended_.push_back(&p);
    }
}

// A pair with an awake side that no manifold showed this step has ended.
void ContactTracker::findEndedPairsOfAwake() {
    const btAlignedObjectArray<btRigidBody*>& moving = records_.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        const btRigidBody* body = moving[i];
        if (!readFromOwnSide(body)) continue;
        // Covers the solids only; triggers on bodies have the loop below.
        for (const ColliderSlot* s : static_cast<BodySlot*>(body->getUserPointer())->solids)
            for (const PairLink& l : s->pairs) noteIfEnded(l.pair);
    }
    for (const ColliderSlot* t : bodyTriggers_)
        for (const PairLink& l : t->pairs) noteIfEnded(l.pair);
}

void ContactTracker::noteIfEnded(ContactPair* p) {
    if (p->seenInStep == records_.steps) return;
    p->seenInStep = records_.steps;  // noted once, though both sides may be awake
    ended_.push_back(p);
}

// Events in the order of the pairs' ids, whatever order Bullet keeps its manifolds in.
void ContactTracker::queueChanges() {
    // Sides that are merely near open nothing, so without one real touch the sorting is spared.
    if (!freshTouching_) fresh_.clear();
    if (fresh_.empty() && ended_.empty()) return;
    std::sort(fresh_.begin(), fresh_.end(), [](const Touch& x, const Touch& y) {
        return x.lo != y.lo ? x.lo < y.lo : x.hi != y.hi ? x.hi < y.hi : x.order < y.order;
    });
    std::sort(ended_.begin(), ended_.end(),
              [](const ContactPair* x, const ContactPair* y) { return keyLess(x->lo, x->hi, y->lo, y->hi); });
    // Merges the two sorted lists: touches (1,2) and (2,3) with the ended pair (1,4) give enter
    // (1,2), exit (1,4), enter (2,3).
    std::size_t i = 0, j = 0;
    while (i < fresh_.size() || j < ended_.size()) {
        if (j < ended_.size() && (i == fresh_.size() || keyLess(ended_[j]->lo, ended_[j]->hi, fresh_[i].lo, fresh_[i].hi))) {
            // Must come before closePair, which clears the sides that the event is made from.
            queueEvent(*ended_[j], false, 0, 0);
            closePair(ended_[j++]);
            continue;
        }
        // Gathers all touches of one pair; one that is close enough opens it. Otherwise nothing is
        // kept, and the pair is looked at afresh next step.
        std::size_t end = i;
        bool touching = false;
        while (end < fresh_.size() && fresh_[end].lo == fresh_[i].lo && fresh_[end].hi == fresh_[i].hi)
            touching |= fresh_[end++].touching;
        if (touching) {
            ContactPair* p = openPair(fresh_[i]);
            // These pointers lead into the manifold lists of the bodies, so the lists must not
            // change between reading and here.
            for (std::size_t k = i; k < end; ++k)
                if (LinkedManifold* l = fresh_[k].link) *l = {fresh_[k].manifold, p, p->generation};
            queueEvent(*p, true, i, end);
        }
        i = end;
    }
}

// Takes a free record, or adds one when there is none. The raised generation makes links from the
// record's earlier use fail knownPair. The new pair is stamped as seen, and both colliders list it
// until closePair.
ContactPair* ContactTracker::openPair(const Touch& t) {
    if (freePairs_.empty()) freePairs_.push_back(&pairStore_.emplace_back());
    ContactPair* p = freePairs_.back();
    freePairs_.pop_back();
    *p = ContactPair{t.lo, t.hi, t.a, t.b, records_.steps, p->generation + 1};
    t.a->pairs.push_back({t.b, p});
    t.b->pairs.push_back({t.a, p});
    ++livePairs_;
    return p;
}

// Keeps the generation, since the next opening counts on from it.
void ContactTracker::closePair(ContactPair* p) {
    unlink(p->a->pairs, p);
    unlink(p->b->pairs, p);
    *p = ContactPair{0, 0, nullptr, nullptr, -1, p->generation};
    freePairs_.push_back(p);
    --livePairs_;
}

void ContactTracker::unlink(std::vector<PairLink>& list, const ContactPair* p) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].pair == p) {
            // The last entry fills the gap, so the list loses its order; queueChanges sorts the
            // events anyway.
            list[i] = list.back();
            list.pop_back();
            return;
        }
}

// At rest and still in the world: Bullet skipped its contacts this step, so they stand.
bool ContactTracker::frozen(const ColliderSlot& s) {
    // A static collider has no awake state of its own, so only leaving the world ends its rest.
    if (s.isStatic) return s.inWorld;
    const BodySlot* b = s.owner;
    return b && b->inWorld && (!s.trigger || s.inWorld) && !b->body->isActive();
}

// Kinematic bodies get their velocity from this step's move; a body asleep before the step was still.
glm::vec3 ContactTracker::preStepVelocityOf(const ColliderSlot& s) const {
    const BodySlot* b = s.owner;
    if (!b) return glm::vec3(0.0f);
    if (b->kinematic) return toGlm(b->body->getLinearVelocity());
    // At step 50, a mark of 50 gives the velocity stored before the step, 49 the one it fell
    // asleep with, and anything older zero.
    if (b->awakeForStep == records_.steps) return toGlm(b->preStepVelocity);
    // Asleep since the last step: Bullet stills it only during the next one.
    return b->awakeForStep == records_.steps - 1 ? toGlm(b->asleepVelocity) : glm::vec3(0.0f);
}

void ContactTracker::queueEvent(const ContactPair& p, bool enter, std::size_t firstTouch, std::size_t endTouch) {
    PendingEvent e;
    const bool trigger = p.a->trigger || p.b->trigger;
    e.kind = trigger ? (enter ? EventKind::TriggerEnter : EventKind::TriggerExit)
                     : (enter ? EventKind::CollisionEnter : EventKind::CollisionExit);
    // References rather than pointers: an object may be destroyed before delivery, and deliverTo
    // checks for that.
    e.a = Ref<Collider>(p.a->collider);
    e.b = Ref<Collider>(p.b->collider);
    if (p.a->owner) e.bodyA = Ref<Rigidbody>(p.a->owner->rigidbody);
    if (p.b->owner) e.bodyB = Ref<Rigidbody>(p.b->owner->rigidbody);
    e.velocityA = preStepVelocityOf(*p.a);
    e.velocityB = preStepVelocityOf(*p.b);
    // An index stays right when contacts_ grows. Exits and triggers get a count of 0.
    e.firstContact = contacts_.size();
    if (enter && !trigger) copyContacts(p, firstTouch, endTouch);
    e.contactCount = contacts_.size() - e.firstContact;
    events_.push_back(std::move(e));
}

void ContactTracker::copyContacts(const ContactPair& p, std::size_t firstTouch, std::size_t endTouch) {
    const btPersistentManifold* last = nullptr;
    for (std::size_t t = firstTouch; t < endTouch; ++t) {
        const btPersistentManifold* m = fresh_[t].manifold;
        // A compound manifold has one touch per point. They are sorted next to each other, so
        // comparing with the last one keeps its points from being copied several times.
        if (m == last) continue;
        last = m;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderSlot* s0 = slotOf(m->getBody0(), pt.m_index0);
            ColliderSlot* s1 = slotOf(m->getBody1(), pt.m_index1);
            const bool straight = s0 == p.a && s1 == p.b;
            // Drops points that belong to other children of a compound.
            if (!straight && !(s0 == p.b && s1 == p.a)) continue;
            RawContact c;
            // The middle between the two surfaces.
            c.point = toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0; ours from b towards a.
            c.normal = toGlm(straight ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            c.separation = pt.getDistance();
            contacts_.push_back(c);
        }
    }
}

// Each event goes to both sides, the second time with velocities swapped and normals turned.
// Handlers run while events_ and contacts_ are being read, so collect must not be called from one.
void ContactTracker::deliver() {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const PendingEvent& e = events_[i];
        deliverTo(e, e.a, e.bodyA, e.b, e.bodyB, e.velocityA, e.velocityB, 1.0f);
        deliverTo(e, e.b, e.bodyB, e.a, e.bodyA, e.velocityB, e.velocityA, -1.0f);
    }
    events_.clear();
}

void ContactTracker::deliverTo(const PendingEvent& e, const Ref<Collider>& self, const Ref<Rigidbody>& selfBody,
                               const Ref<Collider>& other, const Ref<Rigidbody>& otherBody, const glm::vec3& selfVelocity,
                               const glm::vec3& otherVelocity, float normalSign) {
    Collider* me = self.get();
    Collider* them = other.get();
    // If either collider is gone, neither side hears of the event.
    if (!me || !them) return;
    GameObject* receivers[2] = {me->gameObject(), selfBody ? selfBody->gameObject() : nullptr};
    // A collider on the same object as its body is told once, not twice.
    if (receivers[1] == receivers[0]) receivers[1] = nullptr;
    const bool trigger = e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerExit;
    if (!trigger) {
        // One object reused for all deliveries: what a handler gets is overwritten by the next
        // collision.
        Collision& c = scratchCollision_;
        c.collider = them;
        c.gameObject = them->gameObject();
        c.rigidbody = otherBody.get();
        // Seen from self: moving at 3 towards a still object gives -3.
        c.relativeVelocity = otherVelocity - selfVelocity;
        c.contacts.clear();
        for (std::size_t k = 0; k < e.contactCount; ++k) {
            const RawContact& raw = contacts_[e.firstContact + k];
            c.contacts.push_back({raw.point, raw.normal * normalSign, raw.separation, me, them});
        }
    }
    for (GameObject* receiver : receivers) {
        if (!receiver) continue;
        const Ref<GameObject> alive(receiver);
        const auto& components = receiver->components();
        // The size is read again each time, as a handler may add or remove components.
        for (std::size_t k = 0; alive && k < components.size(); ++k) {
            // Checked before each component, because the handler before it may have switched off
            // or destroyed the receiver or the other collider.
            if (!receiver->activeInHierarchy() || receiver->pendingDestroy() || !other) break;
            Component* c = components[k].get();
            if (c->pendingDestroy()) continue;
            switch (e.kind) {
                case EventKind::CollisionEnter: c->OnCollisionEnter(scratchCollision_); break;
                case EventKind::CollisionExit: c->OnCollisionExit(scratchCollision_); break;
                case EventKind::TriggerEnter: c->OnTriggerEnter(them); break;
                case EventKind::TriggerExit: c->OnTriggerExit(them); break;
            }
        }
    }
}

// Closes the pairs without queuing exit events. closePair takes each one out of s.pairs, which is
// what ends the loop.
void ContactTracker::dropPairsOf(ColliderSlot& s) {
    while (!s.pairs.empty()) closePair(s.pairs.back().pair);
}

}  // namespace engine
