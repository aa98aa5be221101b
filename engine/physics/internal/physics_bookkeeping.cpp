/*
 * Carries what rigidbodies and colliders report into the shared physics records and their Bullet
 * bodies, and answers their questions from there. Changes of structure, such as a new collider or
 * a switch to kinematic, are marked dirty here and take shape when the structure is flushed.
 * Velocities, teleports and sleep act on the Bullet body at once, while continuous forces and
 * kinematic moves wait in the slot, which is listed in the records. The slots are owned by the
 * records, so the raw pointers handed out stay good until the matching remove call.
 */
#include "engine/physics/internal/physics_bookkeeping.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/physics/collider.h"

namespace engine {

using namespace physics_detail;

// Makes the slot and a Bullet body with the shared empty shape, then marks it dirty; nothing here
// puts the body into the world. Colliders at or below the object are marked as well, because their
// owner may now be this body.
BodySlot* PhysicsBookkeeping::addBody(Rigidbody& rb) {
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &rb;
    slot->object = rb.gameObject();
    // The place the slot takes once it is pushed below. removeBody uses it to find the slot
    // without a search.
    slot->index = records_.bodies.size();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &records_.emptyShape, btVector3(1, 1, 1));
    slot->body = records_.bulletBodyPool.make(info);
    // Leads from the Bullet object back to the slot. It stays valid when the unique_ptr moves into
    // the list, since the slot itself keeps its address.
    slot->body->setUserPointer(slot.get());
    if (GameObject* go = rb.gameObject()) {
        slot->body->setWorldTransform(BodyStructure::worldPoseOf(*go));
        slot->body->setInterpolationWorldTransform(slot->body->getWorldTransform());
        // Remembers which state of the Transform the body's pose was taken from; bodyPosition and
        // bodyRotation compare against it.
        slot->signature = signatureOf(go);
    }
    BodySlot* raw = slot.get();
    records_.bodies.push_back(std::move(slot));
    records_.markDirty(raw);
    // Colliders at and below this object now move with it.
    if (GameObject* go = rb.gameObject())
        for (Collider* c : go->GetComponentsInChildren<Collider>(true)) records_.markDirty(c->physicsSlot());
    return raw;
}

// Unhooks the slot from everything that points at it and then frees it, so the caller's pointer is
// dead afterwards. Null is ignored.
void PhysicsBookkeeping::removeBody(BodySlot* slot) {
    if (!slot) return;
    records_.releaseRiders(*slot);
    PhysicsRecords& r = records_;
    r.structureChangedSinceContacts = true;
    if (slot->inWorld) {
        // Has to come before the removal, while the body still has its place in the world. A
        // sleeping body is not simulated, so one resting on this body would otherwise hang in the
        // air.
        r.wakeBodiesAround(*slot->body);
        r.world.removeRigidBody(slot->body.get());
    }
    slot->inWorld = false;
    // Its colliders become static or join a body further up.
    const std::vector<ColliderSlot*> members = [&] {
        // A copy, so that the loop below does not walk the slot's own lists while colliders are
        // being detached from it.
        std::vector<ColliderSlot*> all = slot->solids;
        all.insert(all.end(), slot->triggers.begin(), slot->triggers.end());
        return all;
    }();
    for (ColliderSlot* s : members) {
        structure_.detach(*s);
        r.markDirty(s);
    }
    // These lists hold raw pointers, so the slot must leave them before pop_back destroys it.
    std::erase(r.dirtyBodies, slot);
    std::erase(r.forced, slot);
    std::erase(r.movers, slot);
    // Removes without shifting the rest: with five bodies and index 1, the body at 4 moves to 1,
    // gets index 1, and the removed slot is destroyed at the end. If the slot is already last, it
    // is swapped with itself and nothing else changes.
    const std::size_t index = slot->index;
    std::swap(r.bodies[index], r.bodies.back());
    r.bodies[index]->index = index;
    r.bodies.pop_back();
}

// slot->kinematic is what the body was last set up as, the rigidbody's flag is what is wanted now.
// If they differ, the slot is marked for rebuilding; other settings are applied straight away.
void PhysicsBookkeeping::bodySettingsChanged(BodySlot* slot) {
    if (!slot) return;
    records_.releaseRiders(*slot);
    if (slot->rigidbody->isKinematic() != slot->kinematic) {
        records_.markDirty(slot);
        return;
    }
    structure_.applySettings(*slot);
    // A sleeping body would not respond to changed settings such as gravity until something else
    // woke it.
    if (slot->inWorld && !slot->kinematic) slot->body->activate(true);
}

// Only the slot's copies change: the body is not woken and its riders stay.
void PhysicsBookkeeping::dragChanged(BodySlot* slot) {
    slot->drag = slot->rigidbody->drag();
    slot->angularDrag = slot->rigidbody->angularDrag();
}

