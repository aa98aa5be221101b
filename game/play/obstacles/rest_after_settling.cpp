/*
 * Waits on the physics clock until the settling time is over, then checks the body a single time
 * and removes itself, whether or not the body was put to sleep.
 */
#include "game/play/obstacles/rest_after_settling.h"

#include <glm/geometric.hpp>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

void RestAfterSettling::Start() { restAt_ = engine().clock().fixedTime() + settleSeconds; }

void RestAfterSettling::FixedUpdate() {
    // The small margin keeps rounding in the summed step times from delaying the check by a whole
    // step.
    if (engine().clock().fixedTime() + 1e-6 < restAt_) return;
    // Its work is done: gone, it costs the frames nothing.
    engine::Destroy(this);
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body || body->isKinematic() || body->IsSleeping()) return;
    if (glm::length(body->velocity()) < kRestingSpeed && glm::length(body->angularVelocity()) < kRestingTurn)
        body->Sleep();
}

void RestAfterSettling::reflect(engine::Reflector<RestAfterSettling>& r) {
    r.field("settleSeconds", &RestAfterSettling::settleSeconds);
}
