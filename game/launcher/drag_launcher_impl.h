/*
 * Turns a press, drag and release into one of two throws. While the pointer is over the ball,
 * OnMouseDrag slides the launcher and keeps timer at zero; off the ball timer grows, and OnMouseUp
 * reads it to queue Launching (quick) or Launch (lob). Both spawn a copy through spawnBall, which
 * leaves it in shootBall1 for the steps that follow. The derived class supplies the masses, the
 * cost of a release and what happens after a throw. Whatever its name suggests,
 * MyConstants::isGameOver has to be true for sliding and throwing.
 */
#pragma once
// The template code of DragLauncher; included by drag_launcher.h only.
#include <cmath>

#include "engine/anim/mesh_renderer.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "game/content/level_template.h"
#include "game/core/my_constants.h"
#include "game/launcher/limited_spin.h"

namespace game::launcher::detail {

inline glm::vec3 pointerViewport(const engine::Camera& camera, const glm::vec3& pointer) {
    return camera.ScreenToViewportPoint({pointer.x, kPointerReadY, kPointerReadZ});
}

// Null is allowed and gives false, as when the release ray hit nothing.
inline bool isLobTarget(const engine::GameObject* object) {
    return object && (object->tag() == game::content::tags::kTincan || object->tag() == game::content::tags::kParachute);
}

}  // namespace game::launcher::detail

// Works on the ball object, while showBody works on the launcher's own object; the two need not be
// the same.
template <class Base>
void DragLauncher<Base>::tuneBody(float mass, float drag) {
    if (!ball) return;
    if (auto* body = ball->template GetComponent<engine::Rigidbody>()) {
        body->setMass(mass);
        body->setDrag(drag);
        body->setAngularDrag(drag);
    }
}

template <class Base>
void DragLauncher<Base>::showBody(bool on) {
    engine::GameObject* self = this->gameObject();
    if (auto* renderer = self->template GetComponent<engine::MeshRenderer>()) renderer->setEnabled(on);
    if (auto* collider = self->template GetComponent<engine::Collider>()) collider->setEnabled(on);
}

// Storing both start points here makes the first drag step measure from this press, not from an
// earlier gesture.
template <class Base>
void DragLauncher<Base>::OnMouseDown() {
    const glm::vec3 pointer = engine::Input::mousePosition();
    if (engine::Camera* camera = engine::Camera::main()) first = game::launcher::detail::pointerViewport(*camera, pointer);
    _mouseReference = pointer;
    tuneBody(feel().pressMass, game::launcher::kHeldDrag);
}

template <class Base>
void DragLauncher<Base>::OnMouseDrag() {
    using namespace game::launcher;
    tuneBody(kDragMass, kHeldDrag);
    // Tested before adding, so timer can pass 1 s by at most one frame.
    if (timer < kMaxHoldSeconds) timer += this->engine().clock().deltaTime();
    engine::Camera* camera = engine::Camera::main();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(this->engine());
    if (!camera || !physics) return;
    const glm::vec3 pointer = engine::Input::mousePosition();
    engine::RaycastHit over;
    if (!physics->Raycast(camera->ScreenPointToRay(pointer), over, INFINITY)) return;
    if (!over.gameObject || over.gameObject->tag() != game::content::tags::kBall || !MyConstants::isGameOver) return;
    // Still on the ball: it slides with the finger and the hold time starts again.
    second = detail::pointerViewport(*camera, pointer);
    timer = 0.0f;
    engine::Transform& self = this->transform();
    // On a 1000 pixel wide screen a 100 pixel move is 0.1 in viewport units, and a speed of 15
    // makes that 1.5 units of travel before the clamp below.
    self.setPosition(self.position() + (second - first) * speed);
    first = second;
    _mouseOffset = pointer - _mouseReference;
    // A 10 pixel move to the right gives -6 degrees about z at a sensitivity of 0.6.
    _rotation.z = -(_mouseOffset.x + _mouseOffset.z) * _sensitivity;
    self.Rotate(_rotation);
    _mouseReference = pointer;
    glm::vec3 local = self.localPosition();
    // The limits apply to local x, so they move with the parent.
    local.x = std::clamp(local.x, clampXMin, clamXMax);
    self.setLocalPosition(local);
}

