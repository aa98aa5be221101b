/*
 * Turns a collision of this object into a puff of the impact effect and, for a harder hit, a
 * camera shake. OnCollisionEnter filters by speed, target and quiet window in turn, and the shake
 * comes after all three.
 */
#include "game/play/hit_feedback.h"

#include <glm/geometric.hpp>

#include "engine/camera/camera.h"
#include "engine/object/reflector.h"
#include "engine/physics/collision.h"
#include "engine/runtime/engine.h"
#include "game/content/level_template.h"
#include "game/play/camera_shake.h"
#include "game/play/contacts/create_on_destroy.h"
#include "game/play/play_feedback.h"

namespace tags = game::content::tags;

bool HitFeedback::MakesDust(const engine::GameObject& other, float speed) {
    if (speed < kFeltSpeed) return false;
    const std::string& tag = other.tag();
    return tag == tags::kTincan || tag == tags::kSpawnCan || tag == tags::kCardBoard || tag == tags::kParachute ||
           tag == tags::kTarget || tag == tags::kDangerCan || other.GetComponent<CreateOnDestroy>() != nullptr;
}

void HitFeedback::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    const float speed = glm::length(collision.relativeVelocity);
    if (!MakesDust(*collision.gameObject, speed)) return;
    const double now = engine().clock().time();
    if (now < quietUntil_) return;
    // Set only once a hit has passed the dust test, so a soft touch at 1 m/s doesn't silence a
    // real hit right after it.
    quietUntil_ = now + kQuietSeconds;
    const glm::vec3 at = collision.contacts.empty() ? transform().position() : collision.contacts.front().point;
    game::play::spawnAt(impactEffect.get(), at);
    if (!Shakes(speed)) return;
    // The larger value wins, so a longer shake under way isn't cut to 0.12.
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* shake = camera->GetComponent<CameraShake>()) shake->shake = std::max(shake->shake, kShakeSeconds);
}

void HitFeedback::reflect(engine::Reflector<HitFeedback>& r) { r.field("impactEffect", &HitFeedback::impactEffect); }
