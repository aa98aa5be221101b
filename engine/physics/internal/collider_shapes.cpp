/*
 * Turns collider geometry into Bullet shapes and works out the inertia of bodies made of them.
 * buildShape picks one builder by shape type; the builder works the scale into the dimensions and
 * fills the slot's shape, volume and inner radius. inertiaOf reads those shapes, volumes and
 * offsets, so a body's solids must be built before it is called.
 */
#include "engine/physics/internal/collider_shapes.h"

#include <algorithm>
#include <memory>

namespace engine::physics_detail {
namespace {

// Bullet rounds convex shapes by their margin: small enough that a can's rim still carries the
// can above it, large enough that resting contacts rarely need the costly penetration solver.
constexpr float kMarginPerHalfExtent = 0.08f;
// Reached at a half extent of 0.5, as 0.08 * 0.5 = 0.04.
constexpr float kMaxShapeMargin = 0.04f;
constexpr float kMinLength = 1e-4f;
constexpr float kPi = 3.14159265358979f;

// A size or scale of 0 still gives a shape with some thickness and volume.
float atLeast(float v) { return std::max(v, kMinLength); }

void buildBox(ColliderSlot& s, const ColliderGeometry& g, const glm::vec3& a) {
    const glm::vec3 half{atLeast(g.size.x * a.x * 0.5f), atLeast(g.size.y * a.y * 0.5f), atLeast(g.size.z * a.z * 0.5f)};
    const float smallest = std::min({half.x, half.y, half.z});
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet takes the margin out of the inner box, so the outer size stays as given.
    box->setMargin(marginFor(smallest));
    s.shape = std::move(box);
    s.volume = 8.0f * half.x * half.y * half.z;
    s.innerRadius = smallest;
}

void buildSphere(ColliderSlot& s, const ColliderGeometry& g, const glm::vec3& a) {
    // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, 2, 1) becomes
    // 1.
    const float r = atLeast(g.radius * std::max({a.x, a.y, a.z}));
    s.shape = std::make_unique<btSphereShape>(r);
    s.volume = 4.0f / 3.0f * kPi * r * r * r;
    s.innerRadius = r;
}

void buildCapsule(ColliderSlot& s, const ColliderGeometry& g, const glm::vec3& a) {
    const int axis = std::clamp(g.direction, 0, 2);
    const float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    const float r = atLeast(g.radius * across);
    // The height includes both caps, while Bullet wants the part between them: height 2 with
    // radius 0.5 leaves 1, and height 0.6 leaves 0, a ball.
    const float straight = std::max(0.0f, g.height * a[axis] - 2.0f * r);
    if (axis == 0) {
        s.shape = std::make_unique<btCapsuleShapeX>(r, straight);
    } else if (axis == 1) {
        s.shape = std::make_unique<btCapsuleShape>(r, straight);
    } else {
        s.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
    }
    s.volume = kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
    s.innerRadius = r;
}

void buildCylinder(ColliderSlot& s, const ColliderGeometry& g, const glm::vec3& a) {
    const float r = atLeast(g.radius * std::max(a.x, a.z));
    const float halfHeight = atLeast(g.height * a.y * 0.5f);
    auto cylinder = std::make_unique<btCylinderShape>(btVector3(r, halfHeight, r));
    cylinder->setMargin(marginFor(std::min(r, halfHeight)));
    s.shape = std::move(cylinder);
    s.volume = kPi * r * r * 2.0f * halfHeight;
    s.innerRadius = std::min(r, halfHeight);
}

}  // namespace

float marginFor(float smallestHalfExtent) {
    // A half extent of 0.1 gives 0.008; below 0.0125 the lower limit holds.
    return std::clamp(kMarginPerHalfExtent * smallestHalfExtent, 0.001f, kMaxShapeMargin);
}

void buildShape(ColliderSlot& s, const ColliderGeometry& g, const glm::vec3& scale) {
    // A mirrored scale gives the same sizes, while the centre below keeps the sign and changes
    // sides.
    const glm::vec3 a = glm::abs(scale);
    switch (g.shape) {
        case ColliderShape::Box: buildBox(s, g, a); break;
        case ColliderShape::Sphere: buildSphere(s, g, a); break;
        case ColliderShape::Capsule: buildCapsule(s, g, a); break;
        case ColliderShape::Cylinder: buildCylinder(s, g, a); break;
    }
    // The shape points back at its slot, so the slot must keep its address while the shape is in
    // use.
    s.shape->setUserPointer(&s);
    s.builtScale = scale;
    // The centre is given in the object's axes and grows with its scale.
    s.offset = btTransform(btQuaternion::getIdentity(), toBt(g.center * scale));
}

btVector3 inertiaOf(const BodySlot& b, float mass) {
    if (b.solids.empty()) {
        const float i = 0.4f * mass * 0.25f;  // a ball of half a metre
        return {i, i, i};
    }
    float totalVolume = 0.0f;
    for (const ColliderSlot* s : b.solids) totalVolume += s->volume;
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const ColliderSlot* s : b.solids) {
        // Mass 8 over volumes 1 and 3 is shared as 2 and 6.
        const float m = totalVolume > 0 ? mass * s->volume / totalVolume : mass / b.solids.size();
        btVector3 local;
        s->shape->calculateLocalInertia(m, local);
        const btMatrix3x3 r = s->offset.getBasis();
        btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        btMatrix3x3 rotated = r * diag * r.transpose();
        const btVector3 d = s->offset.getOrigin();
        const float d2 = d.length2();
        // Mass 2 at (0, 3, 0) adds 18 about x and z and nothing about y.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) rotated[i][j] += m * ((i == j ? d2 : 0.0f) - d[i] * d[j]);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) sum[i][j] += rotated[i][j];
    }
    // Bullet takes an inertia of 0 as no turning about that axis, hence the floor.
    return {std::max(sum[0][0], 1e-9f), std::max(sum[1][1], 1e-9f), std::max(sum[2][2], 1e-9f)};
}

}  // namespace engine::physics_detail
