// The physics step of a level through our layer against bare Bullet stepping the same bodies in
// the same run (targets: ratio <= 1.05 at every size, the cost per body no higher at 1,000 cans
// than at 10; a headless level runs >= 500 simulated seconds per wall second). A level: stands carrying ten-can pyramids, a table with four balls, one thrown ball,
// the floor and the bottom trigger.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/internal/box_cylinder_contact.h"
#include "engine/physics/internal/collider_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kTimedSteps = 150;  // three seconds: the throw, the fall, the first cans at rest
constexpr float kCanRadius = 0.12f, kCanHeight = 0.30f, kCanMass = 0.25f;
constexpr float kBallRadius = 0.10f, kBallMass = 0.45f;
constexpr float kFriction = 0.6f;

// Everything a level holds, as plain numbers both builders read.
struct LevelLayout {
    struct Box {
        glm::vec3 center, size;
        bool trigger = false;
    };
    std::vector<Box> statics;
    std::vector<glm::vec3> cans;
    std::vector<glm::vec3> restingBalls;
    glm::vec3 thrownFrom{0.0f, 1.2f, 0.3f};
    glm::vec3 thrownVelocity{0.0f, 2.2f, 11.0f};
};

LevelLayout layoutWith(int canCount) {
    LevelLayout l;
    const int stands = (canCount + 9) / 10;
    const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(stands)))));
    const float width = perRow * 1.6f + 4.0f;
    l.statics.push_back({{0, -0.5f, 4}, {width, 1, width + 8}});                 // floor
    l.statics.push_back({{0, -0.025f, 4}, {width, 0.95f, width + 8}, true});      // bottom trigger
    l.statics.push_back({{0, 0.5f, 0}, {2.4f, 1.0f, 0.8f}});                      // the table
    for (int i = 0; i < 4; ++i) l.restingBalls.push_back({-0.6f + 0.4f * i, 1.0f + kBallRadius, -0.2f});
    int placed = 0;
    for (int s = 0; s < stands; ++s) {
        const float x = (s % perRow - (perRow - 1) * 0.5f) * 1.6f;
        const float z = 5.0f + (s / perRow) * 1.2f;
        // The throw goes at the first stack.
        if (s == 0) l.thrownFrom.x = x;
        l.statics.push_back({{x, 0.5f, z}, {1.2f, 1.0f, 0.6f}});
        for (int row = 0; row < 4 && placed < canCount; ++row)
            for (int i = 0; i < 4 - row && placed < canCount; ++i, ++placed)
                l.cans.push_back({x + (i - (3 - row) * 0.5f) * (2 * kCanRadius + 0.01f),
                                  1.0f + kCanHeight * (row + 0.5f) + 0.001f * row, z});
    }
    return l;
}

// --- Through the engine ------------------------------------------------------------------------

engine::Rigidbody* addBody(engine::Engine& e, const char* name, const glm::vec3& at, float mass) {
    engine::GameObject* o = e.world().CreateObject(name);
    o->transform().setPosition(at);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->setMass(mass);
    // Bare Bullet has no drag: without it both sides integrate the very same motion, so the
    // ratio shows only what our layer costs.
    rb->setAngularDrag(0.0f);
    return rb;
}

engine::Rigidbody* buildEngineLevel(engine::Engine& e, const LevelLayout& l) {
    for (const auto& b : l.statics) {
        engine::GameObject* o = e.world().CreateObject(b.trigger ? "BottomCube" : "stand");
        o->transform().setPosition(b.center);
        o->AddComponent<engine::BoxCollider>(b.size)->setIsTrigger(b.trigger);
    }
    for (const glm::vec3& p : l.cans)
        addBody(e, "can", p, kCanMass)->gameObject()->AddComponent<engine::CylinderCollider>(kCanRadius, kCanHeight);
    for (const glm::vec3& p : l.restingBalls)
        addBody(e, "ball", p, kBallMass)->gameObject()->AddComponent<engine::SphereCollider>(kBallRadius);
    engine::Rigidbody* thrown = addBody(e, "thrown", l.thrownFrom, kBallMass);
    thrown->gameObject()->AddComponent<engine::SphereCollider>(kBallRadius);
    return thrown;
}

// --- Bare Bullet, set up as the engine sets up its world ---------------------------------------

// The engine's shape margins, sleep settings and rolling resistance (the sleep delay is Bullet's process-wide one,
// which the engine's world has set already).
using engine::physics_detail::marginFor;

