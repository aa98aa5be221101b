#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace engine {

// A box of `size` (edge lengths in the object's axes) around `center`.
class BoxCollider : public Collider {
    TT_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));

    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& size);

    ColliderGeometry geometry() const override;
    static void reflect(Reflector<BoxCollider>& r);

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
