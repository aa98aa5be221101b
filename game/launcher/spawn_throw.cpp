/*
 * Starts a thrower's animation and launches a copy of a template; neither function calls the
 * other, so the caller sets their order and timing.
 */
#include "game/launcher/spawn_throw.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/physics/rigidbody.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"

namespace game::launcher {

void playThrower(engine::GameObject* thrower, const char* animatorState) {
    if (!thrower) return;
    // A named state is looked for only on an Animator; there is no fallback to the Animation
    // component.
    if (animatorState) {
        if (auto* animator = thrower->GetComponent<engine::Animator>()) animator->Play(animatorState);
        return;
    }
    if (auto* animation = thrower->GetComponent<engine::Animation>()) animation->Play();
}

engine::GameObject* throwCopy(engine::GameObject* prefab, engine::GameObject* spawnPoint, float force) {
    // A null result means the template or the spawn point was missing, and then no sound plays
    // either.
    if (!prefab || !spawnPoint) return nullptr;
    const engine::Transform& at = spawnPoint->transform();
    engine::GameObject* copy = engine::Instantiate(*prefab, at.position(), at.rotation());
    // A template may be kept switched off, so the copy is made active before it is pushed.
    copy->SetActive(true);
    if (auto* body = copy->GetComponent<engine::Rigidbody>()) body->AddForce(at.forward() * force);
    SoundManager::Instance()->PlaySound(sounds::kCanSpawn);
    return copy;
}

}  // namespace game::launcher
