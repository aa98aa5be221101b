#pragma once
// A half-line in world space: where it starts and the way it points.
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length when made by the camera or the physics

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
