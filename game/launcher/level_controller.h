#pragma once
// The controller of the level being played (GameManager) sits above this folder: the launchers
// reach it by its reflected names, and nothing happens while there is none.
#include <string>

namespace game::launcher {

inline constexpr const char* kLevelControllerType = "GameManager";

// The balls the player has left; 0 without a level.
int ballsLeft();
void tellLevelController(const std::string& method);
void tellLevelController(const std::string& method, bool argument);

}  // namespace game::launcher
