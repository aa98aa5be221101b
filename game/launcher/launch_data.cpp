/*
 * Solves a lob in closed form as a climb to the apex plus a fall from it, and supplies the
 * straight throw's impulse and the lob's height rule.
 */
#include "game/launcher/launch_data.h"

#include <cmath>

namespace game::launcher {

std::optional<LaunchData> CalculateLaunchData(const glm::vec3& start, const glm::vec3& target,
                                              float height, float gravityY) {
    const float dy = target.y - start.y;
    // The tests are written as negations so that a NaN, which fails every comparison, is turned
    // away too.
    if (!(gravityY < 0.0f) || !(height > 0.0f) || !(height >= dy)) return std::nullopt;
    const glm::vec3 displacementXZ{target.x - start.x, 0.0f, target.z - start.z};
    // With gravityY -10, height 5 and a level target, rise and fall take 1 s each, upwardSpeed is
    // 10 and the horizontal distance is spread over 2 s.
    const float rise = std::sqrt(-2.0f * height / gravityY);
    const float fall = std::sqrt(2.0f * (dy - height) / gravityY);
    const float time = rise + fall;
    if (!(time > 0.0f) || !std::isfinite(time)) return std::nullopt;
    const float upwardSpeed = std::sqrt(-2.0f * gravityY * height);
    LaunchData data;
    data.initialVelocity = displacementXZ / time + glm::vec3(0.0f, upwardSpeed, 0.0f);
    data.timeToTarget = time;
    return data;
}

glm::vec3 quickThrowImpulse(const glm::vec3& ballPosition, const glm::vec3& targetPosition,
                            float force) {
    return (targetPosition - ballPosition) * force;
}

float lobHeight(float holdSeconds, float targetY) {
    // A 1 s hold at a target on the floor gives 1 + (0 + 2.4021833 - 2), about 1.4.
    return holdSeconds + (targetY + kLobLevelLift - 2.0f);
}

}  // namespace game::launcher
