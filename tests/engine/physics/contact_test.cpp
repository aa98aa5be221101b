#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "physics_scene.h"

namespace physics_test {
namespace {

TEST_F(PhysicsScene, BallDroppedOnATableComesToRestOnIt) {
    GameObject* table = staticBox("table", {0, 0.5f, 0}, {2.4f, 1.0f, 0.8f});
    GameObject* b = ball("ball", {0.3f, 2.0f, 0.1f});
    auto* log = b->AddComponent<ContactLog>();
    auto* tableLog = table->AddComponent<ContactLog>();
    step(200);
    const glm::vec3 p = b->transform().position();
    EXPECT_NEAR(p.y, 1.1f, 0.01f);
    EXPECT_NEAR(p.x, 0.3f, 0.01f);
    EXPECT_NEAR(p.z, 0.1f, 0.01f);
    EXPECT_LT(glm::length(body(b).velocity()), 0.05f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"enter table"})) << "one enter while it lies there";
    EXPECT_EQ(tableLog->calls, (std::vector<std::string>{"enter ball"}));
}

// The awake-body count grows by the dynamic bodies awake in each step: a falling ball until it
// sleeps, never one put to sleep, a kinematic body or a static.
TEST_F(PhysicsScene, AwakeBodyStepsCountOnlyTheAwakeDynamicBodies) {
    staticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* resting = ball("resting", {2, 0.1f, 0});
    body(resting).Sleep();
    GameObject* carrier = staticBox("carrier", {-2, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    carrier->AddComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* falling = ball("falling", {0, 1.0f, 0});
    const long long before = physics().awakeBodySteps();
    step(10);
    EXPECT_EQ(physics().awakeBodySteps() - before, 10);
    step(300);
    ASSERT_TRUE(body(falling).IsSleeping());
    ASSERT_TRUE(body(resting).IsSleeping());
    const long long asleep = physics().awakeBodySteps();
    step(20);
    EXPECT_EQ(physics().awakeBodySteps(), asleep);
    body(resting).WakeUp();
    step(3);
    EXPECT_EQ(physics().awakeBodySteps() - asleep, 3);
}

TEST_F(PhysicsScene, CansStandStillOnAStand) {
    staticBox("stand", {0, 0.5f, 0}, {2.0f, 1.0f, 1.0f});
    std::vector<GameObject*> cans;
    for (int i = 0; i < 3; ++i) cans.push_back(can("can" + std::to_string(i), {-0.3f + 0.25f * i, 1.0f + kCanHeight / 2, 0}));
    cans.push_back(can("top", {-0.175f, 1.0f + kCanHeight * 1.5f + 0.005f, 0}));
    step(300);
    for (GameObject* c : cans) {
        EXPECT_LT(glm::length(body(c).velocity()), 0.01f) << c->name();
        EXPECT_GT(c->transform().up().y, 0.999f) << c->name() << " still upright";
    }
    EXPECT_NEAR(cans.back()->transform().position().y, 1.0f + kCanHeight * 1.5f, 0.02f);
}

struct FastBallCase {
    const char* name;
    CollisionDetectionMode mode;
    bool thinWall;
};

class FastBall : public PhysicsScene, public ::testing::WithParamInterface<FastBallCase> {};

// 40 m/s moves the ball 0.8 m per step: four times a can's width, forty times the wall.
TEST_P(FastBall, HitsInsteadOfPassingThrough) {
    GameObject* target = GetParam().thinWall ? staticBox("wall", {0, 1, 2}, {2, 2, 0.02f}) : can("can", {0, 1, 2});
    if (!GetParam().thinWall) weightless(target);
    GameObject* b = ball("ball", {0, 1, 0});
    weightless(b);
    body(b).setCollisionDetectionMode(GetParam().mode);
    auto* log = b->AddComponent<ContactLog>();
    body(b).setVelocity({0, 0, 40});
    step(10);
    const bool stopped = b->transform().position().z < target->transform().position().z;
    if (GetParam().mode == CollisionDetectionMode::Discrete) {
        // Without the sweep the ball skips over the target: the sweep is what makes the difference.
        EXPECT_FALSE(stopped);
        return;
    }
    EXPECT_TRUE(stopped) << "ball at z " << b->transform().position().z;
    ASSERT_EQ(log->enters.size(), 1u);
    EXPECT_EQ(log->enters[0].gameObject, target);
    if (!GetParam().thinWall) {
        EXPECT_GT(body(target).velocity().z, 10.0f) << "the can took the blow";
    }
}

INSTANTIATE_TEST_SUITE_P(Contacts, FastBall,
                         ::testing::Values(FastBallCase{"Can", CollisionDetectionMode::Continuous, false},
                                           FastBallCase{"ThinWall", CollisionDetectionMode::Continuous, true},
                                           FastBallCase{"CanWithoutSweep", CollisionDetectionMode::Discrete, false},
                                           FastBallCase{"WallWithoutSweep", CollisionDetectionMode::Discrete, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, TriggerReportsOneEnterPerEntryAndLetsThingsThrough) {
    GameObject* zone = staticBox("zone", {0, 1, 0}, {2, 0.5f, 2});
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* b = ball("ball", {0, 3, 0});
    auto* ballLog = b->AddComponent<ContactLog>();
    step(60);  // falls through the whole zone
    EXPECT_LT(b->transform().position().y, 0.0f) << "a trigger does not hold anything up";
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"trigger enter ball", "trigger exit ball"}));
    EXPECT_EQ(ballLog->calls, (std::vector<std::string>{"trigger enter zone", "trigger exit zone"}));
    // Back in again: a second entry counts again.
    body(b).setPosition({0, 1, 0});
    body(b).setVelocity({0, 0, 0});
    step();
    EXPECT_EQ(zoneLog->triggerEnters.size(), 2u);
}

TEST_F(PhysicsScene, TriggersNeedABodyOnOneSide) {
    GameObject* zone = staticBox("zone", {0, 0, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* wall = staticBox("wall", {5, 0, 0}, {1, 1, 1});
    GameObject* platform = staticBox("platform", {-5, 0, 0}, {1, 1, 1});
    auto* rb = platform->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    step();
    wall->transform().setPosition({0.2f, 0, 0});      // static into static: nothing
    platform->transform().setPosition({-0.2f, 0, 0});  // kinematic body into static trigger: an entry
    step(3);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"trigger enter platform"}));
}

