/*
 * Carries poses between game objects and Bullet around a step. A push compares each transform's
 * signature with the one kept in its slot, so an object that did not move costs little; a pull
 * writes back what Bullet moved. When a frame has several steps, planGlides runs before the first
 * of them, and each push then moves the planned objects one share of the way. A changed scale
 * cannot be passed on as a pose: it marks the slot dirty instead, and push ends with a flush of
 * the structure.
 */
#include "engine/physics/internal/transform_sync.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// This step's share of the way still left: the frame's remaining steps each take the same.
btTransform glideShare(const btTransform& from, const btTransform& to, int stepsLeft) {
    // The last step returns the target itself, so no rounding is left over. With 9 units to go in
    // three steps, stepsLeft runs 2, 1, 0: a third of 9 is 3, half of the remaining 6 is 3, then
    // the target.
    if (stepsLeft <= 0) return to;
    const btScalar share = btScalar(1) / static_cast<btScalar>(stepsLeft + 1);
    const btQuaternion a = from.getRotation();
    btQuaternion b = to.getRotation();
    // A quaternion and its negative are the same rotation. Flipping one makes the dot product
    // positive, so the blend takes the short way round and the closeness test below recognises
    // nearly equal rotations.
    if (a.dot(b) < 0) b = -b;
    // Bullet's slerp keeps `a` for turns too small for its arc: a straight blend there.
    const btQuaternion turned = a.dot(b) > btScalar(0.9995) ? a + (b - a) * share : a.slerp(b, share);
    // The straight blend leaves a quaternion slightly shorter than one, hence the normalizing.
    return btTransform(turned.normalized(), from.getOrigin().lerp(to.getOrigin(), share));
}

}  // namespace

void TransformSync::push(bool beforeStep, int stepsLeft) {
    for (std::size_t i = 0; i < records_.bodies.size(); ++i) {
        BodySlot& b = *records_.bodies[i];
        if (!b.inWorld) continue;
        GameObject& go = *b.object;
        if (!go.activeInHierarchy()) {
            // An object switched off while its body is still in the world gets no pose push, only
            // the dirty mark.
            records_.markDirty(&b);
            continue;
        }
        pushBody(b, go, beforeStep, stepsLeft);
    }
    // Runs after the loop above, so a requested target wins over a transform changed in the same
    // frame. Bodies just marked dirty are passed over.
    if (beforeStep)
        for (BodySlot* b : records_.movers)
            if (b->inWorld && !b->dirty) placeAtTarget(*b);
    for (std::size_t i = 0; i < records_.statics.size(); ++i) pushStatic(*records_.statics[i], beforeStep, stepsLeft);
    structure_.flush();
}

void TransformSync::planGlides(int steps) {
    // With a single step there is nothing to spread: push moves the object the whole way.
    if (steps < 2) return;
    for (std::size_t i = 0; i < records_.bodies.size(); ++i) {
        BodySlot& b = *records_.bodies[i];
        if (b.kinematic && b.inWorld && !b.dirty && b.object->activeInHierarchy()) b.gliding = planBodyGlide(b);
    }
    for (std::size_t i = 0; i < records_.statics.size(); ++i) {
        ColliderSlot& s = *records_.statics[i];
        if (s.inWorld && !s.dirty) s.gliding = planStaticGlide(s);
    }
}

// On success the new signature is stored here, so pushBody sees no change and leaves the move to
// settleBody, share by share. On a false return for a changed scale, a bad number or a jump, the
// signature stays as it was and the first push deals with the move whole.
bool TransformSync::planBodyGlide(BodySlot& b) {
    const std::uint64_t sig = signatureOf(b.object);
    // A query may have pushed this pose already, which makes the signatures match.
    // movedBetweenSteps tells that no step has seen the move yet, so it can still be spread.
    if (sig == b.signature && !b.movedBetweenSteps) return b.gliding;
    if (shapeScaleChanged(b)) return false;
    const Transform& t = b.object->transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (!finite(p) || !finite(q)) return false;
    if (isPlacementJump(b.body->getInterpolationWorldTransform(), poseOf(p, q))) return false;
    b.signature = sig;
    b.movedBetweenSteps = false;
    return true;
}

