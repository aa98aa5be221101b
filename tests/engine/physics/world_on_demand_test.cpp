#include <gtest/gtest.h>

#include "tests/engine/physics/physics_scene.h"

namespace {

using namespace physics_test;

// Where a dropped ball is after `steps` steps, in an engine that first ran `idle` steps with
// nothing physical in it.
glm::vec3 ballAfter(int idle, int steps, bool setGravityFirst) {
    Engine engine;
    PhysicsWorld& physics = *PhysicsWorld::of(engine);
    if (setGravityFirst) physics.setGravity({0.0f, -4.0f, 0.0f});
    for (int i = 0; i < idle; ++i) engine.Frame(kStep);
    EXPECT_EQ(physics.stepCount(), idle);
    GameObject* ball = engine.world().CreateObject("Ball");
    ball->transform().setPosition({0.0f, 5.0f, 0.0f});
    ball->AddComponent<Rigidbody>()->setMass(0.45f);
    ball->AddComponent<SphereCollider>(0.1f);
    for (int i = 0; i < steps; ++i) engine.Frame(kStep);
    EXPECT_EQ(physics.stepCount(), idle + steps);
    return ball->transform().position();
}

TEST(PhysicsWorldOnDemandTest, AWorldFirstNeededLateSimulatesAsOneMadeAtOnce) {
    for (bool gravityFirst : {false, true}) {
        const glm::vec3 atOnce = ballAfter(0, 40, gravityFirst);
        const glm::vec3 late = ballAfter(25, 40, gravityFirst);
        EXPECT_EQ(late, atOnce) << "gravity set first: " << gravityFirst;
        EXPECT_LT(atOnce.y, 5.0f);
    }
    // The gravity set before the world was made is the one that pulls.
    EXPECT_GT(ballAfter(3, 40, true).y, ballAfter(3, 40, false).y);
}

}  // namespace
