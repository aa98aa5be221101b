#pragma once
// The numbers of a swipe throw: which force band a flick falls in, how hard and where it pushes
// the ball, and how far the ready ball turns to aim. Pure functions, so the feel of a throw can
// be tuned and checked without a scene.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game::play {

enum class FlickBand { Fast, Medium, Slow };

// Flicks quicker than this are fast; up to (not including) kSlowFlickSeconds medium.
inline constexpr float kMediumFlickSeconds = 0.5f;
inline constexpr float kSlowFlickSeconds = 2.0f;
// The upward travel a flick needs, in `percentageOfHeight` units (about 9 % of the screen).
inline constexpr float kMinPercentageOfHeight = 0.06f;
// The ready ball counts as moved sideways only beyond this local x.
inline constexpr float kAimDeadZone = 0.1f;

// `timeInterval` -> band; a flick that measured nothing sensible (NaN) throws slow.
FlickBand bandFor(float timeInterval);
const char* bandName(FlickBand band);

// `percentageOfHeight` of the swipe so far.
float percentageOfHeight(float directionY, float screenHeight);

// A flick that starts on the ball still throws only when it goes up far enough.
bool flickThrows(const glm::vec2& direction, float percentageOfHeightSoFar);

// Yaw of the ready ball (degrees, local y) for its local x before the throw.
float aimYawDegrees(float readyBallLocalX, FlickBand band);

// The one-step force, in the ball's own axes, for a flick of `direction` pixels.
glm::vec3 flickForce(FlickBand band, const glm::vec2& direction, float screenWidth,
                     float screenHeight);

}  // namespace game::play