// Works as planBodyGlide does, but the collision object's pose includes the collider's offset, so
// the target needs it too before the two are compared.
bool TransformSync::planStaticGlide(ColliderSlot& s) {
    const std::uint64_t sig = signatureOf(s.gameObject);
    if (sig == s.signature && !s.movedBetweenSteps) return s.gliding;
    const Transform& t = s.gameObject->transform();
    if (t.lossyScale() != s.builtScale) return false;
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (!finite(p) || !finite(q)) return false;
    if (isPlacementJump(s.object->getInterpolationWorldTransform(), poseOf(p, q) * s.offset)) return false;
    s.signature = sig;
    s.movedBetweenSteps = false;
    return true;
}

// An unchanged signature leaves only a glide or a move made between steps to settle. A changed one
// ends any glide and places the body at once, unless its scale or its numbers rule that out. The
// collider check at the end runs in both cases, as children can move while the body's own object
// stands still.
void TransformSync::pushBody(BodySlot& b, GameObject& go, bool beforeStep, int stepsLeft) {
    btRigidBody& body = *b.body;
    const std::uint64_t sig = signatureOf(&go);
    if (sig == b.signature) {
        if (beforeStep && (b.gliding || b.movedBetweenSteps)) settleBody(b, stepsLeft);
    } else {
        b.signature = sig;
        b.gliding = false;
        // Moved by game code: a rider is on its own again (a carrier carries on).
        if (!b.kinematic) records_.releaseRiders(b);
        // Shapes were built for one scale, so the body and all its colliders are marked and the
        // pose is not pushed here.
        if (shapeScaleChanged(b)) {
            for (ColliderSlot* s : b.solids) records_.markDirty(s);
            for (ColliderSlot* s : b.triggers) records_.markDirty(s);
            records_.markDirty(&b);
            return;
        }
        const Transform& t = go.transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        if (!finite(p) || !finite(q)) {
            Log::warning("physics: " + whereIs(*b.rigidbody) +
                         " was given a position or rotation that is not a finite number; it keeps its last good pose");
            writeBodyPoseToObject(b);
            return;
        }
        body.setWorldTransform(poseOf(p, q));
        // A dynamic body is teleported: both transforms move together, and it is woken because
        // Bullet does not simulate a sleeping body, which would otherwise hang where it was put.
        if (!b.kinematic) {
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate(true);
        } else {
            // Between steps the interpolation transform keeps the last step's pose, and the flag
            // has settleBody look at the distance before the next step.
            b.movedBetweenSteps = !beforeStep;
            // Bringing the interpolation transform along gives a jump no velocity. Otherwise a
            // jump of 50 units in a step of 0.02 seconds would count as 2500 units per second and
            // fling whatever the body touches.
            if (beforeStep && isPlacementJump(body.getInterpolationWorldTransform(), body.getWorldTransform()))
                body.setInterpolationWorldTransform(body.getWorldTransform());
        }
        records_.world.updateSingleAabb(&body);
        moveTriggers(b);
    }
    if (b.collidersOnChildren > 0 && attachedCollidersMoved(b, go)) records_.markDirty(&b);
}

// Bullet derives a kinematic body's velocity from its interpolation transform (the last
// step's pose) to where the body is now.
void TransformSync::settleBody(BodySlot& b, int stepsLeft) {
    btRigidBody& body = *b.body;
    b.movedBetweenSteps = false;
    // The body already stands at its new pose, pushed between steps. An ordinary move keeps the
    // old interpolation transform, so Bullet derives a velocity from it; a jump does not.
    if (!b.gliding) {
        if (isPlacementJump(body.getInterpolationWorldTransform(), body.getWorldTransform()))
            body.setInterpolationWorldTransform(body.getWorldTransform());
        return;
    }
    // The transform is as it was when the glide was planned, and was checked then.
    const Transform& t = b.object->transform();
    // Starts from the last step's pose and not from the world transform, which a query may already
    // have put at the target.
    body.setWorldTransform(glideShare(body.getInterpolationWorldTransform(), poseOf(t.position(), t.rotation()), stepsLeft));
    if (stepsLeft <= 0) b.gliding = false;
    records_.world.updateSingleAabb(&body);
    moveTriggers(b);
}

