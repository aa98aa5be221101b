#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "game/play/obstacles/auto_move_and_rotate_around.h"
#include "game/play/obstacles/destroy.h"
#include "game/play/obstacles/destroy_game_object.h"
#include "game/play/obstacles/disable_it.h"
#include "game/play/obstacles/float.h"
#include "game/play/obstacles/moveing.h"
#include "game/play/obstacles/object_auto_destroy.h"
#include "game/play/obstacles/rest_after_settling.h"
#include "game/play/obstacles/rotate_around_custom.h"
#include "game/play/obstacles/rotator.h"
#include "game/play/score_object.h"

namespace {

class MoversTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::GameObject* make(const char* name, glm::vec3 at = {0, 0, 0}) {
        auto* go = engine.world().CreateObject(name);
        go->transform().setPosition(at);
        return go;
    }
};

TEST_F(MoversTest, FloatAndMoveingSwingHalfTheirSizeEachWay) {
    auto* bob = make("bob", {1, 2, 3});
    bob->AddComponent<Float>();  // Height 0.2
    auto* slide = make("slide", {1, 2, 3});
    slide->AddComponent<Moveing>();  // Width 0.2
    float yMin = 9, yMax = -9, xMin = 9, xMax = -9;
    for (int i = 0; i < 240; ++i) {
        engine.StepFrames(1);
        const glm::vec3 b = bob->transform().position(), s = slide->transform().position();
        yMin = std::min(yMin, b.y), yMax = std::max(yMax, b.y);
        xMin = std::min(xMin, s.x), xMax = std::max(xMax, s.x);
        ASSERT_FLOAT_EQ(b.x, 1);
        ASSERT_FLOAT_EQ(s.y, 2);
    }
    EXPECT_NEAR(yMax, 2.1f, 2e-3);
    EXPECT_NEAR(yMin, 1.9f, 2e-3);
    EXPECT_NEAR(xMax, 1.1f, 2e-3);
    EXPECT_NEAR(xMin, 0.9f, 2e-3);
}

// The physics sees a slider at each step where the step's time has it: the stand moves at its
// true speed in every step, not by the one or two frames that happened to fall between steps.
TEST_F(MoversTest, AKinematicSliderMovesAtItsSpeedInEveryPhysicsStep) {
    for (const double fps : {60.0, 45.0, 15.0}) {
        engine::Engine e;
        auto* stand = e.world().CreateObject("stand");
        stand->transform().setPosition({0, 1, 0});
        stand->AddComponent<engine::BoxCollider>(glm::vec3(0.9f, 0.1f, 0.5f));
        auto* body = stand->AddComponent<engine::Rigidbody>();
        body->setIsKinematic(true);
        auto* slide = stand->AddComponent<Moveing>();
        slide->Width = 1.0f;
        slide->Speed = 1.72f;
        for (int i = 0; i < static_cast<int>(fps); ++i) e.Frame(1.0 / fps);
        const float step = e.clock().fixedDeltaTime();
        for (int i = 0; i < static_cast<int>(fps); ++i) {
            const auto before = static_cast<long long>(e.clock().fixedTime() / step + 0.5);
            e.Frame(1.0 / fps);
            if (static_cast<long long>(e.clock().fixedTime() / step + 0.5) == before) continue;
            // The mean speed over the last step.
            const double t = e.clock().fixedTime() - step / 2 + slide->Phase;
            const float expected = static_cast<float>(0.5 * slide->Width * slide->Speed * std::cos(t * slide->Speed));
            ASSERT_NEAR(body->velocity().x, expected, 0.01f) << fps << " fps, frame " << i;
        }
    }
}

