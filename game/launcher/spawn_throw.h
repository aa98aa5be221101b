#pragma once
// What the can and ball spawners share: the thrower's animation and a pushed copy.
namespace engine {
class GameObject;
}

namespace game::launcher {

// Plays the thrower's animator state, or its default animation when no state is named.
void playThrower(engine::GameObject* thrower, const char* animatorState);
// A copy of the template at the spawn point, pushed along the point's forward axis with
// `force` newtons over one physics step; plays "can_spawn".
engine::GameObject* throwCopy(engine::GameObject* prefab, engine::GameObject* spawnPoint, float force);

}  // namespace game::launcher