struct BareLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btRigidBody* thrown = nullptr;

    explicit BareLevel(const LevelLayout& l) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        for (const auto& b : l.statics) {
            auto* shape = box(b.size);
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            o->setFriction(std::sqrt(kFriction));
            o->setRestitution(0);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
            world.addCollisionObject(o.get());
            o->setActivationState(ISLAND_SLEEPING);
            objects.push_back(std::move(o));
        }
        for (const glm::vec3& p : l.cans) {
            auto cylinder = std::make_unique<btCylinderShape>(btVector3(kCanRadius, kCanHeight / 2, kCanRadius));
            cylinder->setMargin(marginFor(std::min(kCanRadius, kCanHeight / 2)));
            addBody(std::move(cylinder), p, kCanMass, std::min(kCanRadius, kCanHeight / 2));
        }
        for (const glm::vec3& p : l.restingBalls) addBody(std::make_unique<btSphereShape>(kBallRadius), p, kBallMass, kBallRadius);
        thrown = addBody(std::make_unique<btSphereShape>(kBallRadius), l.thrownFrom, kBallMass, kBallRadius);
    }

    std::size_t awakeBodies() const {
        std::size_t n = 0;
        for (const auto& o : objects)
            if (btRigidBody::upcast(o.get()) && o->isActive()) ++n;
        return n;
    }

    ~BareLevel() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    btCollisionShape* box(const glm::vec3& size) {
        const btVector3 half(size.x / 2, size.y / 2, size.z / 2);
        auto shape = std::make_unique<btBoxShape>(half);
        shape->setMargin(marginFor(std::min({half.x(), half.y(), half.z()})));
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }

    btRigidBody* addBody(std::unique_ptr<btCollisionShape> shape, const glm::vec3& at, float mass, float inner) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        body->setSleepingThresholds(0.1f, 0.5f);
        body->setFriction(std::sqrt(kFriction));
        body->setRollingFriction(0.02f);
        body->setCcdMotionThreshold(inner);
        body->setCcdSweptSphereRadius(inner * 0.8f);
        btRigidBody* raw = body.get();
        world.addRigidBody(raw);
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(body));
        return raw;
    }
};

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// This thread's CPU time: the other programs of a busy machine do not count.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class Step>
double timed(Step&& step) {
    const double start = threadSeconds();
    step();
    return threadSeconds() - start;
}

// Ours and bare Bullet from fresh scenes, stepped in turns (each step the other one first), so
// both see the same machine; the iteration time is ours.
void BM_PhysicsStepVsBareBullet(benchmark::State& state) {
    const LevelLayout layout = layoutWith(static_cast<int>(state.range(0)));
    double ours = 0.0, bare = 0.0;
    std::size_t bodies = 0, awakeOurs = 0, awakeBare = 0;
    for (auto _ : state) {
        engine::Engine e;
        engine::Rigidbody* thrown = buildEngineLevel(e, layout);
        engine::PhysicsWorld& physics = *engine::PhysicsWorld::of(e);
        physics.fixedStep(kStep);  // builds the Bullet side
        thrown->setVelocity(layout.thrownVelocity);
        BareLevel level(layout);
        level.world.stepSimulation(kStep, 0, kStep);
        level.thrown->setLinearVelocity(btVector3(layout.thrownVelocity.x, layout.thrownVelocity.y, layout.thrownVelocity.z));
        double oursThisRound = 0.0;
        for (int i = 0; i < kTimedSteps; ++i) {
            const auto stepOurs = [&] { oursThisRound += timed([&] { physics.fixedStep(kStep); }); };
            const auto stepBare = [&] { bare += timed([&] { level.world.stepSimulation(kStep, 0, kStep); }); };
            if (i % 2 == 0) {
                stepOurs();
                stepBare();
            } else {
                stepBare();
                stepOurs();
            }
        }
        bodies = physics.bodyCount();
        awakeOurs = 0;
        for (engine::Rigidbody* rb : e.world().FindObjectsOfType<engine::Rigidbody>())
            if (!rb->IsSleeping()) ++awakeOurs;
        awakeBare = level.awakeBodies();
        ours += oursThisRound;
        state.SetIterationTime(oursThisRound);
    }
    const double steps = static_cast<double>(state.iterations()) * kTimedSteps;
    state.counters["ours_us_per_step"] = ours / steps * 1e6;
    state.counters["bare_us_per_step"] = bare / steps * 1e6;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0.0;
    // Linear growth shows as the same cost per body at every size.
    const double perBody = bodies > 0 ? 1e6 / (steps * static_cast<double>(bodies)) : 0.0;
    state.counters["ours_us_per_body"] = ours * perBody;
    state.counters["extra_us_per_body"] = (ours - bare) * perBody;
    // Bodies still awake after the timed steps: a stack that never sleeps costs every step.
    state.counters["awake_ours"] = static_cast<double>(awakeOurs);
    state.counters["awake_bare"] = static_cast<double>(awakeBare);
}
BENCHMARK(BM_PhysicsStepVsBareBullet)->ArgName("cans")->Arg(10)->Arg(40)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole headless frame loop of a 40-can level, thrown ball included.
void BM_HeadlessLevelSpeed(benchmark::State& state) {
    const LevelLayout layout = layoutWith(40);
    constexpr int kFrames = 600;  // ten simulated seconds at 60 frames a second
    double wall = 0.0;
    for (auto _ : state) {
        engine::Engine e;
        engine::Rigidbody* thrown = buildEngineLevel(e, layout);
        e.StepFrames(1);
        thrown->setVelocity(layout.thrownVelocity);
        const auto start = Clock::now();
        e.StepFrames(kFrames);
        const double seconds = secondsOf(Clock::now() - start);
        wall += seconds;
        state.SetIterationTime(seconds);
    }
    const double simulated = static_cast<double>(state.iterations()) * kFrames / 60.0;
    state.counters["simulated_s_per_wall_s"] = wall > 0 ? simulated / wall : 0.0;
}
BENCHMARK(BM_HeadlessLevelSpeed)->UseManualTime()->Unit(benchmark::kMillisecond);

