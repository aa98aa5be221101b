/*
 * Keeps a collider's settings and tells the physics bookkeeping when they change. Awake obtains a
 * slot, the setters store a checked value and report it through shapeChanged, and OnDestroy or the
 * destructor gives the slot back. Without a slot the settings are still stored, but nothing is
 * reported.
 */
#include "engine/physics/collider.h"

#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/internal/physics_bookkeeping.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"

namespace engine {

// The slot and world pointers stay null in the copy; sharing the slot would make both colliders
// remove it.
Collider::Collider(const Collider& other)
    : Component(other),
      center_(other.center_),
      friction_(other.friction_),
      bounciness_(other.bounciness_),
      isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    // Covers a collider destroyed without OnDestroy, which otherwise has already nulled the slot.
    if (world_ && slot_) world_->removeCollider(slot_);
}

void Collider::Awake() {
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    world_ = physics ? &physics->bookkeeping() : nullptr;
    if (world_) slot_ = world_->addCollider(*this);
}

void Collider::OnEnable() { shapeChanged(); }
void Collider::OnDisable() { shapeChanged(); }

void Collider::OnDestroy() {
    if (slot_) world_->removeCollider(slot_);
    slot_ = nullptr;
}

void Collider::shapeChanged() {
    // Setters may run before Awake, for example from a constructor; geometry() supplies their
    // values later.
    if (slot_) world_->colliderChanged(slot_);
}

bool Collider::acceptLength(float value, const char* what) const {
    if (std::isfinite(value) && value >= 0.0f) return true;
    Log::warning(std::string(typeName()) + (gameObject() ? " on '" + gameObject()->path() + "'" : std::string()) +
                 ": refused a " + what + " of " + std::to_string(value) + " (needs a finite number, zero or more)");
    return false;
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::warning(std::string(typeName()) + (gameObject() ? " on '" + gameObject()->path() + "'" : std::string()) +
                     ": refused a centre that is not a finite number");
        return;
    }
    center_ = center;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    if (!acceptLength(friction, "friction")) return;
    friction_ = friction;
    shapeChanged();
}

void Collider::setBounciness(float bounciness) {
    if (!acceptLength(bounciness, "bounciness")) return;
    // Values above 1 are capped, not refused: 1.5 is stored as 1.
    bounciness_ = bounciness > 1.0f ? 1.0f : bounciness;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return world_ ? world_->rigidbodyOf(slot_) : nullptr; }

}  // namespace engine
