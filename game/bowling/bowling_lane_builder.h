#pragma once
// Builds the bowling bonus level under the level scene's bonus object: the lane with its rails,
// four pairs of walls (multipliers 2 to 5, nearest first), the ball and the lane's camera. The
// knob, the tap and the reward are the bonus screens (assets/ui/bowling.json).
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::bowling {

void BuildBowlingLane(engine::World& world, engine::GameObject& bonusLevel);

}  // namespace game::bowling