TEST_F(PhysicsScene, RelativeVelocityIsTheOtherMinusThisAtImpact) {
    GameObject* a = ball("a", {0, 1, 0}, 0.1f, 1.0f);
    GameObject* b = ball("b", {0, 1, 1}, 0.1f, 1.0f);
    GameObject* wall = staticBox("wall", {3, 1, 0}, {0.2f, 2, 2});
    GameObject* c = ball("c", {2, 1, 0}, 0.1f, 1.0f);
    for (GameObject* o : {a, b, c}) weightless(o);
    body(a).setVelocity({0, 0, 5});
    body(b).setVelocity({0, 0, -3});
    body(c).setVelocity({4, 0, 0});
    auto* logA = a->AddComponent<ContactLog>();
    auto* logB = b->AddComponent<ContactLog>();
    auto* logC = c->AddComponent<ContactLog>();
    auto* logWall = wall->AddComponent<ContactLog>();
    step(20);
    ASSERT_EQ(logA->enters.size(), 1u);
    ASSERT_EQ(logB->enters.size(), 1u);
    ASSERT_EQ(logC->enters.size(), 1u);
    ASSERT_EQ(logWall->enters.size(), 1u);
    EXPECT_EQ(logA->enters[0].relativeVelocity, glm::vec3(0, 0, -8));
    EXPECT_EQ(logB->enters[0].relativeVelocity, glm::vec3(0, 0, 8));
    EXPECT_EQ(logC->enters[0].relativeVelocity, glm::vec3(-4, 0, 0));
    EXPECT_EQ(logWall->enters[0].relativeVelocity, glm::vec3(4, 0, 0));
    EXPECT_EQ(logC->enters[0].rigidbody, nullptr);
    EXPECT_EQ(logWall->enters[0].rigidbody, &body(c));
    // Contact normals point away from the other side.
    ASSERT_FALSE(logC->enters[0].contacts.empty());
    EXPECT_NEAR(logC->enters[0].contacts[0].normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(logWall->enters[0].contacts[0].normal.x, 1.0f, 1e-3f);
    EXPECT_NEAR(logC->enters[0].contacts[0].point.x, 2.9f, 0.02f);
    EXPECT_EQ(logC->enters[0].contacts[0].otherCollider, wall->GetComponent<BoxCollider>());
}

TEST_F(PhysicsScene, EventsReachTheBodysObjectAndNameTheChildCollider) {
    staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* wall = staticBox("wall", {1, 0.5f, 0}, {0.2f, 1, 2});
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* parent = world().CreateObject("pair");
    parent->transform().setPosition({0, 0.2f, 0});
    parent->AddComponent<Rigidbody>();
    weightless(parent);
    auto* parentLog = parent->AddComponent<ContactLog>();
    GameObject* right = nullptr;
    for (float x : {-0.3f, 0.3f}) {
        GameObject* end = world().CreateObject(x < 0 ? "left" : "right", parent);
        end->transform().setLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>(0.1f);
        if (x > 0) right = end;
    }
    auto* rightLog = right->AddComponent<ContactLog>();
    body(parent).setVelocity({2, 0, 0});
    step(30);
    ASSERT_EQ(parentLog->enters.size(), 1u);
    EXPECT_EQ(parentLog->calls.front(), "enter wall");
    ASSERT_EQ(rightLog->enters.size(), 1u);
    EXPECT_EQ(rightLog->enters[0].collider, wall->GetComponent<BoxCollider>());
    ASSERT_EQ(wallLog->enters.size(), 1u);
    EXPECT_EQ(wallLog->enters[0].collider, right->GetComponent<SphereCollider>());
    EXPECT_EQ(wallLog->enters[0].gameObject, right);
    EXPECT_EQ(wallLog->enters[0].rigidbody, &body(parent));
}

// Destroys the other side (at once or at the end of the frame) from inside the callback.
class Wrecker : public Component {
    TT_COMPONENT(Wrecker)
public:
    bool immediately = false;
    bool selfToo = false;
    void OnCollisionEnter(const Collision& c) override {
        if (immediately) {
            gameObject()->world().DestroyImmediate(c.gameObject);
        } else {
            Destroy(c.gameObject);
        }
        if (selfToo) Destroy(gameObject());
    }
};

// Switches its own object off when hit; the components after it must not hear of the hit.
class SwitchOff : public Component {
    TT_COMPONENT(SwitchOff)
public:
    void OnCollisionEnter(const Collision&) override { gameObject()->SetActive(false); }
};

// Writes into a list that outlives it: its object is gone by the time the test reads.
class OutlivedLog : public Component {
    TT_COMPONENT(OutlivedLog)
public:
    std::vector<std::string>* calls = nullptr;
    void OnCollisionEnter(const Collision& c) override { calls->push_back("enter " + c.gameObject->name()); }
};

class DestroyInCallback : public PhysicsScene, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyInCallback, IsSafeAndTheLiveSideStillHears) {
    GameObject* c = can("can", {0, 1, 1});
    weightless(c);
    auto* canLog = c->AddComponent<ContactLog>();
    GameObject* b = ball("ball", {0, 1, 0});
    weightless(b);
    body(b).setVelocity({0, 0, 10});
    auto* wrecker = c->AddComponent<Wrecker>();
    wrecker->immediately = GetParam();
    auto* ballLog = b->AddComponent<ContactLog>();
    const Ref<GameObject> ballRef(b);
    step(10);
    EXPECT_FALSE(ballRef) << "the ball was destroyed";
    EXPECT_EQ(canLog->calls, (std::vector<std::string>{"enter ball"}));
    if (!GetParam()) {
        // Deferred: the ball was still whole when its own turn came.
        ASSERT_TRUE(Ref<GameObject>(c));
    }
    (void)ballLog;
    step(20);
    EXPECT_EQ(physics().bodyCount(), 1u);
    EXPECT_EQ(physics().touchingPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Contacts, DestroyInCallback, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Immediately" : "AtFrameEnd"; });

TEST_F(PhysicsScene, ASideDestroyedByAnEarlierCallbackHearsNothing) {
    // The ball is older, so it hears of the contact first.
    GameObject* b = ball("ball", {0, 1, 0});
    GameObject* c = can("can", {0, 1, 1});
    weightless(c);
    weightless(b);
    body(b).setVelocity({0, 0, 10});
    auto* wrecker = b->AddComponent<Wrecker>();
    wrecker->selfToo = true;
    std::vector<std::string> canHeard;
    c->AddComponent<OutlivedLog>()->calls = &canHeard;
    const Ref<GameObject> ballRef(b), canRef(c);
    step(10);
    EXPECT_TRUE(canHeard.empty()) << "the can was pending destruction when its turn came";
    EXPECT_FALSE(ballRef);
    EXPECT_FALSE(canRef);
    EXPECT_EQ(physics().bodyCount(), 0u);
}

TEST_F(PhysicsScene, DisabledComponentsHearContactsInactiveObjectsDoNot) {
    GameObject* b = ball("ball", {0, 1, 0});
    weightless(b);
    auto* disabled = b->AddComponent<ContactLog>();
    disabled->setEnabled(false);
    GameObject* c = can("can", {0, 1, 1});
    weightless(c);
    c->AddComponent<SwitchOff>();
    auto* afterSwitch = c->AddComponent<ContactLog>();
    body(b).setVelocity({0, 0, 10});
    step(10);
    EXPECT_TRUE(afterSwitch->calls.empty());
    EXPECT_FALSE(c->activeInHierarchy());
    // The switched-off can is out of the physics: the contact ends and the ball flies on.
    EXPECT_EQ(disabled->calls, (std::vector<std::string>{"enter can", "exit can"}));
    step(10);
    EXPECT_GT(b->transform().position().z, 1.5f);
}

TEST_F(PhysicsScene, SwitchingAColliderOffEndsItsContacts) {
    GameObject* floor = staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* b = ball("ball", {0, 0.1f, 0});
    auto* log = b->AddComponent<ContactLog>();
    step(60);
    ASSERT_EQ(log->calls, (std::vector<std::string>{"enter floor"}));
    ASSERT_TRUE(body(b).IsSleeping()) << "resting contacts stand while the ball sleeps";
    floor->GetComponent<BoxCollider>()->setEnabled(false);
    step(30);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"enter floor", "exit floor"}));
    EXPECT_LT(b->transform().position().y, -0.5f) << "nothing holds it up any more";
}

