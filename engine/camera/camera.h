#pragma once
// A perspective camera on an object: it looks along its object's +z with +y up (left-handed,
// like Transform). Screen points are engine screen pixels with (0, 0) at the bottom left and
// y up; viewport points run 0..1 the same way; the z of a screen or viewport point is the
// distance in front of the camera along its forward axis.
//
// For drawing: viewMatrix() and projectionMatrix() are the left-handed pair a GL renderer uses
// as is (projection = glm::perspectiveLH_NO, clip z -1..1); clip = projection * view * world.
// The renderer's RenderCamera builds the same two matrices from position, rotation,
// fieldOfView, nearClipPlane and farClipPlane, so copying those five values is enough.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/object/component.h"
#include "engine/physics/ray.h"

namespace engine {

class CameraModule;

class Camera : public Component {
    TT_COMPONENT(Camera)
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first active camera tagged "MainCamera", else the first active camera; null if none.
    static Camera* main();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    // From the near plane through the screen point, unit direction.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(glm::vec3(screen, 0.0f)); }
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;
    void Awake() override;
    void OnDestroy() override;

    static void reflect(Reflector<Camera>& r);

private:
    glm::vec2 screenSize() const;
    float tanHalfFov() const;

    CameraModule* module_ = nullptr;
};

}  // namespace engine
