/*
 * Simulates a throw in fixed steps and works backwards from it to the swipe that hits a target.
 * flickVelocity turns a swipe into a launch velocity, positionAtDepth follows the ball to the
 * target's z, and aimFlick alternates the two, correcting the swipe by the miss it sees.
 */
#include "game/play/throw_aim.h"

#include <algorithm>
#include <cmath>

namespace game::play {

namespace {
constexpr float kLongestFlightSeconds = 4.0f;
constexpr int kAimRefinements = 8;
constexpr float kAimTolerance = 0.005f;  // metres
}  // namespace

std::optional<glm::vec3> positionAtDepth(const BallFlight& flight, glm::vec3 start, glm::vec3 velocity,
                                         float depth, float* seconds) {
    const float dt = flight.step > 0.0f ? flight.step : 0.02f;
    const glm::vec3 acceleration = flight.gravity + flight.windForce / std::max(flight.mass, 1e-4f);
    // Share of the speed left after one step: drag 0.5 at 0.02 s keeps 0.99. The floor at zero
    // stops a very large drag from reversing the ball.
    const float keep = std::max(0.0f, 1.0f - flight.drag * dt);
    glm::vec3 p = start, v = velocity;
    for (float t = 0.0f; t < kLongestFlightSeconds; t += dt) {
        const glm::vec3 before = p;
        // Velocity is updated before position, so the first move already includes one step of
        // gravity, wind and drag.
        v = (v + acceleration * dt) * keep;
        p += v * dt;
        if (p.z >= depth) {
            // The crossing lies between two steps, so it is interpolated: from z 1.0 to 1.4 with
            // depth 1.1 the share is 0.25, applied to both place and time.
            const float span = p.z - before.z;
            const float share = span > 1e-6f ? (depth - before.z) / span : 1.0f;
            if (seconds) *seconds = t + share * dt;
            return before + (p - before) * share;
        }
        if (v.z <= 0.0f) return std::nullopt;
    }
    return std::nullopt;
}

glm::vec3 flickVelocity(FlickBand band, glm::vec2 direction, float screenWidth, float screenHeight,
                        const BallFlight& flight) {
    // A force acting for one step: 100 on a mass of 0.5 for 0.02 s gives a speed of 4.
    return flickForce(band, direction, screenWidth, screenHeight) / std::max(flight.mass, 1e-4f) *
           flight.step;
}

std::optional<glm::vec2> aimFlick(FlickBand band, glm::vec3 start, glm::vec3 target, float screenWidth,
                                  float screenHeight, const BallFlight& flight) {
    // The flick maps linearly onto the sideways and upward speed, so correct the error at the
    // target's depth a few times.
    const glm::vec3 perPixel = flickVelocity(band, {1.0f, 1.0f}, screenWidth, screenHeight, flight) -
                               flickVelocity(band, {0.0f, 0.0f}, screenWidth, screenHeight, flight);
    // Both values are divisors in the correction below.
    if (perPixel.x <= 0.0f || perPixel.y <= 0.0f) return std::nullopt;
    glm::vec2 direction{0.0f, 0.0f};
    for (int i = 0; i < kAimRefinements; ++i) {
        float seconds = 0.0f;
        const glm::vec3 velocity = flickVelocity(band, direction, screenWidth, screenHeight, flight);
        auto at = positionAtDepth(flight, start, velocity, target.z, &seconds);
        if (!at || seconds <= 0.0f) return std::nullopt;
        const glm::vec2 miss{target.x - at->x, target.y - at->y};
        if (std::fabs(miss.x) < kAimTolerance && std::fabs(miss.y) < kAimTolerance) return direction;
        // Miss over flight time is the missing speed, and dividing by speed per pixel gives
        // pixels: 0.6 m after 1.5 s at 0.01 m/s per pixel adds 40.
        direction.x += miss.x / seconds / perPixel.x;
        direction.y += miss.y / seconds / perPixel.y;
    }
    return direction;
}

}  // namespace game::play
