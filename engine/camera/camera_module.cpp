/*
 * Holds a list of camera pointers it does not own and picks the main camera from it by a fresh
 * scan on each request. Cameras add and remove themselves, so a pointer must be removed before its
 * camera is freed. The constructor also gives the automation driver a hook that projects world
 * points through whichever camera is main at that moment.
 */
#include "engine/camera/camera_module.h"

#include <algorithm>

#include "engine/automation/driver.h"
#include "engine/camera/camera.h"
#include "engine/object/game_object.h"
#include "engine/runtime/engine.h"

namespace engine {

CameraModule::CameraModule(Engine& engine) {
    if (auto* driver = engine.module<AutomationDriver>()) {
        driver->worldToScreen = [this](const glm::vec3& world) -> std::optional<glm::vec2> {
            const Camera* camera = main();
            if (!camera) return std::nullopt;
            const glm::vec3 s = camera->WorldToScreenPoint(world);
            if (s.z <= 0.0f) return std::nullopt;  // behind the camera
            return glm::vec2(s.x, s.y);
        };
    }
}

// The driver is made before us and goes before us, so its hook never outlives this module.
CameraModule::~CameraModule() = default;

CameraModule* CameraModule::of(Engine& engine) { return engine.module<CameraModule>(); }

Camera* CameraModule::main() const {
    Camera* first = nullptr;
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled() || c->pendingDestroy()) continue;
        // A tagged camera ends the search at once, even when an untagged one came earlier; first
        // is just the fallback.
        if (c->CompareTag(Camera::kMainCameraTag)) return c;
        if (!first) first = c;
    }
    return first;
}

void CameraModule::add(Camera* camera) {
    // Adding a camera twice keeps its first place in the order.
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void CameraModule::remove(Camera* camera) { std::erase(cameras_, camera); }

}  // namespace engine
