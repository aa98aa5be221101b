#pragma once
// A torque that cannot make a body whirl: what a thrown ball and a struck can share.
#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game::launcher {

// Bodies here cannot spin faster than this (rad/s), so a hard twist makes a can tumble rather
// than whirl itself apart.
inline constexpr float kMaxAngularSpeed = 7.0f;
// A torque in the given mode, with the resulting spin held to kMaxAngularSpeed.
void addLimitedTorque(engine::Rigidbody& body, const glm::vec3& torque, bool impulse);

}  // namespace game::launcher
