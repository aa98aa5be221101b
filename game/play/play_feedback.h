#pragma once
// The small sounds and buzzes every hit makes, routed to the level's sound manager and the
// haptics component of the level controller.
#include <string>

#include <glm/vec3.hpp>

#include "game/launcher/limited_spin.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game::play {

// Plays an effect by its name; nothing happens for a name the sound manager does not know.
void playEffect(const std::string& name);
// One of "soft_tin", "hard_tin", "heavy_tin", picked uniformly.
void playRandomCanSound();
// The level controller's heavy impact, when it has a haptics component.
void heavyImpact();
// A copy of a template at a place, with no rotation; null when the template is gone.
engine::GameObject* spawnAt(engine::GameObject* prefab, const glm::vec3& position);
// The "+1" that pops out of a green can or a breakable: pushed up and spun about the vertical.
void popScore(engine::GameObject* scorePrefab, const glm::vec3& position);

using game::launcher::addLimitedTorque;
using game::launcher::kMaxAngularSpeed;

}  // namespace game::play
