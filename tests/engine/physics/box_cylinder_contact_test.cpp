#include "engine/physics/internal/box_cylinder_contact.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine::physics_detail {
namespace {

// A stand's top (its upper face, margin included, at y = 0.05) and a can of radius 0.04 and
// height 0.12, with the margins the engine gives them.
constexpr btScalar kStandTop = 0.05f;
constexpr btScalar kCanHalfHeight = 0.06f;
constexpr btScalar kCanRadius = 0.04f;
constexpr btScalar kStandMargin = 0.004f;
constexpr btScalar kCanMargin = 0.0032f;

struct StandAndCan {
    btBoxShape stand{btVector3(0.5f, kStandTop, 0.5f)};
    btCylinderShape can{btVector3(kCanRadius, kCanHalfHeight, kCanRadius)};
    StandAndCan() {
        stand.setMargin(kStandMargin);
        can.setMargin(kCanMargin);
    }
};

struct ContactCase {
    std::string name;
    btTransform can;
    bool canFirst = false;  // the pair's body 0 is the can
    BoxCylinderPose pose = BoxCylinderPose::General;
    int points = 0;
    btScalar deepest = 0;  // the smallest distance among the points
};

btTransform canPose(const btVector3& at, const btQuaternion& turn = btQuaternion::getIdentity()) {
    return btTransform(turn, at);
}

btTransform uprightCan(btScalar x, btScalar z, btScalar overlap) {
    return canPose({x, kStandTop + kCanHalfHeight - overlap, z});
}

btTransform lyingCan(btScalar overlap, btScalar alongZ = 0) {
    return canPose({0, kStandTop + kCanRadius - overlap, alongZ}, btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI));
}

btTransform tiltedCan(btScalar degrees, btScalar overlap, btScalar x = 0) {
    const btScalar a = degrees * SIMD_RADS_PER_DEG;
    const btQuaternion turn(btVector3(0, 0, 1), a);
    // The lowest point of the rounded rim sits `overlap` into the stand.
    const btScalar lift = (kCanHalfHeight - kCanMargin) * btCos(a) + (kCanRadius - kCanMargin) * btSin(a) + kCanMargin;
    return canPose({x, kStandTop + lift - overlap, 0}, turn);
}

// A collision world of one stand and one can, with or without the box-cylinder algorithm.
class CanOnStand {
public:
    explicit CanOnStand(bool analytic) : boxCylinder_(config_) {
        stand_.setCollisionShape(&shapes_.stand);
        can_.setCollisionShape(&shapes_.can);
        if (analytic) {
            EXPECT_TRUE(boxCylinder_.registerOn(dispatcher_, config_));
        }
    }
    ~CanOnStand() {
        world_.removeCollisionObject(&stand_);
        world_.removeCollisionObject(&can_);
    }
    // Looks at the pair once (or again), with the can in the given pose.
    const btPersistentManifold* collide(const btTransform& canAt, bool canFirst) {
        if (!added_) {
            world_.addCollisionObject(canFirst ? &can_ : &stand_);
            world_.addCollisionObject(canFirst ? &stand_ : &can_);
            added_ = true;
        }
        can_.setWorldTransform(canAt);
        world_.performDiscreteCollisionDetection();
        return dispatcher_.getNumManifolds() > 0 ? dispatcher_.getManifoldByIndexInternal(0) : nullptr;
    }
    const btCollisionObject& can() const { return can_; }

private:
    StandAndCan shapes_;
    btDefaultCollisionConfiguration config_;
    BoxCylinderCreateFunc boxCylinder_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
    btCollisionObject stand_, can_;
    bool added_ = false;
};

btScalar deepestOf(const btPersistentManifold& m) {
    btScalar d = BT_LARGE_FLOAT;
    for (int i = 0; i < m.getNumContacts(); ++i) d = std::min(d, m.getContactPoint(i).getDistance());
    return d;
}

// The normal on body 1 points from body 1 towards body 0: up from the stand, down from the can.
btVector3 expectedNormal(const btPersistentManifold& m, const btCollisionObject& can) {
    return m.getBody0() == &can ? btVector3(0, 1, 0) : btVector3(0, -1, 0);
}

class BoxCylinderContactTable : public ::testing::TestWithParam<ContactCase> {};

