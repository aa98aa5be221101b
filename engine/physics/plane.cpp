/*
 * Keeps a plane as a unit normal and a signed offset, so one dot product gives a signed distance,
 * which the ray test and the projection rely on.
 */
#include "engine/physics/plane.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {

glm::vec3 unitOrUp(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-12f ? v / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace

// normal_ is declared before distance_, so the dot product here already uses the unit normal.
Plane::Plane(const glm::vec3& inNormal, const glm::vec3& inPoint)
    : normal_(unitOrUp(inNormal)), distance_(-glm::dot(normal_, inPoint)) {}

Plane::Plane(const glm::vec3& inNormal, float d) : normal_(unitOrUp(inNormal)), distance_(d) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float towards = glm::dot(ray.direction, normal_);
    const float away = -glm::dot(ray.origin, normal_) - distance_;
    if (std::fabs(towards) < 1e-7f) {
        enter = 0.0f;
        return false;
    }
    // For the plane z = 5 (distance -5) and a ray from the origin along +z, away is 5, towards is
    // 1 and enter is 5.
    enter = away / towards;
    return enter > 0.0f;
}

float Plane::GetDistanceToPoint(const glm::vec3& point) const { return glm::dot(normal_, point) + distance_; }

glm::vec3 Plane::ClosestPointOnPlane(const glm::vec3& point) const {
    return point - normal_ * GetDistanceToPoint(point);
}

}  // namespace engine
