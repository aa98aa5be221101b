#pragma once
// Turns a level template into the level object: the stands, targets and props it places, each
// with its shape, look, collider, body, tag and components, under one root at the level origin.
#include <string>

#include "engine/anim/material.h"
#include "game/content/level_template.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::play {

// Scene templates the level's items copy from or point at.
struct LevelPieces {
    engine::GameObject* bombEffect = nullptr;  // the red can's blast
    engine::GameObject* scorePopup = nullptr;  // the "+1" of a green can or a breakable
    engine::GameObject* camera = nullptr;      // shaken by camera boards
    // The look every ordinary can shares while it carries a texture; without one each can
    // keeps a label of its own.
    engine::SharedMaterial canMaterial;
    std::string crushSound = "wall_break";
    std::string boardHitSound = "target";
};

inline constexpr const char* kLevelRootPrefix = "Level ";

// The level root, active, with a LevelConfig carrying the template's numbers.
engine::GameObject* BuildLevelObject(engine::World& world, const content::LevelTemplate& level,
                                     const LevelPieces& pieces);

}  // namespace game::play