TEST_P(BoxCylinderContactTable, FindsThePointsOfThePose) {
    const ContactCase& c = GetParam();
    CanOnStand world(true);
    const btPersistentManifold* m = world.collide(c.can, c.canFirst);
    ASSERT_NE(m, nullptr);
    // The poses Bullet's algorithm answers are compared with it below.
    if (c.pose == BoxCylinderPose::General) return;
    EXPECT_EQ(m->getNumContacts(), c.points);
    if (c.points > 0) {
        EXPECT_NEAR(deepestOf(*m), c.deepest, 2e-5f);
    }
    for (int i = 0; i < m->getNumContacts(); ++i) {
        const btManifoldPoint& p = m->getContactPoint(i);
        EXPECT_LT((p.m_normalWorldOnB - expectedNormal(*m, world.can())).length(), 1e-5f) << "point " << i;
        // Each point's two ends lie its distance apart along the normal.
        const btScalar along = (p.getPositionWorldOnA() - p.getPositionWorldOnB()).dot(p.m_normalWorldOnB);
        EXPECT_NEAR(along, p.getDistance(), 1e-5f) << "point " << i;
        EXPECT_LE(p.getDistance(), m->getContactBreakingThreshold());
    }
}

TEST_P(BoxCylinderContactTable, AgreesWithBulletOnThePoseAndTheDeepestPoint) {
    const ContactCase& c = GetParam();
    CanOnStand ours(true), bullets(false);
    const btPersistentManifold* m = ours.collide(c.can, c.canFirst);
    const btPersistentManifold* reference = bullets.collide(c.can, c.canFirst);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(reference, nullptr);
    BoxCylinderRim rim;
    const StandAndCan shapes;
    const BoxCylinderContacts found = boxCylinderContacts(shapes.stand, btTransform::getIdentity(), shapes.can, c.can,
                                                          m->getContactBreakingThreshold(), rim);
    EXPECT_EQ(found.pose, c.pose);
    if (c.pose == BoxCylinderPose::General) {
        // Bullet's own algorithm answered, into the same manifold.
        ASSERT_EQ(m->getNumContacts(), reference->getNumContacts());
        for (int i = 0; i < m->getNumContacts(); ++i) {
            EXPECT_EQ(m->getContactPoint(i).getDistance(), reference->getContactPoint(i).getDistance());
            EXPECT_EQ(m->getContactPoint(i).m_normalWorldOnB, reference->getContactPoint(i).m_normalWorldOnB);
        }
        return;
    }
    if (reference->getNumContacts() == 0) {
        EXPECT_EQ(m->getNumContacts(), 0);
        return;
    }
    // Bullet's one point is where the shapes overlap most, as deep as ours.
    EXPECT_NEAR(deepestOf(*m), deepestOf(*reference), 2e-4f);
    EXPECT_GT(reference->getContactPoint(0).m_normalWorldOnB.dot(m->getContactPoint(0).m_normalWorldOnB), 0.999f);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, BoxCylinderContactTable,
    ::testing::Values(
        ContactCase{"upright_centred", uprightCan(0, 0, 0.001f), false, BoxCylinderPose::Upright, 4, -0.001f},
        ContactCase{"upright_centred_can_first", uprightCan(0, 0, 0.001f), true, BoxCylinderPose::Upright, 4, -0.001f},
        ContactCase{"upright_just_above", uprightCan(0.2f, -0.1f, -0.001f), false, BoxCylinderPose::Upright, 4, 0.001f},
        ContactCase{"upright_beyond_reach", uprightCan(0, 0, -0.01f), false, BoxCylinderPose::Upright, 0, 0},
        ContactCase{"upright_near_the_edge", uprightCan(0.44f, 0, 0.001f), false, BoxCylinderPose::Upright, 4, -0.001f},
        ContactCase{"overhanging_the_edge", uprightCan(0.48f, 0, 0.001f), false, BoxCylinderPose::General, 1, -0.001f},
        ContactCase{"tilted_three_degrees", tiltedCan(3, 0.001f), false, BoxCylinderPose::Upright, 3, -0.001f},
        ContactCase{"tilted_twenty_degrees", tiltedCan(20, 0.001f), true, BoxCylinderPose::Leaning, 1, -0.001f},
        ContactCase{"tilted_sixty_degrees", tiltedCan(60, 0.002f), false, BoxCylinderPose::Leaning, 1, -0.002f},
        ContactCase{"tilted_over_the_edge", tiltedCan(-30, 0.001f, 0.49f), false, BoxCylinderPose::General, 1, -0.001f},
        ContactCase{"lying", lyingCan(0.001f), false, BoxCylinderPose::Lying, 2, -0.001f},
        ContactCase{"lying_can_first", lyingCan(0.001f, 0.3f), true, BoxCylinderPose::Lying, 2, -0.001f},
        ContactCase{"sunk_deep", uprightCan(0, 0, 0.05f), false, BoxCylinderPose::General, 1, -0.05f}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return info.param.name; });

