#pragma once
// The lob of the drag launcher: the velocity that carries a ball from where it is spawned over
// an apex `height` above it (measured as the design measures it) onto the aimed point.
#include <optional>

#include <glm/vec3.hpp>

namespace game::launcher {

struct LaunchData {
    glm::vec3 initialVelocity{0.0f};
    float timeToTarget = 0.0f;
};

// `CalculateLaunchData`: gravityY is the world's gravity along y (negative). The arc exists only
// when gravity pulls down, height > 0 and height >= the target's rise above the start;
// otherwise there is no real solution and nothing is returned (the caller throws straight).
std::optional<LaunchData> CalculateLaunchData(const glm::vec3& start, const glm::vec3& target,
                                              float height, float gravityY);

// The straight throw's impulse: from the ball to the marker, scaled by the launcher's force.
glm::vec3 quickThrowImpulse(const glm::vec3& ballPosition, const glm::vec3& targetPosition,
                            float force);

// Our levels stand on the floor at y = 0; the lob's height rule was tuned for levels lifted to
// this height, so target heights are measured as if the level stood there.
inline constexpr float kLobLevelLift = 2.4021833f;

// `heightNew` of a lob held `holdSeconds` (at most 1 s) at a target standing at `targetY`:
// hold + (target height - 2).
float lobHeight(float holdSeconds, float targetY);

}  // namespace game::launcher
