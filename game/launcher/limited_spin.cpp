/*
 * Works out by hand the spin a torque would give and writes the capped result to the body, instead
 * of passing the torque to the physics.
 */
#include "game/launcher/limited_spin.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

namespace game::launcher {

void addLimitedTorque(engine::Rigidbody& body, const glm::vec3& torque, bool impulse) {
    // The spin this torque gives, worked out from the inertia as the physics would.
    const glm::vec3 inertia = body.inertiaTensor();
    // The inertia is given per axis of the body's own frame, so the torque is turned into that
    // frame here and the spin is turned back to world space below.
    const glm::vec3 local = glm::inverse(body.rotation()) * torque;
    const float dt = engine::Engine::get().clock().fixedDeltaTime();
    glm::vec3 spin{0.0f};
    // An impulse counts in full, a force only for one fixed step. An axis with almost no inertia
    // gets no spin, which avoids a division by zero.
    for (int i = 0; i < 3; ++i)
        spin[i] = inertia[i] > 1e-9f ? local[i] / inertia[i] * (impulse ? 1.0f : dt) : 0.0f;
    glm::vec3 after = body.angularVelocity() + body.rotation() * spin;
    const float speed = glm::length(after);
    // Scaling the whole vector keeps the axis of rotation: 14 rad/s is halved to 7.
    if (speed > kMaxAngularSpeed) after *= kMaxAngularSpeed / speed;
    body.setAngularVelocity(after);
}

}  // namespace game::launcher