// The four rim points of a can standing level stay the same manifold points from step to step, so
// the solver starts each step from the last one's impulses.
TEST(BoxCylinderContact, RimPointsOfAStandingCanStayTheSame) {
    CanOnStand world(true);
    const btPersistentManifold* m = world.collide(uprightCan(0.1f, 0.1f, 0.001f), false);
    ASSERT_EQ(m->getNumContacts(), 4);
    std::vector<btVector3> first;
    for (int i = 0; i < 4; ++i) first.push_back(m->getContactPoint(i).m_localPointA);
    for (int step = 0; step < 10; ++step) m = world.collide(uprightCan(0.1f, 0.1f, 0.001f + step * 1e-5f), false);
    ASSERT_EQ(m->getNumContacts(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT((m->getContactPoint(i).m_localPointA - first[i]).length(), 1e-6f) << "point " << i;
        EXPECT_GE(m->getContactPoint(i).getLifeTime(), 10) << "point " << i;
    }
}

// A can that leans turns its rim points towards the side it leans to: the lowest one carries it.
TEST(BoxCylinderContact, RimPointsTurnTowardsTheLowestSide) {
    const StandAndCan shapes;
    // Leaning a degree about an axis between X and Z: the lowest rim point is 45 degrees from
    // the first rim point's start.
    const btQuaternion lean(btVector3(1, 0, -1).normalized(), SIMD_RADS_PER_DEG);
    const btTransform at(lean, btVector3(0, kStandTop + kCanHalfHeight - 0.0005f, 0));
    BoxCylinderRim rim;
    BoxCylinderContacts c;
    for (int step = 0; step < 200; ++step) c = boxCylinderContacts(shapes.stand, btTransform::getIdentity(), shapes.can, at, 0.0017f, rim);
    ASSERT_EQ(c.pose, BoxCylinderPose::Upright);
    ASSERT_GE(c.count, 1);
    btScalar deepest = BT_LARGE_FLOAT;
    for (int i = 0; i < c.count; ++i) deepest = std::min(deepest, c.distance[i]);
    const btScalar lowestRim = kStandTop + kCanHalfHeight - 0.0005f - kCanMargin -
                               (kCanHalfHeight - kCanMargin) * btCos(SIMD_RADS_PER_DEG) -
                               (kCanRadius - kCanMargin) * btSin(SIMD_RADS_PER_DEG);
    EXPECT_NEAR(deepest, lowestRim - kStandTop, 2e-5f);
}

// A crate resting on a can's top meets the can's upper disk, with the normal down from the crate.
TEST(BoxCylinderContact, ACrateOnACanRestsOnTheUpperDisk) {
    btBoxShape crate(btVector3(0.2f, 0.2f, 0.2f));
    crate.setMargin(0.016f);
    const StandAndCan shapes;
    const btTransform crateAt(btQuaternion::getIdentity(), btVector3(0, kCanHalfHeight + 0.2f - 0.001f, 0));
    BoxCylinderRim rim;
    const BoxCylinderContacts c = boxCylinderContacts(crate, crateAt, shapes.can, btTransform::getIdentity(), 0.0017f, rim);
    ASSERT_EQ(c.pose, BoxCylinderPose::Upright);
    ASSERT_EQ(c.count, 4);
    EXPECT_LT((c.faceNormal - btVector3(0, -1, 0)).length(), 1e-6f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.distance[i], -0.001f, 1e-5f);
}

// Leaving the simple poses hands the pair to Bullet's algorithm and back without losing points.
TEST(BoxCylinderContact, ACanSlidingOverTheEdgeGoesToBulletAndBack) {
    CanOnStand world(true);
    EXPECT_EQ(world.collide(uprightCan(0.4f, 0, 0.001f), false)->getNumContacts(), 4);
    EXPECT_GE(world.collide(uprightCan(0.48f, 0, 0.001f), false)->getNumContacts(), 1);
    world.collide(uprightCan(0.4f, 0, 0.001f), false);
    const btPersistentManifold* m = world.collide(uprightCan(0.4f, 0, 0.001f), false);
    EXPECT_EQ(m->getNumContacts(), 4);
    EXPECT_NEAR(deepestOf(*m), -0.001f, 2e-5f);
}

// A can rolling on its side over a long stand, in a world set up as the engine's (its margins,
// friction and rolling resistance), with or without the box-cylinder algorithm.
struct RollingCan {
    btDefaultCollisionConfiguration config;
    BoxCylinderCreateFunc boxCylinder{config};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape standShape{btVector3(10, 0.5f, 1)};
    btCylinderShape canShape{btVector3(0.12f, 0.15f, 0.12f)};
    btCollisionObject stand;
    std::unique_ptr<btRigidBody> can;

    explicit RollingCan(bool analytic) {
        if (analytic) {
            EXPECT_TRUE(boxCylinder.registerOn(dispatcher, config));
        }
        world.setGravity(btVector3(0, -9.81f, 0));
        standShape.setMargin(0.04f);
        canShape.setMargin(0.0096f);
        stand.setCollisionShape(&standShape);
        stand.setFriction(btSqrt(0.6f));
        world.addCollisionObject(&stand);
        btVector3 inertia;
        canShape.calculateLocalInertia(0.25f, inertia);
        can = std::make_unique<btRigidBody>(0.25f, nullptr, &canShape, inertia);
        can->setWorldTransform(btTransform(btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI), btVector3(-5, 0.62f, 0)));
        can->setFriction(btSqrt(0.6f));
        can->setRollingFriction(0.02f);
        world.addRigidBody(can.get());
    }
    ~RollingCan() {
        world.removeRigidBody(can.get());
        world.removeCollisionObject(&stand);
    }
    // How far the can rolls from the given speed until it stops.
    btScalar rollFrom(btScalar speed) {
        const btScalar from = can->getWorldTransform().getOrigin().x();
        can->setLinearVelocity(btVector3(speed, 0, 0));
        can->setAngularVelocity(btVector3(0, 0, -speed / 0.12f));
        for (int i = 0; i < 300; ++i) world.stepSimulation(0.02f, 0, 0.02f);
        return can->getWorldTransform().getOrigin().x() - from;
    }
};

