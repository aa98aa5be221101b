#pragma once
// The plain description of one 3D frame. Whoever owns the scene fills it each frame (reusing
// the vectors keeps it allocation-free); the renderer only reads it.
//
// World axes are left-handed like Transform: x right, y up, z forward.
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/physics/ray.h"  // the one world-space ray, shared with the physics
#include "engine/render/texture_desc.h"

namespace engine {

// Unit shapes, centred on their origin; the model matrix scales them:
//   Box      1 x 1 x 1
//   Sphere   diameter 1
//   Cylinder diameter 1, height 1, axis y
//   Capsule  diameter 1, height 2 (caps included), axis y
//   Plane    1 x 1 in x/z, facing +y, seen from both sides
enum class ShapeKind { Box, Cylinder, Sphere, Capsule, Plane };
inline constexpr int kShapeKindCount = 5;

struct DrawItem {
    ShapeKind shape = ShapeKind::Box;
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};   // multiplies the texture; alpha < 1 draws it see-through
    TextureDesc texture;      // kind None: plain colour
    glm::vec2 uvScale{1.0f};  // how often the texture repeats across the shape
    float gloss = 0.25f;      // 0 matte .. 1 polished
    bool castsShadow = false;      // into the light's shadow map
    bool castsBlobShadow = false;  // the fallback where no shadow map can be made
};

enum class ParticleStyle {
    Soft,    // round with a soft edge (dust, smoke, sparkles)
    Disc,    // round with a crisp edge
    Square,  // confetti
};

// A camera-facing quad.
struct QuadParticle {
    glm::vec3 position{0.0f};
    float size = 0.1f;  // world units, edge length
    glm::vec4 colour{1.0f};
    float rotation = 0.0f;  // radians, around the view axis
    ParticleStyle style = ParticleStyle::Soft;
};

// A perspective camera looking along its local +z with +y up.
struct RenderCamera {
    glm::vec3 position{0.0f, 1.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fovYDegrees = 60.0f;  // vertical field of view
    float nearPlane = 0.1f;
    float farPlane = 200.0f;

    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }

    glm::mat4 viewMatrix() const {
        const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
        return glm::inverse(world);
    }
    glm::mat4 projectionMatrix(float aspect) const {
        return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
    }

    // The ray through a screen point given in pixels with (0, 0) at the bottom left.
    Ray rayThrough(glm::vec2 pixel, glm::vec2 screenSize) const {
        const glm::vec2 ndc = pixel / screenSize * 2.0f - 1.0f;
        const float tanHalf = glm::tan(glm::radians(fovYDegrees) * 0.5f);
        const float aspect = screenSize.x / screenSize.y;
        const glm::vec3 local{ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f};
        return {position, glm::normalize(rotation * local)};
    }

    // A camera at eye turned to look at target.
    static RenderCamera lookingAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f}) {
        RenderCamera camera;
        camera.position = eye;
        camera.rotation = glm::quatLookAtLH(glm::normalize(target - eye), up);
        return camera;
    }
};

struct DirectionalLight {
    glm::vec3 direction = glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));  // the way the light travels
    glm::vec3 colour{1.0f, 0.97f, 0.92f};
    float intensity = 0.85f;
};

struct SkyGradient {
    glm::vec3 top{0.45f, 0.68f, 0.95f};
    glm::vec3 bottom{0.86f, 0.92f, 0.98f};
};

// Linear fog by distance from the camera.
struct Fog {
    bool enabled = false;
    glm::vec3 colour{0.86f, 0.92f, 0.98f};
    float start = 20.0f;
    float end = 80.0f;
};

struct RenderScene {
    RenderCamera camera;
    DirectionalLight light;
    glm::vec3 ambient{0.36f, 0.39f, 0.46f};  // light from the sky; the ground side gets a darker share
    SkyGradient sky;
    Fog fog;
    float shadowStrength = 0.55f;  // how dark a shadow gets, 0..1
    // The shadow map covers a sphere this far ahead of the camera, this big.
    float shadowFocusDistance = 5.5f;
    float shadowRadius = 5.5f;
    std::vector<DrawItem> items;
    std::vector<QuadParticle> particles;

    void clear() {
        items.clear();
        particles.clear();
    }
};

}  // namespace engine
