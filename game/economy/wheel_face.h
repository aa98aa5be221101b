#pragma once
// Draws the fortune wheel's face under its turning object: ten coloured slices of 36 degrees,
// each with its prize (coins, or a ball with the coins it pays once the ball is owned); the
// slice of angle a sits a degrees anticlockwise from the top, so a wheel turned to -a shows it
// under the pin.
#include "engine/object/game_object.h"

class FortuneWheelManager;

namespace wheel_face {

inline constexpr const char* kFaceName = "Face";

// Builds the face once (a second call finds it) and fills the wheel's ball and coin pictures.
void Ensure(FortuneWheelManager& wheel, engine::GameObject& circle, float diameter);

}  // namespace wheel_face