// The contacts of cans with a stand alone, for the poses a level's cans rest in (upright on the
// top, leaning on a rim, lying on the side) and one over the edge, with the box-cylinder algorithm
// and with Bullet's own: the cost of one look at one pair.
struct CansOnAStand {
    btDefaultCollisionConfiguration config;
    engine::physics_detail::BoxCylinderCreateFunc boxCylinder{config};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape standShape{btVector3(10.0f, 0.5f, 1.0f)};
    btCylinderShape canShape{btVector3(kCanRadius, kCanHeight / 2, kCanRadius)};
    btCollisionObject stand;
    std::vector<std::unique_ptr<btCollisionObject>> cans;

    CansOnAStand(bool analytic, int count) {
        if (analytic) boxCylinder.registerOn(dispatcher, config);
        world.setForceUpdateAllAabbs(false);
        standShape.setMargin(marginFor(0.5f));
        canShape.setMargin(marginFor(std::min(kCanRadius, kCanHeight / 2)));
        stand.setCollisionShape(&standShape);
        stand.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)));
        world.addCollisionObject(&stand, 1, 2);
        const btScalar top = 1.0f, sink = 0.002f;
        for (int i = 0; i < count; ++i) {
            const btScalar x = -9.0f + 18.0f * static_cast<btScalar>(i) / static_cast<btScalar>(count);
            btTransform at;
            switch (i % 4) {
                case 0: at = btTransform(btQuaternion(btVector3(1, 0, 1).normalized(), 0.003f), btVector3(x, top + kCanHeight / 2 - sink, 0)); break;
                case 1: at = btTransform(btQuaternion(btVector3(0, 0, 1), 0.5f), btVector3(x, top + 0.1857f - sink, 0)); break;
                case 2: at = btTransform(btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI), btVector3(x, top + kCanRadius - sink, 0)); break;
                default: at = btTransform(btQuaternion::getIdentity(), btVector3(x, top + kCanHeight / 2 - sink, 0.98f)); break;
            }
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&canShape);
            o->setWorldTransform(at);
            world.addCollisionObject(o.get(), 2, 1);
            cans.push_back(std::move(o));
        }
        world.performDiscreteCollisionDetection();  // the manifolds are made
    }
    ~CansOnAStand() {
        for (auto& c : cans) world.removeCollisionObject(c.get());
        world.removeCollisionObject(&stand);
    }
};

void BM_BoxCylinderContacts(benchmark::State& state) {
    constexpr int kCans = 400, kLooks = 50;
    CansOnAStand ours(true, kCans), bullets(false, kCans);
    double oursSeconds = 0.0, bulletSeconds = 0.0;
    for (auto _ : state) {
        const double o = timed([&] { for (int i = 0; i < kLooks; ++i) ours.world.performDiscreteCollisionDetection(); });
        bulletSeconds += timed([&] { for (int i = 0; i < kLooks; ++i) bullets.world.performDiscreteCollisionDetection(); });
        oursSeconds += o;
        state.SetIterationTime(o);
    }
    const double looks = static_cast<double>(state.iterations()) * kLooks * kCans;
    state.counters["ours_ns_per_pair"] = oursSeconds / looks * 1e9;
    state.counters["bullet_ns_per_pair"] = bulletSeconds / looks * 1e9;
    state.counters["ratio"] = bulletSeconds > 0 ? oursSeconds / bulletSeconds : 0.0;
}
BENCHMARK(BM_BoxCylinderContacts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
