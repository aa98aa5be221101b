#pragma once
// How a player who knows the physics aims a swipe: the flick that sends the ball from the ready
// spot through a chosen point, given the ball's mass and drag, the wind and gravity. Used by the
// headless bot; the forward model is the same one-step push the swipe throw applies.
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/play/flick_math.h"

namespace game::play {

struct BallFlight {
    float mass = 1.0f;
    float drag = 0.0f;
    glm::vec3 windForce{0.0f};  // world axes, applied every physics step
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float step = 0.02f;
};

// Where the ball is when it first reaches the target's depth (z), starting at `start` with
// `velocity`; nothing when it never gets there within a few seconds.
std::optional<glm::vec3> positionAtDepth(const BallFlight& flight, glm::vec3 start, glm::vec3 velocity,
                                         float depth, float* seconds = nullptr);

// Velocity a flick of `direction` pixels gives a ball that stands unturned.
glm::vec3 flickVelocity(FlickBand band, glm::vec2 direction, float screenWidth, float screenHeight,
                        const BallFlight& flight);

// The flick that hits `target`, or nothing when that band cannot reach it.
std::optional<glm::vec2> aimFlick(FlickBand band, glm::vec3 start, glm::vec3 target,
                                  float screenWidth, float screenHeight, const BallFlight& flight);

}  // namespace game::play
