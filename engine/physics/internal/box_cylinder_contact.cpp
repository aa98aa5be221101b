#include "engine/physics/internal/box_cylinder_contact.h"

#include <algorithm>
#include <new>

namespace engine::physics_detail {
namespace {

// A can counts as upright (or lying) within this angle: its end disk (or side) may then touch at
// several points at once; tilted further it touches at its lowest rim point alone.
constexpr btScalar kBoxCylTiltCos = btScalar(0.99619470);  // cos 5 degrees
constexpr btScalar kBoxCylTiltSin = btScalar(0.08715574);  // sin 5 degrees
// Overlaps deeper than this share of the thinner shape are left to Bullet's penetration solver.
constexpr btScalar kBoxCylDeepShare = btScalar(0.5);
// The rim points turn towards the deepest one by at most this share of the manifold's matching
// distance per step (so each stays the same manifold point, with its warm-start impulse), unless
// they would miss the deepest point by more than kBoxCylRimSnap.
constexpr btScalar kBoxCylRimTurnShare = btScalar(0.25);
constexpr btScalar kBoxCylRimSnap = btScalar(2e-4);  // m
// Below this tilt (sine) the deepest rim direction is noise.
constexpr btScalar kBoxCylLevelSin = btScalar(1e-4);

struct BoxCylFace {
    int axis = 0;
    btScalar side = 1;  // +1 or -1 along the axis
};

// The face of the box whose plane the cylinder's centre is furthest out of.
BoxCylFace boxCylFacingFace(const btVector3& centre, const btVector3& core) {
    BoxCylFace f;
    btScalar best = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        const btScalar out = btFabs(centre[i]) - core[i];
        if (out > best) {
            best = out;
            f.axis = i;
            f.side = centre[i] >= 0 ? btScalar(1) : btScalar(-1);
        }
    }
    return f;
}

// The core's surface points the contacts are made from, in the box's axes, with the geometry the
// depths need.
struct BoxCylLocal {
    btVector3 centre, axis, across0, across1;  // across: the cylinder's own X and Z
    btVector3 boxCore;
    btScalar radius = 0, halfHeight = 0;        // the cylinder's core
    btScalar boxMargin = 0, cylinderMargin = 0;
};

btScalar boxCylHeightOver(const BoxCylLocal& g, const BoxCylFace& f, const btVector3& p) {
    return f.side * p[f.axis] - g.boxCore[f.axis];
}

bool boxCylWithinFace(const BoxCylLocal& g, const BoxCylFace& f, const btVector3& p, const btVector3& halfSpan) {
    for (int j = 0; j < 3; ++j)
        if (j != f.axis && btFabs(p[j]) + halfSpan[j] > g.boxCore[j]) return false;
    return true;
}

// How far the cores may overlap and still be pushed apart along the face normal.
btScalar boxCylDeepest(const BoxCylLocal& g, const BoxCylFace& f) {
    const btScalar thinner = std::min(g.halfHeight + g.cylinderMargin, g.boxCore[f.axis] + g.boxMargin);
    return kBoxCylDeepShare * std::min(thinner, g.radius + g.cylinderMargin);
}

void boxCylAddPoint(BoxCylinderContacts& out, const BoxCylLocal& g, const BoxCylFace& f, const btVector3& core,
                    btScalar keepWithin, const btTransform& boxPose) {
    const btScalar distance = boxCylHeightOver(g, f, core) - g.cylinderMargin - g.boxMargin;
    if (distance > keepWithin) return;
    btVector3 onBox = core;
    onBox[f.axis] = f.side * (g.boxCore[f.axis] + g.boxMargin);
    btVector3 onCylinder = core;
    onCylinder[f.axis] -= f.side * g.cylinderMargin;
    out.onBox[out.count] = boxPose * onBox;
    out.onCylinder[out.count] = boxPose * onCylinder;
    out.distance[out.count] = distance;
    ++out.count;
}

// Turns the rim points towards the deepest direction (dx, dz), both in the can's X and Z: the
// nearest of the four points turns onto it, gently or, when it misses by much, at once.
void boxCylTurnRim(BoxCylinderRim& rim, btScalar dx, btScalar dz, btScalar tilt, btScalar radius, btScalar maxTurn) {
    const btScalar c = rim.c, s = rim.s;
    // The four rim directions, a quarter turn apart, and how each one lines up with the deepest.
    const btScalar dots[4] = {c * dx + s * dz, -s * dx + c * dz, -c * dx - s * dz, s * dx - c * dz};
    int nearest = 0;
    for (int k = 1; k < 4; ++k)
        if (dots[k] > dots[nearest]) nearest = k;
    if (radius * tilt * (1 - dots[nearest]) > kBoxCylRimSnap) {
        // Back by the nearest one's quarter turns, so that one lies on the deepest direction.
        const btScalar back[4][2] = {{dx, dz}, {dz, -dx}, {-dx, -dz}, {-dz, dx}};
        rim.c = back[nearest][0];
        rim.s = back[nearest][1];
        return;
    }
    const btScalar nc[4] = {c, -s, -c, s}, ns[4] = {s, c, -s, -c};
    const btScalar across = nc[nearest] * dz - ns[nearest] * dx;  // the sine of the miss
    const btScalar turn = std::clamp(across, -maxTurn, maxTurn);
    const btScalar tc = c - turn * s, ts = s + turn * c;
    const btScalar length = btSqrt(tc * tc + ts * ts);
    rim.c = tc / length;
    rim.s = ts / length;
}

bool boxCylUpright(BoxCylinderContacts& out, const BoxCylLocal& g, const BoxCylFace& f, btScalar alongNormal,
                   btScalar keepWithin, const btTransform& boxPose, BoxCylinderRim& rim) {
    const btVector3 disk = g.centre - (alongNormal > 0 ? g.halfHeight : -g.halfHeight) * g.axis;
    btVector3 span;
    for (int j = 0; j < 3; ++j) span[j] = g.radius * btSqrt(std::max(btScalar(0), 1 - g.axis[j] * g.axis[j]));
    if (!boxCylWithinFace(g, f, disk, span)) return false;
    // The rim's lowest point lies opposite the normal's share across the disk.
    const btScalar n0 = f.side * g.across0[f.axis], n1 = f.side * g.across1[f.axis];
    const btScalar tilt = btSqrt(n0 * n0 + n1 * n1);
    const btScalar lowest = boxCylHeightOver(g, f, disk) - g.radius * tilt - g.cylinderMargin - g.boxMargin;
    if (lowest < -boxCylDeepest(g, f)) return false;
    out.pose = BoxCylinderPose::Upright;
    if (lowest > keepWithin) return true;
    if (tilt > kBoxCylLevelSin && g.radius > 0)
        boxCylTurnRim(rim, -n0 / tilt, -n1 / tilt, tilt, g.radius, kBoxCylRimTurnShare * keepWithin / g.radius);
    const btVector3 first = g.radius * (rim.c * g.across0 + rim.s * g.across1);
    const btVector3 second = g.radius * (-rim.s * g.across0 + rim.c * g.across1);
    for (const btVector3& onRim : {first, second, -first, -second})
        boxCylAddPoint(out, g, f, disk + onRim, keepWithin, boxPose);
    return true;
}

bool boxCylLying(BoxCylinderContacts& out, const BoxCylLocal& g, const BoxCylFace& f, btScalar alongNormal,
                 btScalar keepWithin, const btTransform& boxPose) {
    btVector3 normal(0, 0, 0);
    normal[f.axis] = f.side;
    const btVector3 down = -(normal - alongNormal * g.axis).normalized();
    const btVector3 ends[2] = {g.centre + g.halfHeight * g.axis + g.radius * down,
                               g.centre - g.halfHeight * g.axis + g.radius * down};
    const btVector3 point(0, 0, 0);
    for (const btVector3& e : ends)
        if (!boxCylWithinFace(g, f, e, point)) return false;
    const btScalar lowest = std::min(boxCylHeightOver(g, f, ends[0]), boxCylHeightOver(g, f, ends[1])) -
                            g.cylinderMargin - g.boxMargin;
    if (lowest < -boxCylDeepest(g, f)) return false;
    out.pose = BoxCylinderPose::Lying;
    for (const btVector3& e : ends) boxCylAddPoint(out, g, f, e, keepWithin, boxPose);
    return true;
}

// Between upright and lying the lowest rim point is the only one within reach: the next
// nearest ones lie a rim's sine of the tilt higher.
bool boxCylLeaning(BoxCylinderContacts& out, const BoxCylLocal& g, const BoxCylFace& f, btScalar alongNormal,
                   btScalar keepWithin, const btTransform& boxPose) {
    btVector3 normal(0, 0, 0);
    normal[f.axis] = f.side;
    const btVector3 disk = g.centre - (alongNormal > 0 ? g.halfHeight : -g.halfHeight) * g.axis;
    const btVector3 lowest = disk - g.radius * (normal - alongNormal * g.axis).normalized();
    if (!boxCylWithinFace(g, f, lowest, btVector3(0, 0, 0))) return false;
    if (boxCylHeightOver(g, f, lowest) - g.cylinderMargin - g.boxMargin < -boxCylDeepest(g, f)) return false;
    out.pose = BoxCylinderPose::Leaning;
    boxCylAddPoint(out, g, f, lowest, keepWithin, boxPose);
    return true;
}

}  // namespace