TEST_F(PhysicsScene, MovingAStaticColliderWakesWhatRestsOnIt) {
    GameObject* shelf = staticBox("shelf", {0, 0.5f, 0}, {1, 1, 1});
    GameObject* b = ball("ball", {0, 1.1f, 0});
    step(60);
    ASSERT_TRUE(body(b).IsSleeping());
    shelf->transform().setPosition({0, 0.0f, 0});
    step(30);
    EXPECT_NEAR(b->transform().position().y, 0.6f, 0.02f) << "it followed the shelf down";
}

TEST_F(PhysicsScene, ARolledBallComesToRest) {
    staticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* b = ball("ball", {0, 0.1f, 0});
    body(b).setVelocity({0, 0, 2});
    step(20);
    EXPECT_GT(glm::length(body(b).angularVelocity()), 5.0f) << "it rolls rather than slides";
    step(500);
    EXPECT_TRUE(body(b).IsSleeping());
    EXPECT_LT(b->transform().position().z, 15.0f);
}

// Rolled along the floor, a ball and a can on its side roll rather than slide, and their
// rolling resistance brings them to rest about where Bullet's own rows of it, one set per
// contact point, do.
TEST_F(PhysicsScene, RolledRoundThingsComeToRestWhereTheirResistanceStopsThem) {
    const struct Case {
        const char* name;
        bool ball;  // else a can lying across the way
        float expectedMetres;
    } cases[] = {
        // From 2 m/s, sliding at first.
        {"ball", true, 0.92f},
        {"can", false, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* floor = staticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
        GameObject* b = c.ball ? ball("ball", {0, 0.1f, 0}) : can("can", {0, kCanRadius, 0});
        if (!c.ball) body(b).setRotation(glm::quat(glm::radians(glm::vec3(0, 0, 90))));
        body(b).setVelocity({0, 0, 2});
        step(20);
        EXPECT_GT(glm::length(body(b).angularVelocity()), 5.0f) << "it rolls rather than slides";
        step(500);
        EXPECT_TRUE(body(b).IsSleeping());
        EXPECT_NEAR(b->transform().position().z, c.expectedMetres, 0.35f * c.expectedMetres);
        world().DestroyImmediate(floor);
        world().DestroyImmediate(b);
        step();
    }
}

// A trigger carried by a kinematic body is always awake; what it passes over sleeps.
TEST_F(PhysicsScene, ATriggerOnAMovingBodyMeetsAndLeavesASleepingBody) {
    staticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* b = ball("ball", {0, 0.1f, 0});
    step(60);
    ASSERT_TRUE(body(b).IsSleeping());
    GameObject* carrier = world().CreateObject("carrier");
    carrier->transform().setPosition({-3, 0.3f, 0});
    carrier->AddComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* sensor = world().CreateObject("sensor", carrier);
    sensor->AddComponent<BoxCollider>(glm::vec3(0.5f))->setIsTrigger(true);
    auto* log = sensor->AddComponent<ContactLog>();
    for (int i = 0; i < 60; ++i) {
        body(carrier).MovePosition({-3.0f + 0.1f * static_cast<float>(i + 1), 0.3f, 0});
        step();
    }
    EXPECT_EQ(log->calls, (std::vector<std::string>{"trigger enter ball", "trigger exit ball"}));
    EXPECT_EQ(physics().touchingPairCount(), 1u) << "only the ball on the floor";
}

// A trigger on a body that stays put (kinematic, or asleep) is not looked at again against what
// rests, yet still hears a static that moves into it, and keeps what it holds meanwhile.
class RestingTrigger : public PhysicsScene, public ::testing::WithParamInterface<bool> {};

TEST_P(RestingTrigger, HearsStaticsThatMoveAndKeepsWhatItHolds) {
    const bool kinematicCarrier = GetParam();
    GameObject* carrier = world().CreateObject("carrier");
    carrier->transform().setPosition({0, 2.0f, 0});
    auto* rb = carrier->AddComponent<Rigidbody>();
    rb->setIsKinematic(kinematicCarrier);
    rb->setUseGravity(false);
    GameObject* sensor = world().CreateObject("sensor", carrier);
    sensor->AddComponent<BoxCollider>(glm::vec3(0.5f))->setIsTrigger(true);
    auto* log = sensor->AddComponent<ContactLog>();
    GameObject* held = staticBox("held", {0, 2.0f, 0}, {0.2f, 0.2f, 0.2f});
    // Just clear of the sensor, near enough that their bounds overlap: Bullet keeps the pair.
    GameObject* wall = staticBox("wall", {0.38f, 2.0f, 0}, {0.2f, 0.2f, 0.2f});
    step(120);
    if (!kinematicCarrier) {
        ASSERT_TRUE(rb->IsSleeping());
    }
    EXPECT_EQ(log->calls, (std::vector<std::string>{"trigger enter held"}));
    wall->transform().setPosition({0.2f, 2.0f, 0});
    step(5);
    held->transform().setPosition({0, 5.0f, 0});
    step(120);
    wall->transform().setPosition({3, 2.0f, 0});
    step(5);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"trigger enter held", "trigger enter wall", "trigger exit held",
                                                     "trigger exit wall"}));
}

