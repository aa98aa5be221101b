#pragma once
// An infinite mathematical plane, dot(normal, p) + distance = 0, for aiming without colliders.
#include <glm/vec3.hpp>

#include "engine/physics/ray.h"

namespace engine {

class Plane {
public:
    Plane() = default;
    // The plane through inPoint facing inNormal.
    Plane(const glm::vec3& inNormal, const glm::vec3& inPoint);
    // The plane facing inNormal at signed distance d from the origin along -inNormal:
    // normal (0, 0, 1) with d = -5 is the plane z = 5.
    Plane(const glm::vec3& inNormal, float d);

    glm::vec3 normal() const { return normal_; }
    float distance() const { return distance_; }

    // Where the ray meets the plane. False when it runs parallel (enter = 0) or the plane is
    // behind its origin (enter is then negative, the distance backwards).
    bool Raycast(const Ray& ray, float& enter) const;

    float GetDistanceToPoint(const glm::vec3& point) const;
    bool GetSide(const glm::vec3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    glm::vec3 ClosestPointOnPlane(const glm::vec3& point) const;

private:
    glm::vec3 normal_{0.0f, 1.0f, 0.0f};
    float distance_ = 0.0f;
};

}  // namespace engine