BoxCylinderContacts boxCylinderContacts(const btBoxShape& box, const btTransform& boxPose,
                                        const btCylinderShape& cylinder, const btTransform& cylinderPose,
                                        btScalar keepWithin, BoxCylinderRim& rim) {
    BoxCylinderContacts out;
    if (cylinder.getUpAxis() != 1) return out;
    const btVector3 cylinderCore = cylinder.getHalfExtentsWithoutMargin();
    // Bullet's Y cylinder takes its radius from X; a Z half extent that differs is not a round can.
    if (btFabs(cylinderCore.x() - cylinderCore.z()) > btScalar(1e-6) * (1 + cylinderCore.x())) return out;
    const btMatrix3x3 toBox = boxPose.getBasis().transpose();
    const btMatrix3x3 cylinderAxes = toBox * cylinderPose.getBasis();
    BoxCylLocal g;
    g.centre = toBox * (cylinderPose.getOrigin() - boxPose.getOrigin());
    g.axis = cylinderAxes.getColumn(1);
    g.across0 = cylinderAxes.getColumn(0);
    g.across1 = cylinderAxes.getColumn(2);
    g.boxCore = box.getHalfExtentsWithoutMargin();
    g.radius = cylinderCore.x();
    g.halfHeight = cylinderCore.y();
    g.boxMargin = box.getMargin();
    g.cylinderMargin = cylinder.getMargin();
    const BoxCylFace f = boxCylFacingFace(g.centre, g.boxCore);
    const btScalar alongNormal = f.side * g.axis[f.axis];
    bool known = false;
    if (btFabs(alongNormal) >= kBoxCylTiltCos)
        known = boxCylUpright(out, g, f, alongNormal, keepWithin, boxPose, rim);
    else if (btFabs(alongNormal) <= kBoxCylTiltSin)
        known = boxCylLying(out, g, f, alongNormal, keepWithin, boxPose);
    else
        known = boxCylLeaning(out, g, f, alongNormal, keepWithin, boxPose);
    if (!known) return BoxCylinderContacts{};
    btVector3 normal(0, 0, 0);
    normal[f.axis] = f.side;
    out.faceNormal = boxPose.getBasis() * normal;
    return out;
}

