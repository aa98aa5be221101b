/*
 * Keeps a body's settings and passes whatever touches the simulation to the physics bookkeeping
 * through a slot handle. Awake obtains the slot; OnDestroy, or failing that the destructor, gives
 * it back. Settings are stored here first and announced only if a slot exists, so they can be set
 * before Awake, while velocities, poses, forces and sleep requests do nothing without one. The
 * force calls differ only in how they work out a linear and a turning part in world axes, which
 * then go to the same applyForce.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/physics/internal/physics_bookkeeping.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

bool allFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool allFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

// world_ and slot_ are left at null on purpose: a copied slot would be removed twice. The copy
// gets its own in Awake. A new setting must be added to this list by hand or copies silently lose
// it.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      ownPull_(other.ownPull_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_),
      detection_(other.detection_) {}

Rigidbody::~Rigidbody() {
    // Covers a body destroyed without OnDestroy; after OnDestroy slot_ is null, so the slot is not
    // removed a second time.
    if (world_ && slot_) world_->removeBody(slot_);
}

void Rigidbody::Awake() {
    // Without a physics module both pointers stay null. slot_ is only ever set when world_ is,
    // which is why the other methods test slot_ alone.
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    world_ = physics ? &physics->bookkeeping() : nullptr;
    if (world_) slot_ = world_->addBody(*this);
}

void Rigidbody::OnEnable() {
    if (slot_) world_->bodyPlacementChanged(slot_);
}

void Rigidbody::OnDisable() {
    // Disabling keeps the slot and only reports the change, as enabling does; the slot goes when
    // the component is destroyed.
    if (slot_) world_->bodyPlacementChanged(slot_);
}

void Rigidbody::OnDestroy() {
    if (slot_) world_->removeBody(slot_);
    // Cleared so that the destructor skips its removal and later calls take their no-slot path.
    slot_ = nullptr;
}

bool Rigidbody::acceptNumber(float v, const char* what) const {
    // Callers ask before storing or forwarding anything, so a refused NaN or infinity leaves the
    // old value in force.
    if (std::isfinite(v)) return true;
    Log::warning("Rigidbody on '" + (gameObject() ? gameObject()->path() : std::string("?")) + "': refused " + what +
                 " that is not a allFinite number");
    return false;
}

bool Rigidbody::acceptVector(const glm::vec3& v, const char* what) const {
    if (allFinite(v)) return true;
    Log::warning("Rigidbody on '" + (gameObject() ? gameObject()->path() : std::string("?")) + "': refused " + what +
                 " that is not a allFinite number");
    return false;
}

bool Rigidbody::acceptRotation(const glm::quat& q, const char* what) const {
    // A quaternion of nearly zero length names no rotation, and normalizing it, as setRotation
    // does, would divide by about zero.
    if (allFinite(q) && glm::length(q) > 1e-6f) return true;
    Log::warning("Rigidbody on '" + (gameObject() ? gameObject()->path() : std::string("?")) + "': refused " + what +
                 " that is not a allFinite, non-zero rotation");
    return false;
}

void Rigidbody::settingsChanged() {
    if (slot_) world_->bodySettingsChanged(slot_);
}

void Rigidbody::setMass(float mass) {
    if (!acceptNumber(mass, "a mass")) return;
    // Unlike a non-finite mass, which is refused, zero or a negative one is replaced: -2 is stored
    // as 1e-7, with a warning.
    if (mass <= 0.0f) {
        Log::warning("Rigidbody on '" + (gameObject() ? gameObject()->path() : std::string("?")) +
                     "': a mass must be above zero, not " + std::to_string(mass) + "; using 1e-7");
        mass = 1e-7f;
    }
    mass_ = mass;
    settingsChanged();
}

void Rigidbody::setDrag(float drag) {
    if (!acceptNumber(drag, "a drag")) return;
    // A negative drag would speed the body up: with the factor 1 - drag * step, a drag of -1 and a
    // step of 0.02 would scale velocity by 1.02 every step.
    drag_ = drag < 0.0f ? 0.0f : drag;
    if (slot_) world_->dragChanged(slot_);
}

void Rigidbody::setAngularDrag(float angularDrag) {
    if (!acceptNumber(angularDrag, "an angular drag")) return;
    angularDrag_ = angularDrag < 0.0f ? 0.0f : angularDrag;
    if (slot_) world_->dragChanged(slot_);
}

void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    settingsChanged();
}

void Rigidbody::setOwnPull(const glm::vec3& acceleration) {
    // Comparing first is harmless for bad input: NaN equals nothing and ownPull_ is never infinite
    // through this setter, so such values still reach the check.
    if (acceleration == ownPull_ || !acceptVector(acceleration, "a pull")) return;
    ownPull_ = acceleration;
    settingsChanged();
}

void Rigidbody::setIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    settingsChanged();
}

void Rigidbody::setConstraints(int constraints) {
    // Drops bits that are not constraints. FreezeAll covers bits 1 to 6, which is 126, so 255 is
    // stored as 126 and 1 as 0.
    constraints_ = constraints & RigidbodyConstraints::FreezeAll;
    settingsChanged();
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    settingsChanged();
}

glm::vec3 Rigidbody::velocity() const { return slot_ ? world_->velocity(slot_) : glm::vec3(0.0f); }

void Rigidbody::setVelocity(const glm::vec3& v) {
    // With no slot the velocity is dropped, not remembered, so it has to be set after Awake.
    if (slot_ && acceptVector(v, "a velocity")) world_->setVelocity(slot_, v);
}

glm::vec3 Rigidbody::angularVelocity() const { return slot_ ? world_->angularVelocity(slot_) : glm::vec3(0.0f); }

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (slot_ && acceptVector(w, "an angular velocity")) world_->setAngularVelocity(slot_, w);
}

glm::vec3 Rigidbody::position() const {
    // With a slot the physics' own pose is the answer; before Awake the object's transform stands
    // in, and without an object the origin does.
    if (slot_) return world_->bodyPosition(slot_);
    return gameObject() ? transform().position() : glm::vec3(0.0f);
}

glm::quat Rigidbody::rotation() const {
    if (slot_) return world_->bodyRotation(slot_);
    return gameObject() ? transform().rotation() : glm::quat(1, 0, 0, 0);
}

void Rigidbody::setPosition(const glm::vec3& p) {
    if (slot_ && acceptVector(p, "a position")) world_->teleport(slot_, p, std::nullopt);
}

void Rigidbody::setRotation(const glm::quat& q) {
    // Scaled to unit length here, so callers may pass a quaternion that has drifted from it. The
    // nullopt stands for the position, which is not being set.
    if (slot_ && acceptRotation(q, "a rotation")) world_->teleport(slot_, std::nullopt, glm::normalize(q));
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (slot_ && acceptVector(p, "a MovePosition target")) world_->moveKinematic(slot_, p, std::nullopt);
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    if (slot_ && acceptRotation(q, "a MoveRotation target")) world_->moveKinematic(slot_, std::nullopt, q);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (slot_ && acceptVector(force, "a force")) world_->applyForce(slot_, force, glm::vec3(0.0f), mode);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    // Turns the force from the body's axes into world axes; a body rotated 90 degrees about y
    // pushes along world x when given a force along its z.
    if (slot_ && acceptVector(force, "a force")) world_->applyForce(slot_, rotation() * force, glm::vec3(0.0f), mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (slot_ && acceptVector(torque, "a torque")) world_->applyForce(slot_, glm::vec3(0.0f), torque, mode);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    if (slot_ && acceptVector(torque, "a torque")) world_->applyForce(slot_, glm::vec3(0.0f), rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode) {
    if (!slot_ || !acceptVector(force, "a force") || !acceptVector(point, "a force position")) return;
    // The turn is the lever arm crossed with the force: (0, 0, 10) applied one unit along x from
    // the centre gives a torque of (0, -10, 0). A force whose line runs through the centre gives
    // none.
    world_->applyForce(slot_, force, glm::cross(point - position(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!slot_) return;
    if (!acceptNumber(force, "an explosion force") || !acceptVector(position, "an explosion position") ||
        !acceptNumber(radius, "an explosion radius") || !acceptNumber(upwardsModifier, "an explosion upward modifier"))
        return;
    const glm::vec3 centre = this->position();
    // Lowering the origin tilts the push upwards, and it also changes the distance that the radius
    // test and the falloff use.
    const glm::vec3 origin = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const glm::vec3 away = centre - origin;
    const float d = glm::length(away);
    if (radius > 0.0f && d > radius) return;
    // With force 100 and radius 4, a centre 1 away gets 75 and one exactly 4 away gets 0. A
    // negative radius counts like 0: full force at any distance.
    const float strength = radius > 0.0f ? force * (1.0f - d / radius) : force;
    // A centre sitting on the origin has no direction to be pushed in, so it goes straight up
    // instead of dividing by zero.
    const glm::vec3 direction = d > 1e-6f ? away / d : glm::vec3(0.0f, 1.0f, 0.0f);
    world_->applyForce(slot_, direction * strength, glm::vec3(0.0f), mode);
}

void Rigidbody::Sleep() {
    if (slot_) world_->sleep(slot_);
}

void Rigidbody::WakeUp() {
    if (slot_) world_->wakeUp(slot_);
}

bool Rigidbody::IsSleeping() const { return slot_ && world_->isSleeping(slot_); }

glm::vec3 Rigidbody::inertiaTensor() const { return slot_ ? world_->inertiaTensor(slot_) : glm::vec3(0.0f); }

void Rigidbody::reflect(Reflector<Rigidbody>& r) {
    using R = Rigidbody;
    // Writes go through the public setters, so values arriving by reflection meet the same checks
    // and notices as calls from code.
    r.property("mass", std::function<float(const R&)>([](const R& b) { return b.mass(); }),
               std::function<void(R&, float)>([](R& b, float v) { b.setMass(v); }));
    r.property("drag", std::function<float(const R&)>([](const R& b) { return b.drag(); }),
               std::function<void(R&, float)>([](R& b, float v) { b.setDrag(v); }));
    r.property("angularDrag", std::function<float(const R&)>([](const R& b) { return b.angularDrag(); }),
               std::function<void(R&, float)>([](R& b, float v) { b.setAngularDrag(v); }));
    r.property("useGravity", std::function<bool(const R&)>([](const R& b) { return b.useGravity(); }),
               std::function<void(R&, bool)>([](R& b, bool v) { b.setUseGravity(v); }));
    r.property("ownPull", std::function<glm::vec3(const R&)>([](const R& b) { return b.ownPull(); }),
               std::function<void(R&, glm::vec3)>([](R& b, glm::vec3 v) { b.setOwnPull(v); }));
    r.property("isKinematic", std::function<bool(const R&)>([](const R& b) { return b.isKinematic(); }),
               std::function<void(R&, bool)>([](R& b, bool v) { b.setIsKinematic(v); }));
    r.property("constraints", std::function<int(const R&)>([](const R& b) { return b.constraints(); }),
               std::function<void(R&, int)>([](R& b, int v) { b.setConstraints(v); }));
    r.property("velocity", std::function<glm::vec3(const R&)>([](const R& b) { return b.velocity(); }),
               std::function<void(R&, glm::vec3)>([](R& b, glm::vec3 v) { b.setVelocity(v); }));
    r.property("angularVelocity", std::function<glm::vec3(const R&)>([](const R& b) { return b.angularVelocity(); }),
               std::function<void(R&, glm::vec3)>([](R& b, glm::vec3 v) { b.setAngularVelocity(v); }));
    // Given a getter only; the state is changed through the WakeUp and Sleep methods below.
    r.property("sleeping", std::function<bool(const R&)>([](const R& b) { return b.IsSleeping(); }));
    r.method("WakeUp", &R::WakeUp).method("Sleep", &R::Sleep);
}

}  // namespace engine
