#pragma once
// What the physics tells a component about a contact, and what a ray cast found.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points away from the other collider, towards the one receiving the event.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter / OnCollisionExit; always about the other side of the contact.
// Valid only during the call.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, if any
    // The other body's velocity relative to this one just before they met.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    const std::string& tag() const;
    bool CompareTag(const std::string& t) const { return tag() == t; }
    Transform* transform() const;
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Transform* transform() const;
};

}  // namespace engine
