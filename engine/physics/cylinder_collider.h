#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace engine {

// An upright cylinder (axis y) of `radius` and `height` around `center`: the shape of a can.
class CylinderCollider : public Collider {
    TT_COMPONENT(CylinderCollider)
public:
    CylinderCollider() = default;
    CylinderCollider(float radius, float height, const glm::vec3& center = glm::vec3(0.0f));

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);

    ColliderGeometry geometry() const override;
    static void reflect(Reflector<CylinderCollider>& r);

private:
    float radius_ = 0.5f;
    float height_ = 1.0f;
};

}  // namespace engine
