#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Position, rotation and scale relative to the parent. Left-handed: x right, y up, z forward.
// Euler angles are degrees, applied z, then x, then y.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        ++changes_;
    }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        ++changes_;
    }
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        ++changes_;
    }

    // Goes up on every write to this transform's local values, so a service that mirrors
    // transforms (the physics) can tell cheaply which ones moved.
    std::uint32_t changeCount() const { return changes_; }

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    static glm::quat eulerToQuat(const glm::vec3& degrees);
    static glm::vec3 quatToEuler(const glm::quat& q);

private:
    bool isOffsetOnlyRoot() const;

    GameObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint32_t changes_ = 0;
};

}  // namespace engine
