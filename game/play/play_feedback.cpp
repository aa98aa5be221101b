/*
 * Gives play code one-call helpers for hit sounds, haptics and pop-up copies. The haptics and
 * spawning helpers do nothing when an object they need is missing, so callers there need no checks
 * of their own.
 */
#include "game/play/play_feedback.h"

#include "engine/object/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/random.h"
#include "engine/runtime/engine.h"
#include "game/core/haptic_feedback.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/play/game_manager.h"

namespace game::play {

void playEffect(const std::string& name) { SoundManager::Instance()->PlaySound(name); }

void playRandomCanSound() {
    static constexpr const char* kCanSounds[] = {sounds::kSoftTin, sounds::kHardTin, sounds::kHeavyTin};
    // The upper bound is left out of the draw, so the index is 0, 1 or 2.
    playEffect(kCanSounds[engine::Engine::get().random().Range(0, 3)]);
}

void heavyImpact() {
    GameManager* manager = GameManager::ins.get();
    if (!manager || !manager->NVDM) return;
    if (auto* haptics = manager->NVDM->GetComponent<HapticFeedback>()) haptics->HeavyImpact();
}

engine::GameObject* spawnAt(engine::GameObject* prefab, const glm::vec3& position) {
    if (!prefab) return nullptr;
    // glm takes w first, so this is the identity rotation.
    return engine::Instantiate(*prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void popScore(engine::GameObject* scorePrefab, const glm::vec3& position) {
    engine::GameObject* score = spawnAt(scorePrefab, position);
    if (!score) return;
    // Turned on explicitly, in case the template is kept inactive and its copy starts the same
    // way.
    score->SetActive(true);
    if (auto* body = score->GetComponent<engine::Rigidbody>()) {
        body->AddForce({0.0f, 850.0f, 0.0f});
        addLimitedTorque(*body, {0.0f, 1.0f, 0.0f}, true);
    }
}

}  // namespace game::play