// The same for a turntable: every step turns it by the step's share of its rate, however the
// frames fall, and frames in between never add a turn of their own.
TEST_F(MoversTest, AKinematicTurntableTurnsAtItsRateInEveryPhysicsStep) {
    for (const double fps : {60.0, 45.0, 15.0}) {
        engine::Engine e;
        auto* table = e.world().CreateObject("turntable");
        table->transform().setPosition({0, 0.5f, 0});
        table->transform().setEulerAngles({0, 30, 0});
        table->AddComponent<engine::BoxCollider>(glm::vec3(1.0f, 1.0f, 1.0f));
        auto* body = table->AddComponent<engine::Rigidbody>();
        body->setIsKinematic(true);
        auto* turn = table->AddComponent<Rotator>();
        turn->curve = {{0, 1}, {4, 1}};
        turn->speed = 0.63f;
        const float degreesPerSecond = turn->speed * Rotator::kReferenceFrameRate;
        e.Frame(1.0 / fps);  // Start
        const double started = e.clock().time();
        const float step = e.clock().fixedDeltaTime();
        for (int i = 0; i < static_cast<int>(2 * fps); ++i) {
            const auto before = static_cast<long long>(e.clock().fixedTime() / step + 0.5);
            e.Frame(1.0 / fps);
            const double turned = degreesPerSecond * (e.clock().time() - started);
            const glm::quat expected = engine::Transform::eulerToQuat({0, static_cast<float>(30 + turned), 0});
            ASSERT_NEAR(std::fabs(glm::dot(table->transform().rotation(), expected)), 1.0f, 1e-5f)
                << fps << " fps, frame " << i << ": the frame shows the turn of its time";
            // The first steps may fall before the turntable's start.
            if (i < fps / 2 || static_cast<long long>(e.clock().fixedTime() / step + 0.5) == before) continue;
            ASSERT_NEAR(body->angularVelocity().y, glm::radians(degreesPerSecond), 0.01f) << fps << " fps, frame " << i;
        }
    }
}

// A body placed at rest is put to sleep once it had its moment to settle, even while it still
// creeps a little faster than the physics would let it sleep; one falling or moving on is left.
TEST_F(MoversTest, RestAfterSettlingSleepsOnlyWhatRestsOnceSettled) {
    struct Case {
        const char* name;
        float height;      // of the can's centre above the floor's top
        float drift;       // m/s along x, kept without gravity or drag
        bool asleep;
    } cases[] = {{"creeping", 1.0f, 0.2f, true},
                 {"moving on", 1.0f, 1.0f, false},
                 {"dropped from high", 8.0f, 0.0f, false}};
    auto* floor = make("floor", {0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>(glm::vec3(20, 1, 20));
    std::vector<engine::Rigidbody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto* can = make(c.name, {-4.0f + 3.0f * static_cast<float>(i), c.height, 0});
        can->AddComponent<engine::CylinderCollider>(0.12f, 0.3f);
        auto* body = can->AddComponent<engine::Rigidbody>();
        body->setMass(0.25f);
        body->setAngularDrag(0.0f);
        body->setUseGravity(c.drift == 0.0f);
        can->AddComponent<RestAfterSettling>();
        bodies.push_back(body);
    }
    engine.StepFrames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) bodies[i]->setVelocity({cases[i].drift, 0, 0});
    engine.StepSeconds(RestAfterSettling::kSettleSeconds + 0.1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(bodies[i]->IsSleeping(), cases[i].asleep) << cases[i].name;
}

TEST_F(MoversTest, AutoMoveReversesItsTurnAtFourThenEveryTwoSeconds) {
    auto* pivot = make("pivot");
    auto* arm = make("arm", {1, 0, 0});
    auto* mover = arm->AddComponent<AutoMoveAndRotateAround>();
    mover->axis = pivot;
    mover->starting = true;
    mover->rotateDegreesPerSecond.value = {0, 0, 10};
    std::vector<double> flips;
    float last = mover->rotateDegreesPerSecond.value.z;
    engine.StepFrames(1);  // Start
    const double started = engine.clock().time();
    while (engine.clock().time() < started + 9.0) {
        engine.StepFrames(1);
        if (mover->rotateDegreesPerSecond.value.z != last) {
            flips.push_back(engine.clock().time() - started);
            last = mover->rotateDegreesPerSecond.value.z;
        }
    }
    ASSERT_EQ(flips.size(), 3u);
    // The padding restarts from 0 at each flip, so each flip may land up to a frame later.
    const double frame = 1.0 / 60;
    const double expected[] = {4, 6, 8};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(flips[i], expected[i] - 1e-6) << i;
        EXPECT_LE(flips[i], expected[i] + (i + 1) * frame + 1e-6) << i;
    }
    // The swing keeps the arm at its distance from the pivot.
    EXPECT_NEAR(glm::length(arm->transform().position()), 1.0f, 1e-3);
}

TEST_F(MoversTest, RotateAroundCustomTurnsTwentyDegreesASecondAboutThePivot) {
    auto* pivot = make("pivot", {0, 1, 5});
    auto* rider = make("rider", {1, 1, 5});
    rider->AddComponent<RotateAroundCustom>()->target = pivot;
    engine.StepSeconds(1.0);
    const glm::vec3 offset = rider->transform().position() - pivot->transform().position();
    EXPECT_NEAR(glm::length(offset), 1.0f, 1e-4);
    EXPECT_NEAR(offset.y, 0.0f, 1e-5);
    const float degrees = glm::degrees(std::atan2(std::fabs(offset.z), offset.x));
    EXPECT_NEAR(degrees, 20.0f, 0.5f);
}