void TransformSync::placeAtTarget(BodySlot& b) {
    btRigidBody& body = *b.body;
    btTransform target = body.getWorldTransform();
    // With just one of the two targets set, the other half of the pose stays as the body has it
    // now.
    if (b.movePosition) target.setOrigin(*b.movePosition);
    if (b.moveRotation) target.setRotation(*b.moveRotation);
    body.setWorldTransform(target);
    // A kinematic body keeps its old interpolation transform here, so the way to the target
    // becomes its velocity and pushes what it meets. A dynamic body is simply put there.
    if (!b.kinematic) {
        body.setInterpolationWorldTransform(target);
        body.activate(true);
    }
    records_.world.updateSingleAabb(&body);
    moveTriggers(b);
}

// A child object that carries one of the body's colliders moved relative to the body.
bool TransformSync::attachedCollidersMoved(BodySlot& b, const GameObject& go) {
    bool moved = false;
    for (auto* list : {&b.solids, &b.triggers})
        for (ColliderSlot* s : *list) {
            const GameObject* owner = s->collider->gameObject();
            // A collider on the body's own object moves with the body, which pushBody handles.
            if (owner == &go) continue;
            const std::uint64_t sig = signatureOf(owner, &go);
            if (sig == s->signature) continue;
            // Stored right away so that one move marks the collider once. The loop does not stop
            // at the first find, as each moved collider needs its own mark.
            s->signature = sig;
            records_.markDirty(s);
            moved = true;
        }
    return moved;
}

bool TransformSync::shapeScaleChanged(const BodySlot& b) const {
    for (const ColliderSlot* s : b.solids)
        if (s->collider->gameObject()->transform().lossyScale() != s->builtScale) return true;
    for (const ColliderSlot* s : b.triggers)
        if (s->collider->gameObject()->transform().lossyScale() != s->builtScale) return true;
    return false;
}

void TransformSync::pushStatic(ColliderSlot& s, bool beforeStep, int stepsLeft) {
    GameObject& go = *s.gameObject;
    const std::uint64_t sig = signatureOf(&go);
    if (sig == s.signature) {
        if (beforeStep && (s.gliding || s.movedBetweenSteps)) settleStatic(s, stepsLeft);
        return;
    }
    // Stored before the checks below, so a bad pose is logged once per change and not again on
    // each push.
    s.signature = sig;
    s.gliding = false;
    const Transform& t = go.transform();
    if (t.lossyScale() != s.builtScale) {
        records_.markDirty(&s);
        return;
    }
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    if (!finite(p) || !finite(q)) {
        Log::warning("physics: " + whereIs(*s.collider) +
                     " was given a position or rotation that is not a finite number; its collider stays where it was");
        return;
    }
    placeStaticAt(s, poseOf(p, q) * s.offset);
    // Before a step the move counts as done, so the start pose for glides follows. Between steps
    // it stays behind, which lets planStaticGlide still spread the move over the coming steps.
    if (beforeStep) {
        s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
        s.movedBetweenSteps = false;
    } else {
        s.movedBetweenSteps = true;
    }
}

// A static's interpolation transform (unused by Bullet for statics) keeps its pose as of the
// last step: where a glide starts from.
void TransformSync::settleStatic(ColliderSlot& s, int stepsLeft) {
    btCollisionObject& object = *s.object;
    s.movedBetweenSteps = false;
    if (s.gliding) {
        const Transform& t = s.gameObject->transform();
        placeStaticAt(s, glideShare(object.getInterpolationWorldTransform(),
                                    poseOf(t.position(), t.rotation()) * s.offset, stepsLeft));
        if (stepsLeft <= 0) s.gliding = false;
    }
    // The next share starts from here. Bullet does this itself for kinematic bodies, but not for
    // statics.
    object.setInterpolationWorldTransform(object.getWorldTransform());
}

void TransformSync::placeStaticAt(ColliderSlot& s, const btTransform& pose) {
    // Whatever rested on it where it was, and whatever it now pushes into.
    records_.wakeBodiesAround(*s.object);
    s.object->setWorldTransform(pose);
    records_.world.updateSingleAabb(s.object.get());
    records_.wakeBodiesAround(*s.object);
}

