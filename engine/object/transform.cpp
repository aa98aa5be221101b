/*
 * Keeps position, rotation and scale relative to the parent and works out world values on demand
 * by recursing up the owner's parents; no world value is stored here. World setters go the other
 * way: they convert the value into the parent's space and store the local result. The setters here
 * also raise changes_, so code that writes the local fields directly must do the same.
 */
#include "engine/object/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/game_object.h"

namespace engine {

// A transform without an owner counts as a root, which ends the recursion of the world getters.
Transform* Transform::parent() const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform() : nullptr;
}

glm::quat Transform::eulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Read from the right: the turn about z applies first, then x, then y. quatToEuler relies on
    // this order, so the two must change together.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::quatToEuler(const glm::quat& qIn) {
    // Inverse of y * x * z: read the rotated axes back.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // The third column is the rotated z axis, (sin y cos x, -sin x, cos y cos x); its middle entry
    // gives x, and the other two give y.
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about a quarter of a degree of straight up or down, y and z turn about the same
        // axis and cannot be told apart. z is set to 0 and y takes the whole turn.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Brings angles into 0 to 360, so -90 becomes 270. The last step turns rounding noise such as
    // -0.0001, which would read as 359.9999, into 0.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        if (deg >= 359.9995f) deg = 0.0f;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = eulerToQuat(d);
    ++changes_;
}

glm::mat4 Transform::localToWorld() const {
    // Scale applies first, then rotation, then translation. The parent's matrix goes on the left,
    // so it acts on the finished local result.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    if (Transform* p = parent()) return p->localToWorld() * m;
    return m;
}

glm::vec3 Transform::position() const {
    if (Transform* p = parent()) return p->TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
    if (Transform* p = parent()) {
        localPosition_ = p->InverseTransformPoint(world);
    } else {
        localPosition_ = world;
    }
    ++changes_;
}

glm::quat Transform::rotation() const {
    if (Transform* p = parent()) return glm::normalize(p->rotation() * localRotation_);
    return localRotation_;
}

void Transform::setRotation(const glm::quat& world) {
    if (Transform* p = parent()) {
        // Solves parent * local = world for local. Normalising keeps rounding errors from building
        // up over repeated calls.
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
    } else {
        localRotation_ = glm::normalize(world);
    }
    ++changes_;
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(eulerToQuat(d)); }

// Multiplies axis by axis and ignores rotation between the levels: a parent of (2, 1, 1) and a
// child of (3, 1, 1) give (6, 1, 1) even when the child is turned.
glm::vec3 Transform::lossyScale() const {
    if (Transform* p = parent()) return p->lossyScale() * localScale_;
    return localScale_;
}

// A root that only offsets what is under it (a level's root): its matrix, and the matrix's
// inverse, add or take away the offset and nothing else, to the last bit. Every body under it
// goes through here each physics step.
bool Transform::isOffsetOnlyRoot() const {
    return localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == glm::vec3(1.0f) && !parent();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    if (isOffsetOnlyRoot()) return localPosition_ + local;
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    if (isOffsetOnlyRoot()) return world - localPosition_;
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat q = eulerToQuat(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; the local branch multiplies on the
        // right and so turns about the object's own axes.
        setRotation(q * rotation());
    } else {
        localRotation_ = glm::normalize(localRotation_ * q);
        ++changes_;
    }
}

// Swings the position around the point and turns the object by the same amount. With the point at
// the origin, 90 degrees about y takes (1, 0, 0) to (0, 0, -1). The axis may have any length
// except zero.
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - position();
    // A target at the object's own position gives no direction, so the rotation is left unchanged.
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(worldUp, f);
    // Looking straight along worldUp leaves the cross product without a length to normalise, so
    // the x axis stands in.
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are the images of x, y and z, so the local z axis ends up facing the target. The
    // cross product order keeps them right-handed, as quat_cast needs a pure rotation.
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace engine