TEST(RotatorCurve, LinearBetweenKeysAndFlatOutside) {
    const std::vector<glm::vec2> keys{{0, 0}, {1, 2}, {3, -2}};
    EXPECT_FLOAT_EQ(Rotator::Evaluate(keys, -1), 0);
    EXPECT_FLOAT_EQ(Rotator::Evaluate(keys, 0.5f), 1);
    EXPECT_FLOAT_EQ(Rotator::Evaluate(keys, 2), 0);
    EXPECT_FLOAT_EQ(Rotator::Evaluate(keys, 10), -2);
    EXPECT_FLOAT_EQ(Rotator::Evaluate({}, 1), 0);
}

TEST(RotatorCurve, IntegralIsTheAreaUnderTheCurveFromZero) {
    const std::vector<glm::vec2> ramp{{0, 0}, {1, 2}, {3, -2}};
    const std::vector<glm::vec2> late{{2, 1}, {4, 3}};
    struct Case {
        const std::vector<glm::vec2>* keys;
        double t;
        double area;
    } cases[] = {
        {&ramp, 0.5, 0.25},  // half-way up the first slope
        {&ramp, 1.0, 1.0},
        {&ramp, 2.0, 2.0},   // back down to 0
        {&ramp, 3.0, 1.0},   // below 0 takes away
        {&ramp, 5.0, -3.0},  // held at -2 after the last key
        {&ramp, -1.0, 0.0},
        {&late, 1.0, 1.0},   // held at the first key's value before it
        {&late, 3.0, 3.5},
        {&late, 6.0, 12.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(Rotator::Integral(*c.keys, c.t), c.area, 1e-6) << c.t;
    EXPECT_EQ(Rotator::Integral({}, 3.0), 0.0);
}

struct RemovalCase {
    const char* name;
    std::function<void(engine::GameObject*)> add;
    double seconds;
    bool destroys;  // otherwise the object is switched off
};

TEST_F(MoversTest, TimedRemovalsActAfterTheirTime) {
    const RemovalCase cases[] = {
        {"objectAutoDestroy", [](engine::GameObject* g) { g->AddComponent<objectAutoDestroy>()->timer = 1.5f; }, 1.5, true},
        {"Destroy", [](engine::GameObject* g) { g->AddComponent<Destroy>()->timeToDestroy = 2.0f; }, 2.0, true},
        {"DestroyGameObject", [](engine::GameObject* g) { g->AddComponent<DestroyGameObject>()->timeToDetroy = 0.7f; },
         0.7, true},
        {"DisableIt", [](engine::GameObject* g) { g->AddComponent<DisableIt>()->timeToDisable = 1.0f; }, 1.0, false},
        {"ScoreObject", [](engine::GameObject* g) { g->AddComponent<ScoreObject>(); }, 1.0, true},
    };
    for (const auto& c : cases) {
        engine::Engine local;
        auto* go = local.world().CreateObject(c.name);
        engine::Ref<engine::GameObject> ref(go);
        go->SetActive(false);  // set the editor values before it wakes up, as a template would
        c.add(go);
        go->SetActive(true);
        local.StepSeconds(c.seconds - 0.1);
        ASSERT_TRUE(ref) << c.name;
        EXPECT_TRUE(ref->activeSelf()) << c.name << " too early";
        local.StepSeconds(0.2);
        if (c.destroys) {
            EXPECT_FALSE(ref) << c.name;
        } else {
            ASSERT_TRUE(ref) << c.name;
            EXPECT_FALSE(ref->activeSelf()) << c.name;
        }
    }
}

TEST_F(MoversTest, ScoreObjectTemplateUnderAnInactiveHolderStays) {
    auto* holder = make("templates");
    holder->SetActive(false);
    auto* score = engine.world().CreateObject("score", holder);
    score->AddComponent<ScoreObject>();
    engine::Ref<engine::GameObject> tmpl(score);
    auto* copy = engine::Instantiate(*score, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    engine::Ref<engine::GameObject> copyRef(copy);
    engine.StepSeconds(1.2);
    EXPECT_TRUE(tmpl);
    EXPECT_FALSE(copyRef);
}

}  // namespace
