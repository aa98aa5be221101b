#pragma once
// The level play around the level controller: the ready ball and its "Shoot" zone, the thrown
// ball templates of every skin, the table balls and throwable items, the fall line, the four
// sceneries and the weather, the effects, and the level's own screen (the item offer).
#include "game/scenes/scene_settings.h"

class GameManager;

namespace engine {
class Engine;
}

namespace game::play {

// Thrown balls are this heavy: a flick's one-step push then sends a fast throw at about
// 16 m/s, a medium one at 10 and a slow one at 5.
inline constexpr float kThrownBallMass = 2.0f;
inline constexpr float kThrownBallDrag = 0.05f;
inline constexpr float kThrownItemMass = 1.5f;
// The table balls' quick throw: about 14 m/s at the stand.
inline constexpr float kQuickThrowForce = 5.3f;

// Builds it into the level scene; the controller's object must exist (inactive is fine).
void BuildLevelPlay(engine::Engine& engine, const SceneSettings& settings, GameManager& controller);

// Reads and checks the level, scenery and ball files (a bad file stops the game with its
// message) and lists the statics of the level play.
void RegisterLevelPlay(engine::Engine& engine);

}  // namespace game::play
