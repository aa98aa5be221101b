/*
 * Start sets SmoothTime to 0.3 over any earlier value, and LateUpdate moves before it turns, so
 * the view direction fits the new position.
 */
#include "game/launcher/camera_follow.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

void CameraFollow::Start() { SmoothTime = 0.3f; }

void CameraFollow::LateUpdate() {
    if (!Target) return;
    const glm::vec3 target = Target->transform().position();
    const glm::vec3 desired = target + Offset;
    const glm::vec3 position = transform().position();
    // At 0.3 a gap of 10 shrinks to 7, then 4.9; the clamp prevents overshoot.
    transform().setPosition(position + (desired - position) * std::clamp(SmoothTime, 0.0f, 1.0f));
    transform().LookAt(target);
}

void CameraFollow::reflect(engine::Reflector<CameraFollow>& r) {
    r.field("Target", &CameraFollow::Target)
        .field("Offset", &CameraFollow::Offset)
        .field("SmoothTime", &CameraFollow::SmoothTime)
        .field("velocity", &CameraFollow::velocity);
}
