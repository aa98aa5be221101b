/*
 * Converts points between world, viewport and screen space, builds the drawing matrices and enrols
 * the camera with the CameraModule. Screen conversions go through viewport space, so the screen
 * size enters there as a plain scale and the perspective maths is written for viewport points.
 * Awake registers the camera, and OnDestroy or the destructor takes it off the list again.
 */
#include "engine/camera/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera_module.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

namespace engine {

// Null also when no engine is current or the engine has no camera module.
Camera* Camera::main() {
    Engine* e = Engine::current();
    CameraModule* m = e ? CameraModule::of(*e) : nullptr;
    return m ? m->main() : nullptr;
}

// module_ is left out, so a copy starts unregistered and enrols itself in its own Awake. A new
// setting must be added here too, or copies fall back to its default.
Camera::Camera(const Camera& other)
    : Component(other),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      backgroundColor(other.backgroundColor) {}

// Covers a camera that goes away without OnDestroy, which would leave a dangling pointer in the
// module; after OnDestroy module_ is null and nothing happens.
Camera::~Camera() {
    if (module_) module_->remove(this);
}

void Camera::Awake() {
    module_ = CameraModule::of(engine());
    if (module_) module_->add(this);
}

void Camera::OnDestroy() {
    if (module_) module_->remove(this);
    module_ = nullptr;
}

// A camera without an object asks the current engine; with no engine either, 1 by 1 keeps aspect()
// at 1 and the divisions defined.
glm::vec2 Camera::screenSize() const {
    const Engine* e = gameObject() ? &engine() : Engine::current();
    if (!e) return {1.0f, 1.0f};
    return {static_cast<float>(e->screenWidth()), static_cast<float>(e->screenHeight())};
}

float Camera::aspect() const {
    const glm::vec2 s = screenSize();
    return s.x / s.y;
}

int Camera::pixelWidth() const { return static_cast<int>(screenSize().x); }
int Camera::pixelHeight() const { return static_cast<int>(screenSize().y); }

// Half the view's height at distance 1: 60 degrees gives tan(30), about 0.577.
float Camera::tanHalfFov() const { return std::tan(glm::radians(fieldOfView) * 0.5f); }

glm::mat4 Camera::viewMatrix() const {
    // The object's scale is left out, so scaling it does not distort the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec2 s = screenSize();
    return {screen.x / s.x, screen.y / s.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec2 s = screenSize();
    return {viewport.x * s.x, viewport.y * s.y, viewport.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float t = tanHalfFov();
    // Maps 0..1 to -1..1, then widens with depth. With a 90 degree field of view (t = 1), aspect 2
    // and viewport (1, 0.5, 10), local is (20, 0, 10).
    const glm::vec3 local{(viewport.x * 2.0f - 1.0f) * t * aspect() * viewport.z, (viewport.y * 2.0f - 1.0f) * t * viewport.z,
                          viewport.z};
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float t = tanHalfFov();
    // A point in the camera's own plane would divide by zero; it is answered as the centre with z
    // 0, so callers that require z > 0 reject it.
    if (std::fabs(local.z) < 1e-12f) return {0.5f, 0.5f, 0.0f};
    // Behind the camera local.z is negative and x and y come out mirrored, so check z before using
    // them.
    return {0.5f + 0.5f * local.x / (local.z * t * aspect()), 0.5f + 0.5f * local.y / (local.z * t), local.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    // The caller's z is ignored. The ray starts on the near plane, and nearClipPlane must not be
    // 0, or the start would coincide with the camera and leave no direction to normalize.
    const glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    return {onNear, glm::normalize(onNear - transform().position())};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::reflect(Reflector<Camera>& r) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