void PhysicsBookkeeping::bodyPlacementChanged(BodySlot* slot) { records_.markDirty(slot); }

ColliderSlot* PhysicsBookkeeping::addCollider(Collider& collider) {
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    slot->gameObject = collider.gameObject();
    // Contact pairs name their two colliders by this id, the lower one first.
    slot->id = collider.instanceId();
    slot->index = records_.colliders.size();
    ColliderSlot* raw = slot.get();
    records_.colliders.push_back(std::move(slot));
    records_.markDirty(raw);
    return raw;
}

// The pairs go before the slot is freed because they hold raw pointers to it; no exit events are
// sent for them. The list is closed up by swapping with the last slot, as in removeBody.
void PhysicsBookkeeping::removeCollider(ColliderSlot* slot) {
    if (!slot) return;
    PhysicsRecords& r = records_;
    r.structureChangedSinceContacts = true;
    structure_.detach(*slot);
    contacts_.dropPairsOf(*slot);
    std::erase(r.dirtyColliders, slot);
    const std::size_t index = slot->index;
    std::swap(r.colliders[index], r.colliders.back());
    r.colliders[index]->index = index;
    r.colliders.pop_back();
}

void PhysicsBookkeeping::colliderChanged(ColliderSlot* slot) { records_.markDirty(slot); }

// A collider that has been placed answers with its owner, even if it is dirty again. One still
// waiting for placement is looked up through the hierarchy, so the answer is right directly after
// it was added. Null means that no body owns it.
Rigidbody* PhysicsBookkeeping::rigidbodyOf(const ColliderSlot* slot) const {
    if (!slot) return nullptr;
    if (slot->owner) return slot->owner->rigidbody;
    // Not placed yet: answer as the placement will.
    if (slot->dirty && slot->collider)
        if (BodySlot* b = structure_.ownerBodyOf(*slot->collider)) return b->rigidbody;
    return nullptr;
}

glm::vec3 PhysicsBookkeeping::velocity(const BodySlot* slot) const { return toGlm(slot->body->getLinearVelocity()); }

// Asks the rigidbody's flag and not the slot's, so a body just made kinematic refuses velocities
// even before it is rebuilt.
void PhysicsBookkeeping::setVelocity(BodySlot* slot, const glm::vec3& v) {
    if (slot->rigidbody->isKinematic()) return;
    records_.releaseRiders(*slot);
    // The linear factor takes out locked axes: with a factor of (1, 0, 1), a velocity of (3, 4, 5)
    // becomes (3, 0, 5).
    slot->body->setLinearVelocity(toBt(v) * slot->body->getLinearFactor());
    // Cancels an earlier sleep request that is still waiting for the body to join the world; the
    // newer call wins.
    slot->joinsAsleep = false;
    slot->body->activate(true);
}

glm::vec3 PhysicsBookkeeping::angularVelocity(const BodySlot* slot) const {
    return toGlm(slot->body->getAngularVelocity());
}

void PhysicsBookkeeping::setAngularVelocity(BodySlot* slot, const glm::vec3& w) {
    if (slot->rigidbody->isKinematic()) return;
    records_.releaseRiders(*slot);
    slot->body->setAngularVelocity(toBt(w) * slot->body->getAngularFactor());
    slot->joinsAsleep = false;
    slot->body->activate(true);
}

// If the Transform has changed since the body last matched it, the Transform holds the newer
// position and answers; otherwise the Bullet body does.
glm::vec3 PhysicsBookkeeping::bodyPosition(const BodySlot* slot) const {
    const GameObject* go = slot->rigidbody->gameObject();
    if (go && signatureOf(go) != slot->signature) return go->transform().position();
    return toGlm(slot->body->getWorldTransform().getOrigin());
}

glm::quat PhysicsBookkeeping::bodyRotation(const BodySlot* slot) const {
    const GameObject* go = slot->rigidbody->gameObject();
    if (go && signatureOf(go) != slot->signature) return go->transform().rotation();
    return toGlm(slot->body->getWorldTransform().getRotation());
}

// Writes the given parts to the Transform, then reads the whole pose back from it. A part that was
// left out therefore follows the Transform's present value, even if the body had not caught up
// with it.
void PhysicsBookkeeping::teleport(BodySlot* slot, const std::optional<glm::vec3>& position,
                                  const std::optional<glm::quat>& rotation) {
    records_.releaseRiders(*slot);
    Transform& t = slot->rigidbody->gameObject()->transform();
    if (position) t.setPosition(*position);
    if (rotation) t.setRotation(*rotation);
    btTransform pose = slot->body->getWorldTransform();
    pose.setOrigin(toBt(t.position()));
    pose.setRotation(toBt(t.rotation()));
    slot->body->setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the gap between this pose and the world
    // pose. Left behind, a jump of 5 units in a step of 0.02 s would count as a speed of 250.
    slot->body->setInterpolationWorldTransform(pose);
    // Marks the Transform and the body as matching, so the change made here is not taken for a
    // newer one.
    slot->signature = signatureOf(slot->rigidbody->gameObject());
    if (slot->inWorld) {
        // Refreshes the bounds in the broadphase, so that the body can be found at its new place
        // before the next step.
        records_.world.updateSingleAabb(slot->body.get());
        if (!slot->kinematic) slot->body->activate(true);
    }
    sync_.moveTriggers(*slot);
}

