/*
 * Runs particle effects frame by frame and compares counts, positions, velocities and ages with
 * values worked out from rate, lifetime and gravity. A test builds its effect through one helper,
 * changes further fields, calls Play() and steps the engine; particles appear during a step, so
 * one must pass before there is anything to read. The engine's clock drives all ageing and
 * movement, and each test or table row has an engine of its own so that no particles carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/animation_module.h"
#include "engine/anim/particle_system.h"
#include "engine/object/game_object.h"
#include "engine/runtime/engine.h"

using namespace engine;

namespace {

struct EffectSetup {
    float duration;
    bool looping;
    float rate;
    int burst;
    float lifetime;
};

// Does not call Play(), so a test can still set shape, speed or cap first. The component belongs
// to the engine's world, so the reference must not be used after that engine is gone.
ParticleSystem& makeEffect(Engine& engine, const EffectSetup& s) {
    auto* ps = engine.world().CreateObject("Effect")->AddComponent<ParticleSystem>();
    ps->duration = s.duration;
    ps->looping = s.looping;
    ps->rateOverTime = s.rate;
    ps->burstCount = s.burst;
    ps->startLifetime = s.lifetime;
    return *ps;
}

}  // namespace

TEST(ParticleSystemTest, CountsFollowEmissionAndLifetime) {
    // The counts follow from rate, lifetime and elapsed time. A stream of 10 a second with 2 s
    // lives levels off at 20. One 0.5 s cycle at that rate gives 5, which are still out after 2 s
    // although playing has ended. Forty frames are 0.67 s, so a 0.5 s loop has burst twice, and
    // the first 4 with their 0.75 s lives are still there: 8.
    struct Case {
        const char* name;
        EffectSetup setup;
        int frames;  // at 60 frames a second
        int count;
        bool playing;
    } cases[] = {
        {"a burst, just out", {1.0f, false, 0.0f, 20, 1.0f}, 1, 20, true},
        {"a burst, near the end of its life", {1.0f, false, 0.0f, 20, 1.0f}, 54, 20, true},
        {"a burst, all gone", {1.0f, false, 0.0f, 20, 1.0f}, 66, 0, false},
        {"a steady stream, filling up", {1.0f, true, 10.0f, 0, 2.0f}, 60, 10, true},
        {"a steady stream, full", {1.0f, true, 10.0f, 0, 2.0f}, 240, 20, true},
        {"one cycle of a stream", {0.5f, false, 10.0f, 0, 5.0f}, 120, 5, false},
        {"a looping burst each cycle", {0.5f, true, 0.0f, 4, 0.75f}, 40, 8, true},
    };
    for (const Case& c : cases) {
        Engine engine;
        ParticleSystem& ps = makeEffect(engine, c.setup);
        ps.Play();
        engine.StepFrames(c.frames);
        // One particle of slack, because an emission or a death that falls on a frame boundary can
        // land on either side of it through rounding.
        EXPECT_NEAR(ps.particleCount(), c.count, 1) << c.name;
        EXPECT_EQ(ps.isPlaying(), c.playing) << c.name;
    }
}

TEST(ParticleSystemTest, StopClearAndPauseControlTheEffect) {
    Engine engine;
    ParticleSystem& ps = makeEffect(engine, {1.0f, true, 30.0f, 0, 1.0f});
    // Without the cap, 30 a second living 1 s would reach about 30; 12 are out after some 0.4 s.
    ps.maxParticles = 12;
    ps.Play();
    engine.StepFrames(60);
    EXPECT_EQ(ps.particleCount(), 12);  // capped
    // A plain Stop() ends emission only. The particles already out live on, which is why
    // isPlaying() and isAlive() differ here.
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isAlive());
    engine.StepFrames(10);
    EXPECT_GT(ps.particleCount(), 0);
    // Fifty frames after Stop() are less than a full life, yet enough: the cap was filled about
    // 0.4 s in, so the youngest particle ends near 1.4 s, and frame 110 is past 1.8 s.
    engine.StepFrames(40);
    EXPECT_EQ(ps.particleCount(), 0);  // the last ones lived out their second
    EXPECT_FALSE(ps.isAlive());

    ps.Play();
    engine.StepFrames(10);
    const int before = ps.particleCount();
    engine.clock().setTimeScale(0.0f);  // pausing the game freezes the effect
    engine.StepFrames(30);
    EXPECT_EQ(ps.particleCount(), before);
    engine.clock().setTimeScale(1.0f);
    // With true the particles go at once, so no frame is stepped before the count is read.
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystemTest, ParticlesStartAtTheEffectAndFallWithGravity) {
    Engine engine;
    ParticleSystem& ps = makeEffect(engine, {1.0f, false, 0.0f, 1, 5.0f});
    ps.gameObject()->transform().setPosition({3, 2, 1});
    // With no radius and no speed, gravity alone can move the particle, so its start and its fall
    // can be checked exactly.
    ps.radius = 0.0f;
    ps.startSpeed = 0.0f;
    ps.gravityModifier = 1.0f;
    ps.Play();
    engine.StepFrames(1);
    ASSERT_EQ(ps.particleCount(), 1);
    // A particle is not yet moved in the frame that emits it, hence the exact comparison.
    EXPECT_EQ(ps.particles()[0].position, glm::vec3(3, 2, 1));
    engine.StepFrames(60);  // one second of falling
    // The expected height is 2 - 4.905 = -2.905. The tolerance leaves room for a fall summed up
    // frame by frame.
    EXPECT_NEAR(ps.particles()[0].position.y, 2.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(ps.particles()[0].position.x, 3.0f, 1e-4f);
    // Only effects on active objects are listed for drawing.
    EXPECT_EQ(engine.module<AnimationModule>()->particleSystems().size(), 1u);
    ps.gameObject()->SetActive(false);
    EXPECT_TRUE(engine.module<AnimationModule>()->particleSystems().empty());
}

TEST(ParticleSystemTest, ConeSpraysWithinItsAngleAlongTheObjectsUp) {
    Engine engine;
    ParticleSystem& ps = makeEffect(engine, {1.0f, false, 0.0f, 200, 5.0f});
    ps.shape = ParticleSystem::Shape::Cone;
    ps.angle = 30.0f;
    ps.radius = 0.0f;
    ps.gameObject()->transform().setLocalEulerAngles({0, 0, -90});  // up turned to +x
    ps.Play();
    engine.StepFrames(1);
    // Must stop the test on failure: with an empty list the loop below would pass without checking
    // anything.
    ASSERT_EQ(ps.particleCount(), 200);
    for (const Particle& p : ps.particles()) {
        const glm::vec3 dir = glm::normalize(p.velocity);
        // For a unit vector, x is the cosine of its angle to the +x axis, so lying within 30
        // degrees means x is at least about 0.866.
        EXPECT_GE(dir.x, std::cos(glm::radians(30.0f)) - 1e-3f);
    }
}

TEST(ParticleSystemTest, EachParticleLeavesWhenItsOwnLifeEnds) {
    // Lifetimes spread wide, and more particles than the first store holds: the ones that go
    // first must not hold back or take along the ones that stay.
    Engine engine;
    ParticleSystem& ps = makeEffect(engine, {1.0f, false, 0.0f, 150, 1.0f});
    ps.lifetimeJitter = 0.9f;
    ps.Play();
    engine.StepFrames(1);
    ASSERT_EQ(ps.particleCount(), 150);
    // Copied now, because particles drop out of the list as they die and the bounds below need all
    // 150 lifetimes.
    std::vector<float> lifetimes;
    for (const Particle& p : ps.particles()) lifetimes.push_back(p.lifetime);
    for (int frame = 1; frame <= 120; ++frame) {
        engine.StepFrames(1);
        const float age = static_cast<float>(frame) / 60.0f;
        // Two bounds instead of one exact count: the first counts lives that surely go on, the
        // second those that may. They differ just for a lifetime within 0.0001 s of the current
        // age, where summed frame times and frame / 60 can disagree.
        const auto staying = std::count_if(lifetimes.begin(), lifetimes.end(), [&](float l) { return l > age + 1e-4f; });
        const auto going = std::count_if(lifetimes.begin(), lifetimes.end(), [&](float l) { return l > age - 1e-4f; });
        ASSERT_GE(ps.particleCount(), staying) << "after " << frame << " frames";
        ASSERT_LE(ps.particleCount(), going) << "after " << frame << " frames";
        for (const Particle& p : ps.particles()) ASSERT_LT(p.age, p.lifetime);
    }
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystemTest, ParticlesAskedForLateAreWhereTheirFlightHasTakenThem) {
    Engine engine;
    ParticleSystem& ps = makeEffect(engine, {1.0f, false, 0.0f, 1, 5.0f});
    ps.radius = 0.0f;
    ps.startSpeed = 4.0f;  // straight up along the object's up
    ps.shape = ParticleSystem::Shape::Cone;
    ps.angle = 0.0f;
    ps.gravityModifier = 1.0f;
    ps.Play();
    engine.StepFrames(1);
    engine.StepFrames(30);  // not looked at in between
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles()[0];
    // The 30 frames after the emitting one make 0.5 s. Height is then 2 - 1.226 = 0.774 and speed
    // 4 - 4.905 = -0.905, so the particle is already on its way down.
    const float t = 0.5f;
    EXPECT_NEAR(p.position.y, 4.0f * t - 0.5f * 9.81f * t * t, 0.05f);
    EXPECT_NEAR(p.velocity.y, 4.0f - 9.81f * t, 0.05f);
    EXPECT_NEAR(p.age, t, 1e-3f);
}
