#pragma once
// Builds the bowling bonus level under the level scene's bonus object: the lane with its rails,
// four pairs of walls (multipliers 2 to 5, nearest first), the ball, the lane's camera and the
// bar with the sliding knob, the tap button and the reward.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::bowling {

void BuildBowlingLane(engine::World& world, engine::GameObject& bonusLevel);

}  // namespace game::bowling
