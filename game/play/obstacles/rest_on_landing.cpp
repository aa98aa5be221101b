#include "game/play/obstacles/rest_on_landing.h"

#include <glm/geometric.hpp>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

// Nothing to watch until it touches something: a falling crate costs no step of its own.
void RestOnLanding::Awake() { setEnabled(false); }

// Both sides hear of a contact: the crate landed on starts watching as well as the one landing.
void RestOnLanding::OnCollisionEnter(const engine::Collision&) {
    stillSteps_ = 0;
    setEnabled(true);
}

void RestOnLanding::FixedUpdate() {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body || body->isKinematic() || body->IsSleeping()) {
        setEnabled(false);
        return;
    }
    const bool still =
        glm::length(body->velocity()) < kStillSpeed && glm::length(body->angularVelocity()) < kStillTurn;
    stillSteps_ = still ? stillSteps_ + 1 : 0;
    if (stillSteps_ < kStillSteps) return;
    body->Sleep();
    setEnabled(false);
}

void RestOnLanding::reflect(engine::Reflector<RestOnLanding>& r) { r.field("stillSteps", &RestOnLanding::stillSteps_); }
