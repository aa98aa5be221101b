#pragma once
// The physics verbs as game code calls them, on the running engine's physics world.
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/collision.h"
#include "engine/physics/ray.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& g);
    // Seconds of one physics step (the clock's fixed step).
    static float fixedDeltaTime();

    // The nearest collider (solid or trigger) along the ray, within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity);
    // Every collider touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius);
};

}  // namespace engine
