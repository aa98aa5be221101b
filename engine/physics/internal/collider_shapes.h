#pragma once
// Bullet shapes for collider geometry, and the inertia of a body made of them.
#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/internal/physics_records.h"

namespace engine::physics_detail {

// The rounding Bullet gives a convex shape whose smallest half extent is this.
float marginFor(float smallestHalfExtent);

// Fills the slot's shape, volume, inner radius, built scale and offset (the centre, scaled).
void buildShape(ColliderSlot& s, const ColliderGeometry& g, const glm::vec3& scale);

// Inertia about the body's origin: each collider weighs by its volume, moved out by the
// parallel axis rule; only the diagonal is kept (the body's axes are its principal axes).
btVector3 inertiaOf(const BodySlot& b, float mass);

}  // namespace engine::physics_detail