// A can knocked over rolls off about as far as with Bullet's own contacts, and comes to rest on
// both ends of its side, neither sunk into the stand nor lifted off it.
TEST(BoxCylinderContact, ALyingCanRollsAndComesToRestOnItsSide) {
    for (btScalar speed : {btScalar(0.5), btScalar(1), btScalar(2)}) {
        RollingCan ours(true), bullets(false);
        const btScalar reference = bullets.rollFrom(speed);
        const btScalar rolled = ours.rollFrom(speed);
        EXPECT_GT(rolled, 0.8f * reference) << "from " << speed << " m/s";
        EXPECT_LT(rolled, 1.5f * reference) << "from " << speed << " m/s";
        EXPECT_NEAR(ours.can->getWorldTransform().getOrigin().y(), 0.62f, 0.003f);
        ASSERT_EQ(ours.dispatcher.getNumManifolds(), 1);
        const btPersistentManifold& m = *ours.dispatcher.getManifoldByIndexInternal(0);
        ASSERT_GE(m.getNumContacts(), 2) << "from " << speed << " m/s";
        btScalar spread = 0;
        for (int i = 0; i < m.getNumContacts(); ++i)
            for (int j = 0; j < i; ++j)
                spread = std::max(spread, (m.getContactPoint(i).getPositionWorldOnB() - m.getContactPoint(j).getPositionWorldOnB()).length());
        EXPECT_GT(spread, 0.2f) << "from " << speed << " m/s";
    }
}

}  // namespace
}  // namespace engine::physics_detail