BoxCylinderAlgorithm::BoxCylinderAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                           const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           btCollisionAlgorithmCreateFunc& fallbackFunc)
    : btActivatingCollisionAlgorithm(ci, body0, body1), fallbackFunc_(fallbackFunc), manifold_(ci.m_manifold) {}

BoxCylinderAlgorithm::~BoxCylinderAlgorithm() {
    if (fallback_) {
        fallback_->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(fallback_);
    }
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

btCollisionAlgorithm& BoxCylinderAlgorithm::fallback(const btCollisionObjectWrapper* body0,
                                                     const btCollisionObjectWrapper* body1) {
    if (!fallback_) {
        // It writes into this pair's manifold, so the points of both stay one set.
        btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 1);
        ci.m_manifold = manifold_;
        fallback_ = fallbackFunc_.CreateCollisionAlgorithm(ci, body0, body1);
    }
    return *fallback_;
}

void BoxCylinderAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                            btManifoldResult* result) {
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
    result->setPersistentManifold(manifold_);
    if (!addAnalyticContacts(body0, body1, result)) fallback(body0, body1).processCollision(body0, body1, info, result);
    if (ownManifold_) result->refreshContactPoints();
}

bool BoxCylinderAlgorithm::addAnalyticContacts(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, btManifoldResult* result) {
    const bool boxFirst = body0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* boxSide = boxFirst ? body0 : body1;
    const btCollisionObjectWrapper* cylinderSide = boxFirst ? body1 : body0;
    if (boxSide->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        cylinderSide->getCollisionShape()->getShapeType() != CYLINDER_SHAPE_PROXYTYPE)
        return false;
    const BoxCylinderContacts c = boxCylinderContacts(
        *static_cast<const btBoxShape*>(boxSide->getCollisionShape()), boxSide->getWorldTransform(),
        *static_cast<const btCylinderShape*>(cylinderSide->getCollisionShape()), cylinderSide->getWorldTransform(),
        manifold_->getContactBreakingThreshold(), rim_);
    if (c.pose == BoxCylinderPose::General) return false;
    // Bullet's points are on body 1, with the normal from body 1 towards body 0.
    for (int i = 0; i < c.count; ++i) {
        if (boxFirst)
            result->addContactPoint(-c.faceNormal, c.onCylinder[i], c.distance[i]);
        else
            result->addContactPoint(c.faceNormal, c.onBox[i], c.distance[i]);
    }
    return true;
}

