/*
 * Drives a body's fall by a pull set anew each physics step while stopForAWhile is true. OnEnable
 * finds the body and the physics and sets the timers; Stop and StartIt then flip the flag and the
 * body's kinematic state together.
 */
#include "game/play/obstacles/gravity_custom.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/random.h"
#include "engine/runtime/engine.h"

void GravityCustom::OnEnable() {
    rigidbody = GetComponent<engine::Rigidbody>();
    physics_ = engine::PhysicsWorld::of(engine());
    // This timer is set in both modes; Des looks at check when it fires, so a body with check set
    // stays.
    Invoke("Des", kLifeSeconds, [this] { Des(); });
    if (check) Invoke("Stop", engine().random().Range(kStopAfterMin, kStopAfterMax), [this] { Stop(); });
}

void GravityCustom::FixedUpdate() {
    if (!stopForAWhile || !rigidbody) return;
    rigidbody->setIsKinematic(false);
    rigidbody->setUseGravity(false);
    if (!useGravity) {
        // The pull set on an earlier step would otherwise stay on the body.
        rigidbody->setOwnPull(glm::vec3(0.0f));
        return;
    }
    // With speed 0.1, a mass of 1 falls at a tenth of gravity and a mass of 2 at a fifth.
    const glm::vec3 gravity = physics_ ? physics_->gravity() : glm::vec3(0.0f, engine::PhysicsWorld::kDefaultGravityY, 0.0f);
    // The force g * m * m * speed, given as the pull it makes (g * m * speed): a crate that
    // landed can rest.
    rigidbody->setOwnPull(gravity * rigidbody->mass() * speed);
}

void GravityCustom::Stop() {
    if (rigidbody) rigidbody->setIsKinematic(true);
    // Without this the next FixedUpdate would make the body dynamic again. Despite its name, the
    // flag is true while the body falls.
    stopForAWhile = false;
}

void GravityCustom::StartIt() {
    if (rigidbody) rigidbody->setIsKinematic(false);
    stopForAWhile = true;
}

void GravityCustom::Des() {
    if (!check) engine::Destroy(gameObject());
}

void GravityCustom::reflect(engine::Reflector<GravityCustom>& r) {
    r.field("speed", &GravityCustom::speed)
        .field("useGravity", &GravityCustom::useGravity)
        .field("stopForAWhile", &GravityCustom::stopForAWhile)
        .field("check", &GravityCustom::check)
        .field("rigidbody", &GravityCustom::rigidbody)
        .method("Stop", &GravityCustom::Stop)
        .method("StartIt", &GravityCustom::StartIt)
        .method("Des", &GravityCustom::Des);
}
