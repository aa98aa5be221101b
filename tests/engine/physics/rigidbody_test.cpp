/*
 * Checks how a Rigidbody turns forces, drag, pulls, sleep and constraints into motion. The usual
 * path is to build a shape, switch off gravity and angular drag where they would blur the result,
 * apply one effect, run whole steps of 0.02 s and compare with a value worked out by hand.
 * Impulses and velocity changes can be read back at once, while forces and accelerations show only
 * after a step. The later tests cover kinematic, sleeping, compound, scaled and cloned bodies.
 */
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <limits>
#include <ostream>

#include "engine/physics/capsule_collider.h"
#include "physics_scene.h"

namespace physics_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kBodyInf = std::numeric_limits<float>::infinity();

// Compares each component on its own, so a failure shows which axis is off.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two expectations, because a force or an acceleration waits for the step while an impulse or a
// velocity change acts inside the call.
struct ForceCase {
    const char* name;
    ForceMode mode;
    glm::vec3 atOnce;     // velocity right after the call
    glm::vec3 afterStep;  // velocity after one step
};

class ForceModes : public PhysicsScene, public ::testing::WithParamInterface<ForceCase> {};

// Mass 2 kg, force (10, 0, -4) N, step 0.02 s.
TEST_P(ForceModes, ChangeVelocityAsTheirDefinitionSays) {
    const ForceCase& c = GetParam();
    GameObject* o = ball("ball", {0, 5, 0}, 0.5f, 2.0f);
    weightless(o);
    // Runs the body through one step first, so the push meets a body already in motion with the
    // world.
    step();
    body(o).AddForce({10, 0, -4}, c.mode);
    expectNear(body(o).velocity(), c.atOnce);
    step();
    expectNear(body(o).velocity(), c.afterStep);
    step();
    expectNear(body(o).velocity(), c.afterStep);  // applied once, not every step
}

// Force gives 10 / 2 * 0.02 = 0.1 along x, and Acceleration leaves out the mass: 10 * 0.02 = 0.2.
// Impulse divides by the mass only, 10 / 2 = 5, and VelocityChange takes the vector as it is.
INSTANTIATE_TEST_SUITE_P(
    Rigidbody, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, {0, 0, 0}, {0.1f, 0, -0.04f}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, {0, 0, 0}, {0.2f, 0, -0.08f}},
                      ForceCase{"Impulse", ForceMode::Impulse, {5, 0, -2}, {5, 0, -2}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, {10, 0, -4}, {10, 0, -4}}),
    [](const auto& info) { return std::string(info.param.name); });

// relative chooses between AddRelativeTorque, in the box's own axes, and AddTorque, in world axes.
struct TorqueCase {
    const char* name;
    ForceMode mode;
    bool relative;
    glm::vec3 afterStep;  // angular velocity
};

class TorqueModes : public PhysicsScene, public ::testing::WithParamInterface<TorqueCase> {};

// A 1 x 2 x 3 m box of 12 kg has the principal moments (13, 10, 5). Torque (0, 10, 0).
TEST_P(TorqueModes, UseTheInertiaTensorInPlaceOfTheMass) {
    const TorqueCase& c = GetParam();
    GameObject* o = world().CreateObject("box");
    o->transform().setPosition({0, 5, 0});
    // Turned a quarter about z: the box's own y axis points along world -x.
    o->transform().setEulerAngles({0, 0, 90});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->setMass(12);
    o->AddComponent<BoxCollider>(glm::vec3(1, 2, 3));
    weightless(o);
    step();
    // A box's moment is mass / 12 times the sum of the squares of the other two edges: 12 / 12 *
    // (2 * 2 + 3 * 3) = 13 about x, 1 + 9 = 10 about y and 1 + 4 = 5 about z. The tensor is given
    // in the box's own axes, so the quarter turn doesn't swap its entries.
    expectNear(rb->inertiaTensor(), {13, 10, 5}, 1e-3f);
    if (c.relative) {
        rb->AddRelativeTorque({0, 10, 0}, c.mode);
    } else {
        rb->AddTorque({0, 10, 0}, c.mode);
    }
    step();
    expectNear(rb->angularVelocity(), c.afterStep, 1e-4f);
}

