/*
 * Slides the ready ball sideways with the pointer and turns it as it moves. Awake stores the
 * resting place that OnEnable returns to. OnMouseDown records the starting references, and each
 * accepted OnMouseDrag applies the change since the last accepted one and then moves the
 * references on.
 */
#include "game/launcher/move_ball.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "game/launcher/drag_launcher.h"
#include "game/launcher/shoot_zone.h"

void MoveBall::Awake() { home_ = transform().localPosition(); }

void MoveBall::OnEnable() {
    transform().setLocalPosition(home_);
    transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Replaces the declared 0.6, or any value set before Start, with 0.4.
void MoveBall::Start() { _sensitivity = kStartSensitivity; }

void MoveBall::OnMouseDown() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec3 pointer = engine::Input::mousePosition();
    using game::launcher::kPointerReadY, game::launcher::kPointerReadZ;
    first = isOnPrefab ? camera->ScreenToViewportPoint({transform().localPosition().x, pointer.y, kPointerReadZ})
                       : camera->ScreenToViewportPoint({pointer.x, kPointerReadY, kPointerReadZ});
    _mouseReference = pointer;
}

void MoveBall::OnMouseDrag() {
    if (isOnPrefab) return;
    engine::Camera* camera = engine::Camera::main();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(engine());
    if (!camera || !physics) return;
    const glm::vec3 pointer = engine::Input::mousePosition();
    engine::RaycastHit hit;
    // A drag counts only while the pointer's ray hits the shoot zone. Outside it the references
    // stay put, so on return the ball makes up the whole distance at once.
    if (!physics->Raycast(camera->ScreenPointToRay(pointer), hit, INFINITY)) return;
    if (!hit.gameObject || hit.gameObject->name() != game::launcher::kShootZoneName) return;
    // OnMouseDown reads its free-ball point with the same fixed y and depth, so second - first
    // holds sideways movement only.
    second = camera->ScreenToViewportPoint({pointer.x, game::launcher::kPointerReadY, game::launcher::kPointerReadZ});
    // Viewport x runs from 0 to 1 across the screen: a drag over a tenth of the width at speed 15
    // moves the ball 1.5 units.
    transform().setPosition(transform().position() + (second - first) * speed);
    first = second;
    _mouseOffset = pointer - _mouseReference;
    // At sensitivity 0.4, ten pixels to the right give z = -4.
    _rotation.z = -(_mouseOffset.x + _mouseOffset.z) * _sensitivity;
    transform().Rotate(_rotation);
    _mouseReference = pointer;
    glm::vec3 local = transform().localPosition();
    // The slide above is in world space but the limits are local, so the clamp comes last.
    // clampXMin must not exceed clamXMax, as std::clamp requires.
    local.x = std::clamp(local.x, clampXMin, clamXMax);
    transform().setLocalPosition(local);
}

void MoveBall::reflect(engine::Reflector<MoveBall>& r) {
    r.field("clampXMin", &MoveBall::clampXMin)
        .field("clamXMax", &MoveBall::clamXMax)
        .field("isOnPrefab", &MoveBall::isOnPrefab)
        .field("first", &MoveBall::first)
        .field("second", &MoveBall::second)
        .field("speed", &MoveBall::speed)
        .field("_sensitivity", &MoveBall::_sensitivity);
}
