/*
 * Holds the edge lengths of a box collider, hands them out as a geometry description and exposes
 * them as a reflected property whose writes pass the same check as direct calls.
 */
#include "engine/physics/box_collider.h"
#include "engine/object/reflector.h"

namespace engine {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) {
    setSize(size);
    setCenter(center);
}

void BoxCollider::setSize(const glm::vec3& size) {
    // All three edges are checked before size_ is written, so one refused length leaves the old
    // box whole.
    if (!acceptLength(size.x, "box size") || !acceptLength(size.y, "box size") || !acceptLength(size.z, "box size"))
        return;
    size_ = size;
    shapeChanged();
}

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry g;
    g.shape = ColliderShape::Box;
    g.center = center();
    g.size = size_;
    return g;
}

void BoxCollider::reflect(Reflector<BoxCollider>& r) {
    reflectCollider(r);
    r.property("size", std::function<glm::vec3(const BoxCollider&)>([](const BoxCollider& c) { return c.size(); }),
               std::function<void(BoxCollider&, glm::vec3)>([](BoxCollider& c, glm::vec3 v) { c.setSize(v); }));
}

}  // namespace engine
