#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace engine {

// A capsule along one of the object's axes; `height` is end to end, caps included.
class CapsuleCollider : public Collider {
    TT_COMPONENT(CapsuleCollider)
public:
    enum Direction { XAxis = 0, YAxis = 1, ZAxis = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = YAxis, const glm::vec3& center = glm::vec3(0.0f));

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int direction);

    ColliderGeometry geometry() const override;
    static void reflect(Reflector<CapsuleCollider>& r);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = YAxis;
};

}  // namespace engine
