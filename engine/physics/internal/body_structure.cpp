/*
 * Turns dirty colliders and Rigidbodies into Bullet objects and keeps the two sides in step. flush
 * first resolves each dirty collider, which becomes a static object, a trigger riding on a body,
 * or one of a body's solids; then it rebuilds the dirty bodies from their solids. Slots own the
 * Bullet objects and shapes, while the shared records hold the world, the dirty lists and the
 * statics. Before a shape is freed, whatever uses it has to leave the world, so both paths start
 * by taking things out.
 */
#include "engine/physics/internal/body_structure.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/collider_shapes.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// A body slower than this for the sleep delay rests until something wakes it. For things the
// size of a can this is about the energy at which conventional engines let bodies sleep.
constexpr float kSleepLinearSpeed = 0.1f;   // m/s
constexpr float kSleepAngularSpeed = 0.5f;  // rad/s
// Bullet's round shapes roll without loss; real cans and balls slow down and come to rest
// within a few metres.
constexpr float kRollingResistance = 0.02f;

// A collider that fails this is left with no shape and no Bullet object, but keeps its slot, so it
// can be resolved again later.
bool wantsPhysics(const Collider& c) { return c.enabled() && c.gameObject() && c.gameObject()->activeInHierarchy(); }

// The shape's pose in the frame of `frame` (the body's object).
btTransform relativePose(const GameObject& frame, const GameObject& object, const btTransform& shapeOffset) {
    const Transform& f = frame.transform();
    const Transform& o = object.transform();
    const glm::quat inv = glm::inverse(f.rotation());
    // The inverse rotation turns the world offset into the body's axes. With the body at (1,0,0)
    // turned 90 degrees about y and the object at (1,0,-2), the offset (0,0,-2) becomes (2,0,0).
    const glm::vec3 position = inv * (o.position() - f.position());
    const glm::quat rotation = inv * o.rotation();
    return poseOf(position, rotation) * shapeOffset;
}

}  // namespace

// Scale is left out of the pose because resolve passes it to buildShape, which puts it into the
// shape itself.
btTransform BodyStructure::worldPoseOf(const GameObject& o) {
    return poseOf(o.transform().position(), o.transform().rotation());
}

void BodyStructure::flush() {
    PhysicsRecords& r = records_;
    if (!r.structureDirty) return;
    r.structureDirty = false;
    r.structureChangedSinceContacts = true;
    // Colliders first: they decide which body they join; bodies then rebuild their shapes.
    for (std::size_t i = 0; i < r.dirtyColliders.size(); ++i) {
        // Indexing, unlike an iterator, stays valid if the list grows while it is being worked
        // through.
        ColliderSlot* s = r.dirtyColliders[i];
        s->dirty = false;
        resolve(*s);
    }
    r.dirtyColliders.clear();
    // Resolving colliders marks bodies dirty, in detach and when a solid joins, so this list is
    // complete only after the loop above.
    for (std::size_t i = 0; i < r.dirtyBodies.size(); ++i) {
        BodySlot* b = r.dirtyBodies[i];
        b->dirty = false;
        rebuild(*b);
    }
    r.dirtyBodies.clear();
}

BodySlot* BodyStructure::ownerBodyOf(const Collider& c) const {
    // The search starts at the collider's own object. A Rigidbody without a physics slot is passed
    // over, and the walk goes on to the next ancestor.
    for (const GameObject* o = c.gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->physicsSlot()) return rb->physicsSlot();
    return nullptr;
}

void BodyStructure::detach(ColliderSlot& s) {
    if (s.inWorld) {
        // What rested on it must notice that it is gone.
        records_.wakeBodiesAround(*s.object);
        records_.world.removeCollisionObject(s.object.get());
        s.inWorld = false;
    }
    if (s.isStatic) {
        // The flag is set together with the push onto this list in placeStatic, so the search
        // finds the slot.
        records_.statics.erase(std::find(records_.statics.begin(), records_.statics.end(), &s));
        s.isStatic = false;
    }
    if (BodySlot* owner = s.owner) {
        auto dropFrom = [&s](std::vector<ColliderSlot*>& list) {
            auto it = std::find(list.begin(), list.end(), &s);
            if (it == list.end()) return false;
            list.erase(it);
            return true;
        };
        // The lists are searched instead of reading the slot's trigger flag. Only a solid is part
        // of the body's shape, so losing a trigger needs no rebuild.
        const bool member = dropFrom(owner->solids);
        if (member) {
            // The body's shape holds this collider's: out of the world until it is rebuilt.
            takeOut(*owner);
            records_.markDirty(owner);
        }
        if (member || dropFrom(owner->triggers))
            if (s.collider->gameObject() != owner->rigidbody->gameObject()) --owner->collidersOnChildren;
        s.owner = nullptr;
    }
}

