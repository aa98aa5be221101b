/*
 * Describes a ball to the shared collider code as a shape tag, a centre and a radius.
 */
#include "engine/physics/sphere_collider.h"
#include "engine/object/reflector.h"

namespace engine {

// Goes through the setters, so a refused radius leaves the default of 0.5.
SphereCollider::SphereCollider(float radius, const glm::vec3& center) {
    setRadius(radius);
    setCenter(center);
}

void SphereCollider::setRadius(float radius) {
    if (!acceptLength(radius, "sphere radius")) return;
    radius_ = radius;
    // Announced after the store, so geometry() called from here on gives the new radius.
    shapeChanged();
}

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry g;
    g.shape = ColliderShape::Sphere;
    g.center = center();
    g.radius = radius_;
    return g;
}

void SphereCollider::reflect(Reflector<SphereCollider>& r) {
    reflectCollider(r);
    r.property("radius", std::function<float(const SphereCollider&)>([](const SphereCollider& c) { return c.radius(); }),
               std::function<void(SphereCollider&, float)>([](SphereCollider& c, float v) { c.setRadius(v); }));
}

}  // namespace engine