template <class Base>
void DragLauncher<Base>::OnMouseUp() {
    using namespace game::launcher;
    tuneBody(feel().releaseMass, kReleasedDrag);
    MyConstants::currentShootedSelectedBall = this->gameObject();
    const glm::vec3 pointer = engine::Input::mousePosition();
    // On a 1000 pixel high screen a release below 200 throws nothing, and thrownOnRelease is not
    // reached.
    if (pointer.y < kNoThrowBelow * static_cast<float>(this->engine().screenHeight())) {
        timer = 0.0f;
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(this->engine());
    if (!camera || !physics) return;
    const engine::Ray ray = camera->ScreenPointToRay(pointer);
    float enter = 0.0f;
    if (plane.Raycast(ray, enter)) {
        point = ray.GetPoint(enter);
        // The marker moves even when shoot is false and no throw follows.
        if (target) target->transform().setPosition({point.x, point.y, 5.0f});
    }
    hit = engine::RaycastHit{};
    physics->Raycast(ray, hit, INFINITY);
    if (!shoot || !MyConstants::isGameOver) return;
    if (timer < kLobHoldSeconds) {
        // Each kind cancels the other's pending call, so a quick throw and a lob are not both
        // queued.
        this->CancelInvoke("Launch");
        this->Invoke("Launching", kThrowDelay, [this] { Launching(); });
    } else {
        // Chosen at release, since Launch runs later: the can or parachute under the pointer, else
        // the marker.
        TargetLocked = detail::isLobTarget(hit.gameObject) ? engine::Ref<engine::GameObject>(hit.gameObject) : target;
        if (TargetLocked) heightNew = lobHeight(timer, TargetLocked->transform().position().y);
        this->CancelInvoke("Launching");
        this->Invoke("Launch", kThrowDelay, [this] { Launch(); });
    }
    thrownOnRelease();
    // Cleared last, because lobHeight above needs the hold time.
    timer = 0.0f;
}

template <class Base>
engine::GameObject* DragLauncher<Base>::spawnBall() {
    if (!ballPrefab) return nullptr;
    engine::GameObject* copy =
        engine::Instantiate(*ballPrefab, this->transform().position(), this->transform().rotation());
    copy->SetActive(true);
    shootBall1 = copy;
    return copy;
}

template <class Base>
void DragLauncher<Base>::quickThrowAt(const glm::vec3& aim) {
    engine::GameObject* thrown = shootBall1.get();
    if (!thrown) return;
    auto* body = thrown->template GetComponent<engine::Rigidbody>();
    if (!body) return;
    const glm::vec3 from = ball ? ball->transform().position() : this->transform().position();
    body->AddForce(game::launcher::quickThrowImpulse(from, aim, force), engine::ForceMode::Impulse);
    game::launcher::addLimitedTorque(*body, this->transform().right() * game::launcher::kQuickSpin, false);
}

template <class Base>
void DragLauncher<Base>::Launching() {
    // Without a prefab nothing is thrown and afterThrow is not called.
    if (!spawnBall()) return;
    quickThrowAt(target ? target->transform().position() : point);
    timer = 0.0f;
    afterThrow();
}

template <class Base>
std::optional<game::launcher::LaunchData> DragLauncher<Base>::CalculateLaunchData() const {
    // The arc starts at the spawned copy, so spawnBall has to come first; an empty result makes
    // Launch throw straight.
    if (!shootBall1 || !TargetLocked) return std::nullopt;
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(this->engine());
    const float g = physics ? physics->gravity().y : engine::PhysicsWorld::kDefaultGravityY;
    return game::launcher::CalculateLaunchData(shootBall1->transform().position(),
                                               TargetLocked->transform().position(), heightNew, g);
}

template <class Base>
void DragLauncher<Base>::Launch() {
    timer = 0.0f;
    engine::GameObject* thrown = spawnBall();
    if (!thrown) return;
    auto data = CalculateLaunchData();
    if (data) {
        displacementXZ = TargetLocked->transform().position() - thrown->transform().position();
        // Flattened so that only the horizontal distance is kept.
        displacementXZ.y = 0.0f;
        LaunchData = *data;
        if (auto* body = thrown->template GetComponent<engine::Rigidbody>()) {
            body->setVelocity(data->initialVelocity);
            game::launcher::addLimitedTorque(*body, this->transform().right() * game::launcher::kLobSpin, false);
        }
    } else {
        // No arc reaches that point from here: throw straight at it instead.
        quickThrowAt(TargetLocked ? TargetLocked->transform().position() : point);
    }
    afterThrow();
}
