#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace engine {

// A ball of `radius` around `center`; it grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
    TT_COMPONENT(SphereCollider)
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f));

    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderGeometry geometry() const override;
    static void reflect(Reflector<SphereCollider>& r);

private:
    float radius_ = 0.5f;
};

}  // namespace engine
