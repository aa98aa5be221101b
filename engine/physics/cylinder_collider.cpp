/*
 * Validates and stores a cylinder's radius and height, and packs them with the centre into the
 * geometry the physics builds from. An accepted change is reported through shapeChanged; a refused
 * one leaves the old value.
 */
#include "engine/physics/cylinder_collider.h"
#include "engine/object/reflector.h"

namespace engine {

CylinderCollider::CylinderCollider(float radius, float height, const glm::vec3& center) {
    // Going through the setters means a refused argument keeps the member's default: a radius of
    // -1 leaves 0.5.
    setRadius(radius);
    setHeight(height);
    setCenter(center);
}

void CylinderCollider::setRadius(float radius) {
    if (!acceptLength(radius, "cylinder radius")) return;
    radius_ = radius;
    shapeChanged();
}

void CylinderCollider::setHeight(float height) {
    if (!acceptLength(height, "cylinder height")) return;
    height_ = height;
    shapeChanged();
}

ColliderGeometry CylinderCollider::geometry() const {
    ColliderGeometry g;
    g.shape = ColliderShape::Cylinder;
    g.center = center();
    g.radius = radius_;
    g.height = height_;
    return g;
}

void CylinderCollider::reflect(Reflector<CylinderCollider>& r) {
    // Properties set through reflection pass the same checks as direct calls.
    reflectCollider(r);
    r.property("radius", std::function<float(const CylinderCollider&)>([](const CylinderCollider& c) { return c.radius(); }),
               std::function<void(CylinderCollider&, float)>([](CylinderCollider& c, float v) { c.setRadius(v); }));
    r.property("height", std::function<float(const CylinderCollider&)>([](const CylinderCollider& c) { return c.height(); }),
               std::function<void(CylinderCollider&, float)>([](CylinderCollider& c, float v) { c.setHeight(v); }));
}

}  // namespace engine