void BodyStructure::takeOut(BodySlot& b) {
    records_.releaseRiders(b);
    if (b.inWorld) {
        records_.wakeBodiesAround(*b.body);
        records_.world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // The body must let go of its shape before the compound, or a collider's own shape, is
    // destroyed. Bullet keeps only a raw pointer, so the empty shape stands in until assembleShape
    // runs.
    b.body->setCollisionShape(&records_.emptyShape);
    b.compound.reset();
}

void BodyStructure::resolve(ColliderSlot& s) {
    // Has to come before the resets below: Bullet still points at the object and the shape until
    // detach has taken them out.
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
            // A trigger gets its own Bullet object and leaves the body's shape alone, so the body
            // is not marked dirty.
            owner->triggers.push_back(&s);
            placeTriggerOnBody(s, *owner);
        } else {
            owner->solids.push_back(&s);
            records_.markDirty(owner);
        }
        return;
    }
    placeStatic(s);
}

void BodyStructure::placeStatic(ColliderSlot& s) {
    Collider& c = *s.collider;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.shape.get());
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Bullet multiplies the two sides' values, so storing square roots yields the geometric mean:
    // friction 0.6 against 0.15 gives the root of 0.09, which is 0.3. Bounciness works the same
    // way.
    object->setFriction(std::sqrt(c.friction()));
    object->setRestitution(std::sqrt(c.bounciness()));
    object->setWorldTransform(worldPoseOf(*c.gameObject()) * s.offset);
    object->setInterpolationWorldTransform(object->getWorldTransform());
    object->setUserPointer(&s);
    s.object = std::move(object);
    s.gliding = s.movedBetweenSteps = false;
    records_.world.addCollisionObject(s.object.get(), s.trigger ? kStaticTriggerGroup : kStaticGroup,
                                      s.trigger ? kStaticTriggerMask : kStaticMask);
    // Statics rest, so resting bodies on them skip the narrow phase until something moves.
    s.object->setActivationState(ISLAND_SLEEPING);
    s.inWorld = true;
    s.isStatic = true;
    records_.statics.push_back(&s);
}

void BodyStructure::placeTriggerOnBody(ColliderSlot& s, BodySlot& owner) {
    GameObject& bodyObject = *owner.rigidbody->gameObject();
    // Changes the offset from the collider object's frame to the body's, so that the body's pose
    // times the offset gives the trigger's world pose.
    s.offset = relativePose(bodyObject, *s.collider->gameObject(), s.offset);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.shape.get());
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet skips a pair when neither side is active; keeping the trigger active lets it notice
    // resting bodies too.
    object->forceActivationState(DISABLE_DEACTIVATION);
    object->setWorldTransform(owner.body->getWorldTransform() * s.offset);
    object->setUserPointer(&s);
    s.object = std::move(object);
    // If the body is out of the world, the trigger waits here and rebuild adds it along with the
    // body.
    if (owner.inWorld) {
        records_.world.addCollisionObject(s.object.get(), kBodyTriggerGroup, kBodyTriggerMask);
        s.inWorld = true;
    }
}

// The order matters: the shape and the rotation must be in place before applySettings, which
// derives inertia and sweep sizes from them, and the triggers come last because they are placed
// from the body's final pose.
void BodyStructure::rebuild(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    GameObject& go = *rb.gameObject();
    btRigidBody& body = *b.body;
    takeOut(b);
    // takeOut leaves triggers in the world. They come out here so that the loop at the end can add
    // each one once, and so that they stay out if the object is inactive.
    for (ColliderSlot* t : b.triggers)
        if (t->inWorld) {
            records_.world.removeCollisionObject(t->object.get());
            t->inWorld = false;
        }
    placeAtTransform(b);
    assembleShape(b);
    applySettings(b);
    b.kinematic = rb.isKinematic();
    if (!go.activeInHierarchy()) return;
    const bool solid = !b.solids.empty();
    // A body without solids still joins, so gravity and velocity move it, but group and mask 0
    // keep it from colliding with anything.
    records_.world.addRigidBody(&body, solid ? (b.kinematic ? kKinematicGroup : kDynamicGroup) : 0,
                                solid ? (b.kinematic ? kKinematicMask : kDynamicMask) : 0);
    b.inWorld = true;
    const bool asleep = b.joinsAsleep;
    // The request to start asleep is used up by one join. An inactive object returns earlier and
    // so keeps it for later; a kinematic body drops it without effect.
    b.joinsAsleep = false;
    if (b.kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (asleep) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(ISLAND_SLEEPING);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        // Restarts the sleep timer, so a rebuilt body gets the full delay before it may rest.
        body.setDeactivationTime(0);
    }
    for (ColliderSlot* t : b.triggers) {
        t->object->setWorldTransform(body.getWorldTransform() * t->offset);
        records_.world.addCollisionObject(t->object.get(), kBodyTriggerGroup, kBodyTriggerMask);
        t->inWorld = true;
    }
}