void TransformSync::moveTriggers(BodySlot& b) {
    for (ColliderSlot* t : b.triggers) {
        if (!t->object) continue;
        t->object->setWorldTransform(b.body->getWorldTransform() * t->offset);
        // A trigger out of the world still gets its pose, but it has no broadphase entry whose box
        // could be updated.
        if (!t->inWorld) continue;
        records_.world.updateSingleAabb(t->object.get());
        records_.wakeTrigger(*t);
    }
}

// Only bodies that moved: kinematic bodies sent to a target (first, as they may carry the
// others), then what Bullet moved, awake now or awake before the step (asleep since).
void TransformSync::pull() {
    std::erase_if(records_.movers, [this](BodySlot* b) {
        // Targets wait while the body is out of the world.
        if (!b->inWorld) return false;
        // A dynamic body is left to the loop below.
        if (b->kinematic) writeBodyPoseToObject(*b);
        b->movePosition.reset();
        b->moveRotation.reset();
        return true;
    });
    const btAlignedObjectArray<btRigidBody*>& moving = records_.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody* body = moving[i];
        // Bullet lists kinematic bodies here too, but their pose comes from game code, and those
        // sent to a target were written above.
        if (body->isKinematicObject()) continue;
        // Read from the body itself: a resting body's slot is not touched at all.
        if (!body->isActive() && body->getUserIndex() != stepMark(records_.steps)) continue;
        auto& b = *static_cast<BodySlot*>(body->getUserPointer());
        writeBodyPoseToObject(b);
        moveTriggers(b);
        // Fell asleep in this step: the next step starts from here, and Bullet stills it only then.
        if (!body->isActive()) b.asleepVelocity = body->getLinearVelocity();
    }
}

// Queued forces first (they wake the body), then drag on every awake body.
void TransformSync::applyPendingAndDrag(float step) {
    for (BodySlot* b : records_.forced) applyPending(*b, step);
    records_.forced.clear();
    // The step counter goes up only after Bullet has stepped, so the mark is written one ahead.
    // With 41 steps done, bodies are marked for 42; the counter then becomes 42, and pull finds
    // the bodies that were awake even if they have since fallen asleep.
    const long long thisStep = records_.steps + 1;
    const btAlignedObjectArray<btRigidBody*>& moving = records_.world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody& body = *moving[i];
        if (!body.isActive() || body.isKinematicObject()) continue;
        ++records_.awakeBodySteps;
        auto& b = *static_cast<BodySlot*>(body.getUserPointer());
        b.awakeForStep = thisStep;
        body.setUserIndex(stepMark(thisStep));
        // At a step of 0.02 a drag of 2 keeps 0.96 of the speed. A drag of 60 would give -0.2, and
        // the clamp to zero stops the body instead of reversing it.
        if (b.drag > 0) body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - b.drag * step));
        if (b.angularDrag > 0)
            body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1.0f - b.angularDrag * step));
        // Taken after forces and drag, before Bullet's step changes the velocity.
        b.preStepVelocity = body.getLinearVelocity();
    }
}

void TransformSync::applyPending(BodySlot& b, float step) {
    btRigidBody& body = *b.body;
    if (b.inWorld && !b.kinematic) {
        // Force is divided by mass, acceleration is not: a force of 10 on an inverse mass of 0.5
        // over 0.02 seconds adds 0.1 to the speed.
        const btVector3 dv = (b.force * body.getInvMass() + b.acceleration) * step;
        const btVector3 dw = angularChange(body, b.torque) * step + b.angularAcceleration * step;
        // The factors scale each axis, so an axis with factor zero takes up nothing.
        body.setLinearVelocity(body.getLinearVelocity() + dv * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() + dw * body.getAngularFactor());
        body.activate(true);
        b.force = b.acceleration = b.torque = b.angularAcceleration = btVector3(0, 0, 0);
    }
    // Cleared in either case, because the caller empties the whole forced list and the flag has to
    // agree with it.
    b.hasPending = false;
}

}  // namespace engine