INSTANTIATE_TEST_SUITE_P(Contacts, RestingTrigger, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "kinematic" : "asleep"; });


// A can that crosses a turned box trigger wholly inside it is held all the way across and
// leaves it only once no part of it is inside any more, through a long side or a short one.
TEST_F(PhysicsScene, ACanDeepInsideATurnedTriggerStaysInUntilItIsOut) {
    const glm::vec3 zoneSize{3.0f, 1.0f, 1.4f};
    const struct Case {
        float turnDegrees;
        glm::vec3 way;  // in the zone's own axes
        bool lying;     // on its side, its axis along the way
    } cases[] = {{0.0f, {1, 0, 0}, false}, {35.0f, {1, 0, 0}, false}, {35.0f, {1, 0, 0}, true},
                 {90.0f, {0, 0, 1}, false}, {90.0f, {0, 0, -1}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turnDegrees);
        GameObject* zone = staticBox("zone", {0, 0, 0}, zoneSize);
        zone->transform().setEulerAngles({0, c.turnDegrees, 0});
        zone->GetComponent<BoxCollider>()->setIsTrigger(true);
        auto* log = zone->AddComponent<ContactLog>();
        const glm::quat turn = zone->transform().rotation();
        const glm::vec3 along = turn * c.way;
        GameObject* tin = can("tin", along * -0.3f);
        const glm::quat axisAlong = glm::quat(glm::vec3(0, 1, 0), c.way);
        if (c.lying) tin->transform().setRotation(turn * axisAlong);
        weightless(tin);
        body(tin).setVelocity(along * 1.0f);
        float exitedAt = -1.0f;
        for (int i = 0; i < 150 && exitedAt < 0.0f; ++i) {
            step();
            if (log->triggerExits > 0) exitedAt = glm::dot(tin->transform().position(), along);
        }
        EXPECT_EQ(log->triggerEnters.size(), 1u);
        EXPECT_EQ(log->triggerExits, 1);
        // The can's far side leaves the zone at the zone's half size that way plus its own half
        // width; Bullet lets go of the last contact a few steps later.
        const float zoneHalf = glm::dot(glm::abs(c.way), zoneSize) / 2;
        const float halfWidth = c.lying ? kCanHeight / 2 : kCanRadius;
        EXPECT_GT(exitedAt, zoneHalf + halfWidth - 0.03f);
        EXPECT_LT(exitedAt, zoneHalf + halfWidth + 0.15f);
        world().DestroyImmediate(zone);
        world().DestroyImmediate(tin);
        step();
    }
}

