/*
 * Moves the camera to a random offset around its resting local position each frame while shake is
 * above zero, then puts it back.
 */
#include "game/play/camera_shake.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/platform/random.h"
#include "engine/runtime/engine.h"

void CameraShake::Awake() {
    if (!camTransform) camTransform = gameObject();
}

// Enabling takes the current position as the resting one.
void CameraShake::OnEnable() {
    if (camTransform) originalPos = camTransform->transform().localPosition();
}

void CameraShake::Update() {
    if (!camTransform) return;
    engine::Transform& shaken = camTransform->transform();
    if (shake > 0.0f) {
        // Offsets start from originalPos, not the last shaken place, so they don't add up to a
        // drift.
        shaken.setLocalPosition(originalPos + engine().random().insideUnitSphere() * shakeAmount);
        shake -= engine().clock().deltaTime() * decreaseFactor;
    } else {
        shake = 0.0f;
        shaken.setLocalPosition(originalPos);
    }
}

void CameraShake::reflect(engine::Reflector<CameraShake>& r) {
    r.field("camTransform", &CameraShake::camTransform)
        .field("shake", &CameraShake::shake)
        .field("shakeAmount", &CameraShake::shakeAmount)
        .field("decreaseFactor", &CameraShake::decreaseFactor)
        .field("originalPos", &CameraShake::originalPos);
}
