/*
 * Keeps a capsule's radius, height and axis and describes them as collider geometry. Every write,
 * whether from the constructor, code or reflection, goes through a setter that either refuses the
 * value and keeps the old one, or stores it and then reports the changed shape.
 */
#include "engine/physics/capsule_collider.h"

#include <string>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

namespace engine {

// Refused arguments do not stop construction: with direction 3, radius, height and center are
// still applied and the axis keeps its initial value.
CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const glm::vec3& center) {
    setRadius(radius);
    setHeight(height);
    setDirection(direction);
    setCenter(center);
}

void CapsuleCollider::setRadius(float radius) {
    if (!acceptLength(radius, "capsule radius")) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!acceptLength(height, "capsule height")) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    if (direction < XAxis || direction > ZAxis) {
        // The path is added only when the collider has an object; without one the warning names
        // just the type.
        Log::warning("CapsuleCollider" + (gameObject() ? " on '" + gameObject()->path() + "'" : std::string()) +
                     ": direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(direction));
        return;
    }
    direction_ = direction;
    shapeChanged();
}

// Radius and height are passed on as they were set, with no adjustment of one to the other.
ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry g;
    g.shape = ColliderShape::Capsule;
    g.center = center();
    g.radius = radius_;
    g.height = height_;
    g.direction = direction_;
    return g;
}

void CapsuleCollider::reflect(Reflector<CapsuleCollider>& r) {
    reflectCollider(r);
    r.property("radius", std::function<float(const CapsuleCollider&)>([](const CapsuleCollider& c) { return c.radius(); }),
               std::function<void(CapsuleCollider&, float)>([](CapsuleCollider& c, float v) { c.setRadius(v); }));
    r.property("height", std::function<float(const CapsuleCollider&)>([](const CapsuleCollider& c) { return c.height(); }),
               std::function<void(CapsuleCollider&, float)>([](CapsuleCollider& c, float v) { c.setHeight(v); }));
    r.property("direction", std::function<int(const CapsuleCollider&)>([](const CapsuleCollider& c) { return c.direction(); }),
               std::function<void(CapsuleCollider&, int)>([](CapsuleCollider& c, int v) { c.setDirection(v); }));
}

}  // namespace engine