// A kinematic box that turns partly inside a box trigger stays in it, and leaves it once lifted
// clear, whichever way it is turned then.
TEST_F(PhysicsScene, ATurningBoxPartlyInATriggerStaysInUntilLiftedClear) {
    const float zoneTop = 0.5f, tableHalfHeight = 0.55f;
    GameObject* zone = staticBox("zone", {0, zoneTop / 2, 0}, {4, zoneTop, 4});
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    auto* log = zone->AddComponent<ContactLog>();
    for (const float tilt : {0.0f, 20.0f}) {
        SCOPED_TRACE(tilt);
        log->calls.clear();
        log->triggerExits = 0;
        GameObject* table = world().CreateObject("table");
        float height = zoneTop + tableHalfHeight - 0.15f;
        table->transform().setPosition({0, height, 0});
        table->AddComponent<Rigidbody>()->setIsKinematic(true);
        table->AddComponent<BoxCollider>(glm::vec3(1.0f, 2 * tableHalfHeight, 1.0f));
        const auto turned = [tilt](int i) {
            return glm::angleAxis(glm::radians(3.0f * static_cast<float>(i)), glm::vec3(0, 1, 0)) *
                   glm::angleAxis(glm::radians(tilt), glm::vec3(1, 0, 0));
        };
        int i = 0;
        for (; i < 100; ++i) {
            body(table).MoveRotation(turned(i));
            step();
        }
        EXPECT_EQ(log->calls, (std::vector<std::string>{"trigger enter table"}));
        // The lowest corner of the table as it is turned now.
        const auto lowest = [&] {
            const glm::quat q = table->transform().rotation();
            float low = 1e9f;
            for (int c = 0; c < 8; ++c) {
                const glm::vec3 corner(c & 1 ? 0.5f : -0.5f, c & 2 ? tableHalfHeight : -tableHalfHeight, c & 4 ? 0.5f : -0.5f);
                low = std::min(low, (q * corner).y);
            }
            return table->transform().position().y + low;
        };
        float leftAt = -1.0f;
        for (int k = 0; k < 100 && leftAt < 0.0f; ++k, ++i) {
            height += 0.005f;
            body(table).MovePosition({0, height, 0});
            body(table).MoveRotation(turned(i));
            step();
            if (log->triggerExits > 0) leftAt = lowest();
        }
        EXPECT_EQ(log->triggerExits, 1);
        EXPECT_GT(leftAt, zoneTop - 0.01f);
        EXPECT_LT(leftAt, zoneTop + 0.1f);
        world().DestroyImmediate(table);
        step();
    }
}