// Only stores the targets. Position and rotation may come in separate calls, and a later target
// replaces an earlier one of the same kind.
void PhysicsBookkeeping::moveKinematic(BodySlot* slot, const std::optional<glm::vec3>& position,
                                       const std::optional<glm::quat>& rotation) {
    if (!slot->kinematic) records_.releaseRiders(*slot);
    // Tested before the targets are set, so a slot that already has one waiting is not listed
    // again.
    if (!slot->movePosition && !slot->moveRotation) records_.movers.push_back(slot);
    if (position) slot->movePosition = toBt(*position);
    if (rotation) slot->moveRotation = toBt(glm::normalize(*rotation));
}

// Force and Acceleration add up in the slot and return without waking the body here; Impulse and
// VelocityChange alter the velocity now and wake it. With mass 2, an impulse of 4 adds a speed of
// 2, while a velocity change of 4 adds 4. Kinematic bodies ignore all modes.
void PhysicsBookkeeping::applyForce(BodySlot* slot, const glm::vec3& force, const glm::vec3& torque, ForceMode mode) {
    if (slot->rigidbody->isKinematic()) return;
    records_.releaseRiders(*slot);
    btRigidBody& body = *slot->body;
    const btVector3 f = toBt(force);
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            queueForces(*slot);
            slot->force += f;
            slot->torque += t;
            return;
        case ForceMode::Acceleration:
            queueForces(*slot);
            slot->acceleration += f;
            slot->angularAcceleration += t;
            return;
        case ForceMode::Impulse:
            // The inertia needs the finished shape.
            structure_.flush();
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getInvMass() * body.getLinearFactor());
            body.setAngularVelocity(body.getAngularVelocity() + angularChange(body, t) * body.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    slot->joinsAsleep = false;
    body.activate(true);
}

// The flag keeps the slot in the list once, however many forces are added: two forces of 5 make
// one entry with a force of 10.
void PhysicsBookkeeping::queueForces(BodySlot& slot) {
    if (slot.hasPending) return;
    slot.hasPending = true;
    records_.forced.push_back(&slot);
}

bool PhysicsBookkeeping::touchesKinematic(const BodySlot& slot) {
    for (const LinkedManifold& l : slot.links.manifolds) {
        // Bullet keeps a manifold while the bounds of two objects overlap, so one without points
        // is no touch.
        if (l.manifold->getNumContacts() == 0) continue;
        const btCollisionObject* other =
            l.manifold->getBody0() == slot.body.get() ? l.manifold->getBody1() : l.manifold->getBody0();
        // Triggers are kinematic objects too, but no bodies.
        const btRigidBody* k = btRigidBody::upcast(other);
        if (k && k->isKinematicObject()) return true;
    }
    return false;
}

void PhysicsBookkeeping::sleep(BodySlot* slot) {
    if (slot->kinematic) return;
    // Not in the world yet, or about to be built again, which would wake it.
    if (!slot->inWorld || slot->dirty) slot->joinsAsleep = true;
    // A kinematic body wakes what it touches at every step: a body on one rests only by being
    // carried along, which it is once it has moved with its carrier for the sleep delay.
    // Stopped here, it would only be jolted and lose that time.
    if (touchesKinematic(*slot)) return;
    records_.releaseRiders(*slot);
    // Cleared so that the body does not carry on with its old speed when it is woken later.
    slot->body->setLinearVelocity(btVector3(0, 0, 0));
    slot->body->setAngularVelocity(btVector3(0, 0, 0));
    slot->body->setActivationState(ISLAND_SLEEPING);
    slot->asleepVelocity = btVector3(0, 0, 0);
}

// Also withdraws a sleep request that has not taken effect yet.
void PhysicsBookkeeping::wakeUp(BodySlot* slot) {
    slot->joinsAsleep = false;
    records_.releaseRiders(*slot);
    if (!slot->kinematic) slot->body->activate(true);
}

// A body outside the world counts as awake here, even if it is due to join asleep.
bool PhysicsBookkeeping::isSleeping(const BodySlot* slot) const {
    return slot->inWorld && !slot->kinematic && !slot->body->isActive();
}

glm::vec3 PhysicsBookkeeping::inertiaTensor(const BodySlot* slot) {
    structure_.flush();
    const btVector3 inv = slot->body->getInvInertiaDiagLocal();
    auto invert = [](float v) { return v > 0 ? 1.0f / v : 0.0f; };
    return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
}

}  // namespace engine
