#pragma once
// Contacts of a box with a Y-axis cylinder: a can standing, leaning on its rim or lying over a
// face is found from the geometry; edges, corners, deep overlaps and every other pose go to
// Bullet's own convex-convex algorithm.
#include <btBulletCollisionCommon.h>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btPoolAllocator.h>

namespace engine::physics_detail {

enum class BoxCylinderPose { General, Upright, Leaning, Lying };

struct BoxCylinderContacts {
    BoxCylinderPose pose = BoxCylinderPose::General;
    int count = 0;
    btVector3 faceNormal{0, 0, 0};  // world, from the box towards the cylinder
    btVector3 onBox[4];             // world, on the box's rounded surface
    btVector3 onCylinder[4];        // world, on the cylinder's rounded surface
    btScalar distance[4] = {};      // negative: they overlap by that much
};

// Where the first of the four rim points of an upright can sits: a direction in the can's own X
// and Z. It is kept from step to step and turns slowly, so the points stay the same ones.
struct BoxCylinderRim {
    btScalar c = 1, s = 0;
};

// The contacts closer than `keepWithin` when the pose is one of the simple ones; General when not.
BoxCylinderContacts boxCylinderContacts(const btBoxShape& box, const btTransform& boxPose,
                                        const btCylinderShape& cylinder, const btTransform& cylinderPose,
                                        btScalar keepWithin, BoxCylinderRim& rim);

class BoxCylinderAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BoxCylinderAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                         const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc& fallbackFunc);
    ~BoxCylinderAlgorithm() override;
    BoxCylinderAlgorithm(const BoxCylinderAlgorithm&) = delete;
    BoxCylinderAlgorithm& operator=(const BoxCylinderAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                   btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

private:
    bool addAnalyticContacts(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                             btManifoldResult* result);
    btCollisionAlgorithm& fallback(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);

    btCollisionAlgorithmCreateFunc& fallbackFunc_;
    btCollisionAlgorithm* fallback_ = nullptr;  // in the dispatcher's pool, made when first needed
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    BoxCylinderRim rim_;
};

// Makes BoxCylinderAlgorithm for (box, cylinder) in either order; `fallback` is the create
// function the configuration has for the pair, kept for the poses the algorithm does not know.
class BoxCylinderCreateFunc : public btCollisionAlgorithmCreateFunc {
public:
    explicit BoxCylinderCreateFunc(btCollisionConfiguration& config);
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
    // Registers this for both orders on the dispatcher; false (and nothing changed) when the
    // configuration's algorithm pool has no room for the algorithm.
    bool registerOn(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);

private:
    btCollisionAlgorithmCreateFunc* boxFirst_;
    btCollisionAlgorithmCreateFunc* cylinderFirst_;
};

}  // namespace engine::physics_detail