// A kinematic box that stands still keeps its bounds from step to step; grown, or moved by a
// hair, where it stands, the new bounds count at once: it meets the ball now in its way.
TEST_F(PhysicsScene, AStillKinematicBoxMeetsWhatItGrowsOrShiftsInto) {
    for (const bool grow : {true, false}) {
        SCOPED_TRACE(grow ? "grown" : "shifted");
        GameObject* floor = staticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
        GameObject* ball = this->ball("ball", {0.8f, 0.1f, 0});
        GameObject* block = staticBox("block", {0, 0.5f, 0}, {1.0f, 1.0f, 1.0f});
        auto* rb = block->AddComponent<Rigidbody>();
        rb->setIsKinematic(true);
        rb->setUseGravity(false);
        auto* log = block->AddComponent<ContactLog>();
        step(60);
        ASSERT_TRUE(body(ball).IsSleeping());
        ASSERT_TRUE(log->enters.empty());
        if (grow) {
            block->GetComponent<BoxCollider>()->setSize({1.8f, 1.0f, 1.0f});
        } else {
            block->transform().setPosition({0.3f, 0.5f, 0});
        }
        step(3);
        ASSERT_EQ(log->enters.size(), 1u);
        EXPECT_EQ(log->enters[0].gameObject, ball);
        world().DestroyImmediate(floor);
        world().DestroyImmediate(ball);
        world().DestroyImmediate(block);
        step();
    }
}

