#pragma once
// Builds a scenery from its look: ground, walls and props around the stand area, the shelf
// variants its EnvironmentHandler picks from, and the two side slides. Built switched off;
// the level controller switches on the one a level asks for.
#include "game/play/scenery/scenery_catalogue.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::play {

// The scenery's root, switched off, with its sky and slide holder; what it shows is built the
// first time it is needed (SceneryOnDemand::Build).
engine::GameObject* BuildScenery(engine::World& world, const SceneryLook& look, const std::string& objectName);
// Ground, props, shelves and slides under an existing root.
void BuildSceneryContent(engine::World& world, const SceneryLook& look, engine::GameObject& root);

// The two weather effects, switched off: rain and leaves over the stand area.
engine::GameObject* BuildRain(engine::World& world);
engine::GameObject* BuildLeaves(engine::World& world);

}  // namespace game::play