// Force about world y gives 10 / 13 * 0.02, about 0.0154. Using the moment 10 by mistake would
// give 0.02, far outside the tolerance of 1e-4, so the turned box shows whether the axes are
// mapped correctly.
INSTANTIATE_TEST_SUITE_P(
    Rigidbody, TorqueModes,
    ::testing::Values(
        // World y is the box's own -x axis (moment 13).
        TorqueCase{"Force", ForceMode::Force, false, {0, 10.0f / 13 * kStep, 0}},
        TorqueCase{"Acceleration", ForceMode::Acceleration, false, {0, 10 * kStep, 0}},
        TorqueCase{"Impulse", ForceMode::Impulse, false, {0, 10.0f / 13, 0}},
        TorqueCase{"VelocityChange", ForceMode::VelocityChange, false, {0, 10, 0}},
        // The box's own y axis (moment 10) is world -x.
        TorqueCase{"RelativeForce", ForceMode::Force, true, {-10.0f / 10 * kStep, 0, 0}},
        TorqueCase{"RelativeImpulse", ForceMode::Impulse, true, {-1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, RelativeForceFollowsTheBodysAxes) {
    GameObject* o = ball("ball", {0, 5, 0}, 0.1f, 1.0f);
    o->transform().setEulerAngles({0, 90, 0});  // own +z is world +x
    weightless(o);
    // A velocity change acts at once and ignores the mass, so the result shows nothing but the
    // turn of the axes.
    body(o).AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
    expectNear(body(o).velocity(), {3, 0, 0});
}

struct DragCase {
    float drag;
    glm::vec3 afterOne, afterTwo;
};

class Drag : public PhysicsScene, public ::testing::WithParamInterface<DragCase> {};

// With drag 5 the factor is 1 - 5 * 0.02 = 0.9, which takes 10 to 9 and then to 8.1. With drag 100
// it would be 1 - 2 = -1, so it has to stop at zero.
TEST_P(Drag, ScalesVelocityByOneMinusDragTimesStep) {
    GameObject* o = ball("ball", {0, 5, 0}, 0.1f, 1.0f);
    weightless(o);
    body(o).setDrag(GetParam().drag);
    // Must come after weightless(), which sets the angular drag to zero.
    body(o).setAngularDrag(GetParam().drag);
    body(o).setVelocity({10, 0, 0});
    body(o).setAngularVelocity({2, 0, 0});
    step();
    expectNear(body(o).velocity(), GetParam().afterOne);
    // The spin starts at 2, a fifth of the speed of 10, and shrinks by the same factor.
    expectNear(body(o).angularVelocity(), GetParam().afterOne * 0.2f);
    step();
    expectNear(body(o).velocity(), GetParam().afterTwo);
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, Drag,
                         ::testing::Values(DragCase{0.0f, {10, 0, 0}, {10, 0, 0}}, DragCase{5.0f, {9, 0, 0}, {8.1f, 0, 0}},
                                           // More than the step can take: the body stops, never reverses.
                                           DragCase{100.0f, {0, 0, 0}, {0, 0, 0}}));

// The physics keeps its own copy of the drag: a change on a body in flight counts from the next step.
TEST_F(PhysicsScene, DragChangedInFlightCountsFromTheNextStep) {
    GameObject* o = ball("ball", {0, 5, 0}, 0.1f, 1.0f);
    weightless(o);
    body(o).setDrag(0.0f);
    body(o).setVelocity({10, 0, 0});
    step();
    expectNear(body(o).velocity(), {10, 0, 0});
    // One step at drag 5 takes off a tenth, 10 to 9. After drag goes back to 0 the speed must hold
    // at 9, which shows that both changes reached the moving body.
    body(o).setDrag(5.0f);
    step();
    expectNear(body(o).velocity(), {9, 0, 0});
    body(o).setDrag(0.0f);
    step();
    expectNear(body(o).velocity(), {9, 0, 0});
}

struct ExplosionCase {
    const char* name;
    glm::vec3 body;
    float upwardsModifier;
    glm::vec3 velocity;  // force 10, radius 5 at the origin, as a velocity change
};

class Explosion : public PhysicsScene, public ::testing::WithParamInterface<ExplosionCase> {};

// Inside is 3 from the centre: 10 * (1 - 3 / 5) = 4, pointing away from it. Behind is 4 away: 10 *
// (1 - 4 / 5) = 2 along -z. The mass of 3 plays no part in a velocity change, and no step is
// needed.
TEST_P(Explosion, PushesAwayWithForceTimesOneMinusDistanceOverRadius) {
    const ExplosionCase& c = GetParam();
    GameObject* o = ball("ball", c.body, 0.1f, 3.0f);
    weightless(o);
    body(o).AddExplosionForce(10, {0, 0, 0}, 5, c.upwardsModifier, ForceMode::VelocityChange);
    expectNear(body(o).velocity(), c.velocity, 1e-3f);
}

// The push at distance sqrt(10) divided by that distance, so it can scale the offset (3, 1, 0)
// without normalising it. It is about 3.675 / 3.162 = 1.162, for a velocity near (3.49, 1.16, 0).
const float kLifted = 10.0f * (1.0f - std::sqrt(10.0f) / 5.0f) / std::sqrt(10.0f);

INSTANTIATE_TEST_SUITE_P(
    Rigidbody, Explosion,
    ::testing::Values(ExplosionCase{"Inside", {3, 0, 0}, 0, {4, 0, 0}},
                      ExplosionCase{"Behind", {0, 0, -4}, 0, {0, 0, -2}},
                      // The centre is lowered by 1: from (0, -1, 0) to (3, 0, 0) is (3, 1, 0), d = sqrt(10).
                      ExplosionCase{"UpwardsModifier", {3, 0, 0}, 1, {3 * kLifted, kLifted, 0}},
                      ExplosionCase{"OnTheEdge", {5, 0, 0}, 0, {0, 0, 0}},
                      ExplosionCase{"Outside", {6, 0, 0}, 0, {0, 0, 0}},
                      // Lowering the centre takes a body just inside the radius out of it.
                      ExplosionCase{"LoweredOutOfReach", {4.9f, 0, 0}, 1.5f, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, ExplosionInForceModeDividesByMassOverOneStep) {
    GameObject* o = ball("ball", {2, 0, 0}, 0.1f, 2.0f);
    weightless(o);
    // Leaves the last two arguments at their defaults: no lift, and a force that needs the step
    // below to act.
    body(o).AddExplosionForce(10, {0, 0, 0}, 4);
    step();
    // 10 * (1 - 2 / 4) = 5 N on 2 kg for 0.02 s.
    expectNear(body(o).velocity(), {0.05f, 0, 0});
}

TEST_F(PhysicsScene, BadNumbersAreRefusedWithAWarningNamingTheObject) {
    GameObject* o = ball("MyBall", {0, 5, 0}, 0.1f, 1.0f);
    weightless(o);
    body(o).setVelocity({1, 0, 0});
    step();
    // Echo is off while the expected warnings are written. They still reach the log, where they
    // are counted.
    Log::setEcho(false);
    // Taken after the setup, so only warnings from the bad calls count.
    const std::size_t mark = Log::count();
    Rigidbody& rb = body(o);
    rb.AddForce({kNaN, 0, 0});
    rb.AddForce({0, kBodyInf, 0}, ForceMode::Impulse);
    rb.AddTorque({kNaN, 0, 0}, ForceMode::VelocityChange);
    rb.setVelocity({kBodyInf, 0, 0});
    rb.setAngularVelocity({0, kNaN, 0});
    rb.MovePosition({kNaN, 0, 0});
    rb.setPosition({0, kBodyInf, 0});
    rb.AddExplosionForce(kNaN, {0, 0, 0}, 5);
    rb.setMass(kNaN);
    step();
    // This one goes through the transform and not the body, so it takes the next step to deal with
    // it.
    o->transform().setPosition({kNaN, 1, 0});
    step();
    Log::setEcho(true);
    // Nine refused calls on the body and one bad transform position make ten, with no repeats.
    EXPECT_EQ(warningsMentioning(mark, "MyBall"), 10);
    expectNear(rb.velocity(), {1, 0, 0});
    EXPECT_FLOAT_EQ(rb.mass(), 1.0f);
    const glm::vec3 p = o->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // Three steps ran at 1 m/s: one before the bad numbers, one after the refused calls and one
    // after the bad transform. That is 3 * 0.02 = 0.06 m.
    EXPECT_NEAR(p.x, 3 * kStep, 1e-4f) << "the body kept moving from its last good pose";
}

TEST_F(PhysicsScene, GravityIsSettableAndOnlyPullsBodiesThatUseIt) {
    EXPECT_EQ(physics().gravity(), glm::vec3(0, -9.81f, 0));
    GameObject* falling = ball("falling", {0, 10, 0});
    GameObject* floating = ball("floating", {2, 10, 0});
    body(floating).setUseGravity(false);
    physics().setGravity({0, -2, 0});
    step(10);
    // Ten steps are 0.2 s, so gravity of -2 gives -0.4 m/s whatever the mass.
    EXPECT_NEAR(body(falling).velocity().y, -2 * 10 * kStep, 1e-4f);
    EXPECT_EQ(body(floating).velocity(), glm::vec3(0.0f));
    // Gravity switched on in flight counts from the next step: -2 * 0.02 = -0.04 m/s.
    body(floating).setUseGravity(true);
    step();
    EXPECT_NEAR(body(floating).velocity().y, -2 * kStep, 1e-4f);
}

struct PullCase {
    const char* name;
    bool useGravity;
    glm::vec3 pull;
    glm::vec3 expectedAcceleration;  // under the test's gravity of (0, -2, 0)
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes.
// The names hold spaces, so they could not serve as test name suffixes.
void PrintTo(const PullCase& c, std::ostream* os) { *os << c.name; }

class OwnPull : public PhysicsScene, public ::testing::WithParamInterface<PullCase> {};

TEST_P(OwnPull, AddsToGravityOrStandsAlone) {
    const PullCase& c = GetParam();
    physics().setGravity({0, -2, 0});
    GameObject* o = ball("ball", {0, 10, 0});
    body(o).setAngularDrag(0.0f);
    body(o).setUseGravity(c.useGravity);
    body(o).setOwnPull(c.pull);
    step(10);
    // Ten steps are 0.2 s, so pull and gravity together, (1, -2.5, 0), give (0.2, -0.5, 0).
    expectNear(body(o).velocity(), c.expectedAcceleration * (10 * kStep));
}

INSTANTIATE_TEST_SUITE_P(
    Rigidbody, OwnPull,
    ::testing::Values(PullCase{"pull alone", false, {0, -0.5f, 0}, {0, -0.5f, 0}},
                      PullCase{"pull and gravity", true, {1, -0.5f, 0}, {1, -2.5f, 0}},
                      PullCase{"no pull, no gravity", false, {0, 0, 0}, {0, 0, 0}},
                      PullCase{"gravity alone", true, {0, 0, 0}, {0, -2, 0}}));

TEST_F(PhysicsScene, AnOwnPullFollowsAGravityChangeAndGoesWithTheClone) {
    GameObject* o = ball("ball", {0, 10, 0});
    body(o).setAngularDrag(0.0f);
    body(o).setOwnPull({0, -1, 0});
    // The clone is made before gravity changes, so both bodies must pick up the new value.
    // glm::quat takes w first, which makes this the identity rotation.
    GameObject* copy = Instantiate(*o, glm::vec3(3, 10, 0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(body(copy).ownPull(), glm::vec3(0, -1, 0));
    physics().setGravity({0, -3, 0});
    step(10);
    // The pull of -1 and the new gravity of -3 add up to -4, which is -0.8 m/s after 0.2 s.
    EXPECT_NEAR(body(o).velocity().y, -4 * 10 * kStep, 1e-4f);
    EXPECT_NEAR(body(copy).velocity().y, -4 * 10 * kStep, 1e-4f);
}

// A steady pull is no push: what lands under it comes to rest and sleeps, as under gravity.
TEST_F(PhysicsScene, ABodyRestingUnderItsOwnPullFallsAsleep) {
    staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = world().CreateObject("crate");
    crate->transform().setPosition({0, 0.5f, 0});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->setMass(0.2f);
    rb->setUseGravity(false);
    rb->setOwnPull({0, -0.6f, 0});
    crate->AddComponent<BoxCollider>(glm::vec3(0.5f));
    // The floor's top is at y = 0 and the crate's underside starts at 0.25. At 0.6 m/s² it lands
    // after about 0.9 s, which leaves some 3 s of the 4 s to settle and fall asleep with its
    // centre at 0.25.
    step(200);
    EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.02f);
    EXPECT_TRUE(rb->IsSleeping());
    // The downward part stays the same. The new sideways part is what has to move the crate.
    rb->setOwnPull({0.5f, -0.6f, 0});
    EXPECT_FALSE(rb->IsSleeping()) << "a changed pull wakes the body";
    step(10);
    EXPECT_GT(crate->transform().position().x, 0.0f);
}

TEST_F(PhysicsScene, KinematicBodyPushesButIsNotPushed) {
    GameObject* pusher = world().CreateObject("pusher");
    pusher->transform().setPosition({0, 1, -1});
    auto* rb = pusher->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    pusher->AddComponent<BoxCollider>(glm::vec3(1, 1, 0.2f));
    GameObject* target = ball("target", {0, 1, 0}, 0.2f, 1.0f);
    weightless(target);
    // Moves 0.05 m a step, which is 2.5 m/s, from z = -1 to z = 1. The front face is 0.1 ahead of
    // the centre, so it meets the ball's near side at z = -0.2 after about 14 of the 40 steps.
    for (int i = 1; i <= 40; ++i) {
        rb->MovePosition({0, 1, -1 + 0.05f * i});
        step();
        ASSERT_NEAR(pusher->transform().position().z, -1 + 0.05f * i, 1e-5f) << "the kinematic body follows its path";
    }
    // The ball has no gravity and started at rest, so its speed can only come from the pusher.
    EXPECT_GT(body(target).velocity().z, 1.0f);
    EXPECT_GT(target->transform().position().z, pusher->transform().position().z);
}

TEST_F(PhysicsScene, FrozenAxesDoNotMove) {
    GameObject* o = ball("ball", {0, 5, 0}, 0.1f, 1.0f);
    // The flags combine with |. Gravity stays on here, so the frozen y axis is tested against both
    // a steady pull and a single push.
    body(o).setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body(o).AddForce({1, 1, 0}, ForceMode::VelocityChange);
    body(o).AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    step(10);
    EXPECT_FLOAT_EQ(o->transform().position().y, 5.0f) << "neither gravity nor the push moves it along y";
    // x is left free: 1 m/s for 0.2 s is 0.2 m.
    EXPECT_NEAR(o->transform().position().x, 10 * kStep, 1e-4f);
    EXPECT_EQ(body(o).angularVelocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsScene, SleepStopsAndWakeUpRestarts) {
    GameObject* o = ball("ball", {0, 5, 0});
    step();
    body(o).Sleep();
    EXPECT_TRUE(body(o).IsSleeping());
    // Read after the first step, when the ball has already begun to fall.
    const float y = o->transform().position().y;
    step(10);
    EXPECT_FLOAT_EQ(o->transform().position().y, y) << "a sleeping body stays put";
    body(o).WakeUp();
    step(5);
    EXPECT_LT(o->transform().position().y, y);
}

// Put to sleep as soon as it is made, before any step: it joins the world asleep where it was
// placed, and what wakes a sleeping body (a hit, a push, a new velocity) wakes it.
TEST_F(PhysicsScene, ABodyPutToSleepBeforeItsFirstStepJoinsAsleepUntilWoken) {
    // Starts 1 m to the left at the can's own height and flies level. The gap is 1 - 0.12 - 0.1 =
    // 0.78 m, which 8 m/s covers in about 0.1 s, well within the 25 steps.
    const auto throwAt = [this](GameObject* c) {
        GameObject* b = ball("ball", c->transform().position() + glm::vec3(-1, 0, 0), 0.1f, 0.45f);
        body(b).setUseGravity(false);
        body(b).setVelocity({8, 0, 0});
    };
    struct Case {
        const char* name;
        std::function<void(GameObject*)> wake;
    } cases[] = {
        {"a ball thrown at it", throwAt},
        {"a push", [](GameObject* c) { body(c).AddForce({2, 0, 0}, ForceMode::VelocityChange); }},
        {"a velocity", [](GameObject* c) { body(c).setVelocity({2, 0, 0}); }},
    };
    // Spans x from -6 to 14 with its top at y = 0, so it lies under the cans at x = 0, 3 and 6 and
    // the ball's starting point.
    staticBox("floor", {4, -0.5f, 0}, {20, 1, 4});
    std::vector<GameObject*> cans;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A hand's breadth above the floor: awake, it would fall at once.
        cans.push_back(can(cases[i].name, {3.0f * static_cast<float>(i), 0.3f, 0}));
        body(cans.back()).Sleep();
    }
    step(25);
    // The cases share one scene and run in turn, so a later can must still be asleep after the
    // earlier ones were woken.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(body(cans[i]).IsSleeping()) << cases[i].name;
        EXPECT_FLOAT_EQ(cans[i]->transform().position().y, 0.3f) << cases[i].name << ": it stays where it was put";
        cases[i].wake(cans[i]);
        step(25);
        EXPECT_GT(cans[i]->transform().position().x, 3.0f * static_cast<float>(i) + 0.05f) << cases[i].name;
        // The can starts at 0.3. On the floor its centre is at 0.15 standing or 0.12 lying, so
        // either way of landing passes.
        EXPECT_LT(cans[i]->transform().position().y, 0.2f) << cases[i].name << ": awake, it falls";
    }
}

TEST_F(PhysicsScene, ColliderOnAChildJoinsItsParentsBody) {
    GameObject* parent = world().CreateObject("dumbbell");
    parent->transform().setPosition({0, 3, 0});
    parent->AddComponent<Rigidbody>()->setMass(2);
    // The parent has no collider of its own, so only these two spheres can hold the body up.
    for (float x : {-0.5f, 0.5f}) {
        GameObject* end = world().CreateObject(x < 0 ? "left" : "right", parent);
        end->transform().setLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>(0.1f);
    }
    GameObject* floor = staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    step(150);
    // Both ends rest on the floor: the body did not fall through between them.
    EXPECT_NEAR(parent->transform().position().y, 0.1f, 0.02f);
    // The child's collider reports the parent's body, and a collider with no body above it reports
    // null.
    EXPECT_EQ(parent->FindChild("left")->GetComponent<SphereCollider>()->attachedRigidbody(), &body(parent));
    EXPECT_EQ(floor->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // The children were carried along, not simulated on their own.
    EXPECT_NEAR(parent->FindChild("right")->transform().position().x, 0.5f, 1e-3f);
}

TEST_F(PhysicsScene, ScaleGrowsTheShape) {
    staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* o = ball("ball", {0, 2, 0}, 0.1f);
    o->transform().setLocalScale({3, 3, 3});
    // A radius of 0.1 scaled by 3 rests with the centre at 0.3. Unscaled it would be 0.1, well
    // outside the tolerance.
    step(150);
    EXPECT_NEAR(o->transform().position().y, 0.3f, 0.02f);
}

TEST_F(PhysicsScene, ACloneIsANewBodyWithTheSameSettings) {
    GameObject* original = ball("ball", {0, 5, 0}, 0.1f, 4.0f);
    body(original).setDrag(0.5f);
    body(original).setUseGravity(false);
    GameObject* copy = Instantiate(*original, glm::vec3(3, 5, 0), glm::quat(1, 0, 0, 0));
    // Pushes the copy before it has run a step: 4 / 4 kg = 1 m/s, read back at once. The original
    // must stay at rest, which shows that the two share settings but no body.
    body(copy).AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(body(copy).mass(), 4.0f);
    EXPECT_FLOAT_EQ(body(copy).drag(), 0.5f);
    EXPECT_NEAR(body(copy).velocity().x, 1.0f, 1e-5f);
    EXPECT_EQ(body(original).velocity(), glm::vec3(0.0f));
    step();
    EXPECT_FLOAT_EQ(original->transform().position().x, 0.0f);
    EXPECT_GT(copy->transform().position().x, 3.0f);
}

}  // namespace
}  // namespace physics_test