// Round bodies near other shapes, their bounds overlapping but apart, are told of the touch
// the step they meet, whichever way the shapes are turned.
TEST_F(PhysicsScene, NearButApartShapesMeetOnTime) {
    const struct Case {
        const char* name;
        bool ballMoves;       // else a can
        glm::vec3 canTurn;    // degrees
        bool otherIsCan;      // else a box
        float otherYaw;       // degrees
        float halfWidths;     // of both along the way, in metres
        glm::vec3 boxSize{1.0f};
    } cases[] = {
        {"ball to box", true, {0, 0, 0}, false, 0.0f, 0.1f + 0.5f},
        {"standing can to can", false, {0, 0, 0}, true, 0.0f, 2 * kCanRadius},
        {"lying can to turned box", false, {0, 0, 90}, false, 30.0f, kCanHeight / 2 + 0.5f},
        {"ball to lying can", true, {0, 0, 0}, true, 0.0f, 0.1f + kCanRadius},
        {"standing can to the end of a turned beam", false, {0, 0, 0}, false, 90.0f, 1.0f + kCanRadius, {2, 0.4f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::quat yaw(glm::radians(glm::vec3(0, c.otherYaw, 0)));
        const glm::vec3 way = yaw * glm::vec3(-1, 0, 0);
        GameObject* other = c.otherIsCan ? can("other", {0, 2, 0}) : staticBox("other", {0, 2, 0}, c.boxSize);
        if (c.otherIsCan) {
            weightless(other);
            // Lying across the way, so the ball meets its round side.
            if (c.ballMoves) body(other).setRotation(glm::quat(glm::radians(glm::vec3(90, 0, 0))));
        } else {
            other->transform().setRotation(yaw);
        }
        // Their bounds overlap (Bullet pads them by a few centimetres), the shapes do not touch.
        const glm::vec3 start = glm::vec3(0, 2, 0) - way * (c.halfWidths + 0.03f);
        GameObject* mover = c.ballMoves ? ball("mover", start) : can("mover", start);
        weightless(mover);
        body(mover).setRotation(yaw * glm::quat(glm::radians(c.canTurn)));
        auto* log = mover->AddComponent<ContactLog>();
        step(20);
        ASSERT_TRUE(log->enters.empty());
        body(mover).setVelocity(way * 0.1f);
        float gapAtTouch = 1.0f;
        for (int i = 0; i < 100 && log->enters.empty(); ++i) {
            step();
            if (!log->enters.empty())
                gapAtTouch = glm::dot(mover->transform().position() - other->transform().position(), -way) - c.halfWidths;
        }
        ASSERT_EQ(log->enters.size(), 1u);
        EXPECT_NEAR(gapAtTouch, 0.0f, 0.007f);
        world().DestroyImmediate(other);
        world().DestroyImmediate(mover);
        step();
    }
}

// A stack woken by a blow keeps its resting contacts: no exit and enter again for cans that
// stayed put, and the pairs of the cans that fell end.
TEST_F(PhysicsScene, AWokenStackKeepsTheContactsThatStillTouch) {
    staticBox("stand", {0, 0.5f, 0}, {2.0f, 1.0f, 1.0f});
    GameObject* left = can("left", {-0.3f, 1.0f + kCanHeight / 2, 0});
    GameObject* right = can("right", {0.3f, 1.0f + kCanHeight / 2, 0});
    GameObject* top = can("top", {0.3f, 1.0f + kCanHeight * 1.5f + 0.005f, 0});
    auto* leftLog = left->AddComponent<ContactLog>();
    auto* rightLog = right->AddComponent<ContactLog>();
    step(100);
    ASSERT_TRUE(body(left).IsSleeping());
    ASSERT_TRUE(body(top).IsSleeping());
    const std::size_t resting = physics().touchingPairCount();
    EXPECT_EQ(resting, 3u);
    body(top).AddForce({0, 0, 3.0f}, ForceMode::VelocityChange);
    step(100);
    EXPECT_EQ(leftLog->calls, (std::vector<std::string>{"enter stand"})) << "left was never touched";
    EXPECT_EQ(rightLog->calls, (std::vector<std::string>{"enter stand", "enter top", "exit top"}));
    EXPECT_LT(top->transform().position().y, 1.0f) << "the top can fell off";
}

std::vector<float> simulateThrowIntoPyramid() {
    Engine engine;
    World& world = engine.world();
    auto make = [&world](const char* name, glm::vec3 at) {
        GameObject* o = world.CreateObject(name);
        o->transform().setPosition(at);
        return o;
    };
    make("stand", {0, 0.5f, 2})->AddComponent<BoxCollider>(glm::vec3(2, 1, 1));
    std::vector<GameObject*> moving;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 4 - row; ++i) {
            GameObject* c = make("can", {(i - (3 - row) * 0.5f) * 0.25f, 1.0f + kCanHeight * (row + 0.5f), 2});
            c->AddComponent<Rigidbody>()->setMass(0.25f);
            c->AddComponent<CylinderCollider>(kCanRadius, kCanHeight);
            moving.push_back(c);
        }
    GameObject* b = make("ball", {0.05f, 1.3f, 0});
    auto* rb = b->AddComponent<Rigidbody>();
    rb->setMass(0.45f);
    b->AddComponent<SphereCollider>(0.1f);
    moving.push_back(b);
    rb->setVelocity({0, 1, 14});
    for (int i = 0; i < 150; ++i) engine.Frame(1.0 / 60);
    std::vector<float> out;
    for (GameObject* o : moving) {
        const glm::vec3 p = o->transform().position();
        const glm::quat q = o->transform().rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminism, SameInputsGiveBitIdenticalPositions) {
    const std::vector<float> first = simulateThrowIntoPyramid();
    const std::vector<float> second = simulateThrowIntoPyramid();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The throw did something: cans were knocked off the stand (its top is at 1 m).
    int fallen = 0;
    for (std::size_t i = 0; i + 7 < first.size(); i += 7) fallen += first[i + 1] < 1.0f ? 1 : 0;
    EXPECT_GT(fallen, 0);
}

}  // namespace
}  // namespace physics_test
