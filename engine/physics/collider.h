#pragma once
// The base of every collider: a shape on an object that the physics sees. A collider on an
// object with a Rigidbody (or below one) moves with that body; without one it is static.
// A trigger reports entries and exits instead of pushing back.
#include <glm/vec3.hpp>

#include "engine/object/component.h"

namespace engine {

class PhysicsBookkeeping;
class Rigidbody;
struct ColliderSlot;

enum class ColliderShape { Box, Sphere, Capsule, Cylinder };

// The unscaled shape a collider asks for, in its object's own axes.
struct ColliderGeometry {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box
    float radius = 0.5f;   // sphere, capsule, cylinder
    float height = 1.0f;   // capsule (caps included), cylinder
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
};

class Collider : public Component {
public:
    static constexpr const char* kTypeName = "Collider";
    Collider() = default;
    // A copy is a fresh collider with the same settings; it joins the physics when it wakes.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& center);
    // Combined with the other side's as the geometric mean.
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderGeometry geometry() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ColliderSlot* physicsSlot() const { return slot_; }

protected:
    // The shape changed: the physics rebuilds it before its next step or query.
    void shapeChanged();
    template <class T>
    static void reflectCollider(Reflector<T>& r);
    // Refuses NaN, infinite and negative sizes with a warning naming the object.
    bool acceptLength(float value, const char* what) const;

private:
    PhysicsBookkeeping* world_ = nullptr;
    ColliderSlot* slot_ = nullptr;
    glm::vec3 center_{0.0f};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    bool isTrigger_ = false;
};

template <class T>
void Collider::reflectCollider(Reflector<T>& r) {
    r.property("isTrigger", std::function<bool(const T&)>([](const T& c) { return c.isTrigger(); }),
               std::function<void(T&, bool)>([](T& c, bool v) { c.setIsTrigger(v); }));
    r.property("center", std::function<glm::vec3(const T&)>([](const T& c) { return c.center(); }),
               std::function<void(T&, glm::vec3)>([](T& c, glm::vec3 v) { c.setCenter(v); }));
    r.property("friction", std::function<float(const T&)>([](const T& c) { return c.friction(); }),
               std::function<void(T&, float)>([](T& c, float v) { c.setFriction(v); }));
    r.property("bounciness", std::function<float(const T&)>([](const T& c) { return c.bounciness(); }),
               std::function<void(T&, float)>([](T& c, float v) { c.setBounciness(v); }));
}

}  // namespace engine
