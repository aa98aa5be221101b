#include "engine/physics/internal/contact_tracker.h"

#include <algorithm>
#include <limits>

#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// A manifold point this close (or closer) counts as touching; the pair stays touching until
// Bullet drops its last point, so resting contacts do not flicker between enter and exit.
constexpr float kTouchDistance = 0.005f;

bool keyLess(std::uint64_t alo, std::uint64_t ahi, std::uint64_t blo, std::uint64_t bhi) {
    return alo != blo ? alo < blo : ahi < bhi;
}

}  // namespace

void ContactTracker::addTouch(ColliderSlot* x, ColliderSlot* y, const btPersistentManifold* m, bool touching) {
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
    touches_.push_back(t);
}

void ContactTracker::collectTouches() {
    touches_.clear();
    records_.world.predictiveManifolds(predictive_);
    const int n = records_.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = records_.dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Nothing changed between two resting sides: their pair stands as it was (see frozen()).
        if (!o0->isActive() && !o1->isActive()) continue;
        const bool swept = !predictive_.empty() && std::find(predictive_.begin(), predictive_.end(), m) != predictive_.end();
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
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return keyLess(x.lo, x.hi, y.lo, y.hi); });
}

void ContactTracker::collect() {
    events_.clear();
    contacts_.clear();
    collectTouches();
    nextPairs_.clear();
    std::size_t i = 0, j = 0;
    while (i < touches_.size() || j < pairs_.size()) {
        const bool haveTouch = i < touches_.size();
        const bool havePair = j < pairs_.size();
        if (havePair && (!haveTouch || keyLess(pairs_[j].lo, pairs_[j].hi, touches_[i].lo, touches_[i].hi))) {
            if (standsStill(pairs_[j])) {
                nextPairs_.push_back(pairs_[j++]);
                continue;
            }
            queueEvent(pairs_[j], false, 0, 0);
            --pairs_[j].a->pairCount;
            --pairs_[j].b->pairCount;
            ++j;
            continue;
        }
        std::size_t end = i;
        bool touching = false;
        while (end < touches_.size() && touches_[end].lo == touches_[i].lo && touches_[end].hi == touches_[i].hi)
            touching |= touches_[end++].touching;
        if (havePair && pairs_[j].lo == touches_[i].lo && pairs_[j].hi == touches_[i].hi) {
            nextPairs_.push_back(pairs_[j++]);
        } else if (touching) {
            const Touch& t = touches_[i];
            Pair p{t.lo, t.hi, t.a, t.b, t.objectA, t.objectB};
            ++p.a->pairCount;
            ++p.b->pairCount;
            nextPairs_.push_back(p);
            queueEvent(p, true, i, end);
        }
        i = end;
    }
    pairs_.swap(nextPairs_);
    records_.structureChangedSinceContacts = false;
}

// A pair Bullet did not look at this step: both sides rest. Only when something was added,
// removed or rebuilt since the last step can a resting side have left the world meanwhile.
bool ContactTracker::standsStill(const Pair& p) const {
    if (records_.structureChangedSinceContacts) return frozen(*p.a) && frozen(*p.b);
    return !p.objectA->isActive() && !p.objectB->isActive();
}

// At rest and still in the world: Bullet skipped its contacts this step, so they stand.
bool ContactTracker::frozen(const ColliderSlot& s) {
    if (s.isStatic) return s.inWorld;
    const BodySlot* b = s.owner;
    return b && b->inWorld && (!s.trigger || s.inWorld) && !b->body->isActive();
}

// Kinematic bodies get their velocity from this step's move; a body asleep before the step was still.
glm::vec3 ContactTracker::preStepVelocityOf(const ColliderSlot& s) const {
    const BodySlot* b = s.owner;
    if (!b) return glm::vec3(0.0f);
    if (b->kinematic) return toGlm(b->body->getLinearVelocity());
    if (b->awakeForStep == records_.steps) return toGlm(b->preStepVelocity);
    // Asleep since the last step: Bullet stills it only during the next one.
    return b->awakeForStep == records_.steps - 1 ? toGlm(b->asleepVelocity) : glm::vec3(0.0f);
}

void ContactTracker::queueEvent(const Pair& p, bool enter, std::size_t firstTouch, std::size_t endTouch) {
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
    e.firstContact = contacts_.size();
    if (enter && !trigger) copyContacts(p, firstTouch, endTouch);
    e.contactCount = contacts_.size() - e.firstContact;
    events_.push_back(std::move(e));
}

void ContactTracker::copyContacts(const Pair& p, std::size_t firstTouch, std::size_t endTouch) {
    const btPersistentManifold* last = nullptr;
    for (std::size_t t = firstTouch; t < endTouch; ++t) {
        const btPersistentManifold* m = touches_[t].manifold;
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
            contacts_.push_back(c);
        }
    }
}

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
    if (!me || !them) return;
    GameObject* receivers[2] = {me->gameObject(), selfBody ? selfBody->gameObject() : nullptr};
    if (receivers[1] == receivers[0]) receivers[1] = nullptr;
    const bool trigger = e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerExit;
    if (!trigger) {
        Collision& c = scratchCollision_;
        c.collider = them;
        c.gameObject = them->gameObject();
        c.rigidbody = otherBody.get();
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
        for (std::size_t k = 0; alive && k < components.size(); ++k) {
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

void ContactTracker::dropPairsOf(ColliderSlot& s) {
    if (s.pairCount == 0) return;
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [&s](const Pair& p) {
                                    if (p.a != &s && p.b != &s) return false;
                                    --p.a->pairCount;
                                    --p.b->pairCount;
                                    return true;
                                }),
                 pairs_.end());
}

}  // namespace engine