void BodyStructure::placeAtTransform(BodySlot& b) {
    GameObject& go = *b.rigidbody->gameObject();
    b.signature = signatureOf(&go);
    b.gliding = b.movedBetweenSteps = false;
    const glm::vec3 p = go.transform().position();
    const glm::quat q = go.transform().rotation();
    if (!finite(p) || !finite(q)) {
        Log::warning("physics: " + whereIs(*b.rigidbody) +
                     " has a position or rotation that is not a finite number; its body stays where it was");
        return;
    }
    b.body->setWorldTransform(poseOf(p, q));
    // Setting the world transform does not touch Bullet's interpolation pose, which would
    // otherwise still hold the place from before the move.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
}

void BodyStructure::assembleShape(BodySlot& b) {
    GameObject& go = *b.rigidbody->gameObject();
    for (ColliderSlot* s : b.solids) {
        const ColliderGeometry g = s->collider->geometry();
        // Computed afresh from the geometry, not from the previous offset, because a body can be
        // rebuilt many times and the offsets would add up. The centre is unscaled, so it takes the
        // scale the shape was built with.
        s->offset = relativePose(go, *s->collider->gameObject(),
                                 btTransform(btQuaternion::getIdentity(), toBt(g.center * s->builtScale)));
    }
    b.compound.reset();
    if (b.solids.empty()) {
        b.body->setCollisionShape(&records_.emptyShape);
        return;
    }
    const btTransform& first = b.solids.front()->offset;
    const bool plain =
        b.solids.size() == 1 && first.getOrigin().length2() == 0 && first.getRotation() == btQuaternion::getIdentity();
    // One solid sitting exactly on the body's origin, unrotated, needs no compound. Any shifted
    // centre does, since a Bullet body has no shape offset of its own.
    if (plain) {
        b.body->setCollisionShape(b.solids.front()->shape.get());
        return;
    }
    // The argument switches on Bullet's tree over the children: 8 solids are tested one by one, 9
    // get the tree.
    b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 8);
    for (ColliderSlot* s : b.solids) b.compound->addChildShape(s->offset, s->shape.get());
    b.body->setCollisionShape(b.compound.get());
}

// Bullet pulls a resting body no more than a falling one, and lets it sleep, where a force
// given every step would keep it awake.
void BodyStructure::applyGravity(BodySlot& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const btVector3 own = toBt(rb.ownPull());
    if (rb.useGravity() && own.isZero()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(records_.world.getGravity());
        return;
    }
    // Bullet would overwrite a gravity of our own with the world's.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // With a world gravity of (0,-9.81,0) and an own pull of (0,4,0) the body falls at 5.81;
    // without useGravity only the own pull is left, and a zero pull lets it float.
    body.setGravity(rb.useGravity() ? records_.world.getGravity() + own : own);
}

void BodyStructure::applySettings(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const bool kinematic = rb.isKinematic();
    if (kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        body.setMassProps(rb.mass(), inertiaOf(b, rb.mass()));
    }
    // setMassProps changes only the local inertia; this carries it over to world axes using the
    // body's current rotation.
    body.updateInertiaTensor();
    // After the mass: a zero mass marks the body static, which would hide a kinematic body
    // from Bullet's list of moving bodies.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Drag is ours, applied exactly each step.
    body.setDamping(0, 0);
    b.drag = rb.drag();
    b.angularDrag = rb.angularDrag();
    body.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    applyGravity(b);
    const int c = rb.constraints();
    // Bullet scales motion per axis by these factors: freezing only position y gives (1,0,1).
    auto freeUnless = [c](int flag) { return (c & flag) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(freeUnless(RigidbodyConstraints::FreezePositionX),
                                   freeUnless(RigidbodyConstraints::FreezePositionY),
                                   freeUnless(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(freeUnless(RigidbodyConstraints::FreezeRotationX),
                                    freeUnless(RigidbodyConstraints::FreezeRotationY),
                                    freeUnless(RigidbodyConstraints::FreezeRotationZ)));
    // The smallest inner radius among the solids sets the sweep. At 0.05, a step longer than 0.05
    // is swept with a sphere of radius 0.04. A threshold of 0 turns sweeping off, which also keeps
    // the starting maximum from being used when there are no solids.
    float inner = std::numeric_limits<float>::max();
    for (const ColliderSlot* s : b.solids) inner = std::min(inner, s->innerRadius);
    const bool sweep = !kinematic && !b.solids.empty() && rb.collisionDetectionMode() == CollisionDetectionMode::Continuous;
    body.setCcdMotionThreshold(sweep ? inner : 0.0f);
    body.setCcdSweptSphereRadius(sweep ? inner * 0.8f : 0.0f);
    // A Bullet body carries a single friction and bounciness, so the first solid decides for all
    // of them. The fallbacks equal a new Collider's defaults.
    const Collider* material = b.solids.empty() ? nullptr : b.solids.front()->collider;
    body.setFriction(std::sqrt(material ? material->friction() : 0.6f));
    body.setRestitution(std::sqrt(material ? material->bounciness() : 0.0f));
    body.setRollingFriction(kRollingResistance);
}

}  // namespace engine
