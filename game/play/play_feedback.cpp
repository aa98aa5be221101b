#include "game/play/play_feedback.h"

#include <glm/geometric.hpp>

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
    playEffect(kCanSounds[engine::Engine::get().random().Range(0, 3)]);
}

void heavyImpact() {
    GameManager* manager = GameManager::ins.get();
    if (!manager || !manager->NVDM) return;
    if (auto* haptics = manager->NVDM->GetComponent<HapticFeedback>()) haptics->HeavyImpact();
}

engine::GameObject* spawnAt(engine::GameObject* prefab, const glm::vec3& position) {
    if (!prefab) return nullptr;
    return engine::Instantiate(*prefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void popScore(engine::GameObject* scorePrefab, const glm::vec3& position) {
    engine::GameObject* score = spawnAt(scorePrefab, position);
    if (!score) return;
    score->SetActive(true);
    if (auto* body = score->GetComponent<engine::Rigidbody>()) {
        body->AddForce({0.0f, 850.0f, 0.0f});
        addLimitedTorque(*body, {0.0f, 1.0f, 0.0f}, true);
    }
}

void addLimitedTorque(engine::Rigidbody& body, const glm::vec3& torque, bool impulse) {
    // The spin this torque gives, worked out from the inertia as the physics would.
    const glm::vec3 inertia = body.inertiaTensor();
    const glm::vec3 local = glm::inverse(body.rotation()) * torque;
    const float dt = engine::Engine::get().clock().fixedDeltaTime();
    glm::vec3 spin{0.0f};
    for (int i = 0; i < 3; ++i)
        spin[i] = inertia[i] > 1e-9f ? local[i] / inertia[i] * (impulse ? 1.0f : dt) : 0.0f;
    glm::vec3 after = body.angularVelocity() + body.rotation() * spin;
    const float speed = glm::length(after);
    if (speed > kMaxAngularSpeed) after *= kMaxAngularSpeed / speed;
    body.setAngularVelocity(after);
}

}  // namespace game::play
