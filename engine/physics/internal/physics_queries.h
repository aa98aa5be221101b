#pragma once
// Ray casts and sphere overlaps against the world as game code last left it.
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/collision.h"
#include "engine/physics/internal/body_structure.h"
#include "engine/physics/internal/physics_records.h"
#include "engine/physics/internal/transform_sync.h"
#include "engine/physics/ray.h"

namespace engine {

class PhysicsQueries {
public:
    PhysicsQueries(PhysicsRecords& records, BodyStructure& structure, TransformSync& sync);

    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance);
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance);
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius);

private:
    void prepare();
    // Rays of unlimited length stop just past everything in the world.
    float reach(const btVector3& origin, float maxDistance) const;

    PhysicsRecords& records_;
    BodyStructure& structure_;
    TransformSync& sync_;
    btSphereShape querySphere_{1.0f};
    btCollisionObject queryObject_;
};

}  // namespace engine