btScalar BoxCylinderAlgorithm::calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                                     const btDispatcherInfo& info, btManifoldResult* result) {
    // Only a continuous dispatch asks, which the discrete world never runs; before the pair was
    // looked at there is no fallback to ask, and no impact within the step is the answer.
    if (!fallback_) return btScalar(1);
    return fallback_->calculateTimeOfImpact(body0, body1, info, result);
}

void BoxCylinderAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

BoxCylinderCreateFunc::BoxCylinderCreateFunc(btCollisionConfiguration& config)
    : boxFirst_(config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE)),
      cylinderFirst_(config.getCollisionAlgorithmCreateFunc(CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)) {}

btCollisionAlgorithm* BoxCylinderCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                      const btCollisionObjectWrapper* body0,
                                                                      const btCollisionObjectWrapper* body1) {
    const bool boxFirst = body0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    btCollisionAlgorithmCreateFunc& fallback = boxFirst ? *boxFirst_ : *cylinderFirst_;
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxCylinderAlgorithm));
    // Bullet's dispatcher owns its algorithms' memory and destroys them the same way.
    return new (memory) BoxCylinderAlgorithm(ci, body0, body1, fallback);
}

bool BoxCylinderCreateFunc::registerOn(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
    if (!boxFirst_ || !cylinderFirst_) return false;
    const btPoolAllocator* pool = config.getCollisionAlgorithmPool();
    if (pool && pool->getElementSize() < static_cast<int>(sizeof(BoxCylinderAlgorithm))) return false;
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE, this);
    dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, this);
    return true;
}

}  // namespace engine::physics_detail
