// The parachute spawner, the slow fall, the rag doll and the boss, on small scenes of their own
// (and the level scene for the boss's win).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/play/obstacles/boss_level_script.h"
#include "game/play/obstacles/gravity_custom.h"
#include "game/play/obstacles/parachute_spawner.h"
#include "game/play/obstacles/rag_doll_controller.h"
#include "game/play/obstacles/rest_on_landing.h"
#include "level_scene_fixture.h"

namespace {

engine::GameObject* point(engine::Engine& e, const char* name, glm::vec3 at) {
    engine::GameObject* p = e.world().CreateObject(name);
    p->transform().setPosition(at);
    return p;
}

TEST(ParachuteSpawner, DropsAfterATenthThenEveryThreeSecondsUpToItsTotal) {
    engine::Engine engine;
    engine::GameObject* holder = engine.world().CreateObject("templates");
    // The inactive holder keeps the template out of play while the spawner can still copy it.
    holder->SetActive(false);
    engine::GameObject* parachute = engine.world().CreateObject("parachute", holder);
    // Parent of the spawner and of the copies it drops. The loop below detects a drop by this
    // child count growing, so nothing else may be added under it during the run.
    engine::GameObject* level = engine.world().CreateObject("level");
    engine::GameObject* spawnerObject = engine.world().CreateObject("spawner", level);
    // Kept inactive until the lists and the total are filled in, so the component does not wake up
    // with empty settings.
    spawnerObject->SetActive(false);
    auto* spawner = spawnerObject->AddComponent<ParachuteSpawner>();
    // The three x values differ, so a drop's x tells which point was used: -1 is index 0, 0 is
    // index 1 and 1 is index 2.
    for (float x : {-1.0f, 0.0f, 1.0f}) spawner->spawnPosition.emplace_back(point(engine, "at", {x, 3.0f, 6.0f}));
    spawner->parachutes.emplace_back(parachute);
    spawner->numberOfTotalParachuteToBeSpawn = 3;
    spawnerObject->SetActive(true);

    std::vector<double> drops;
    std::vector<float> xs;
    // Twelve seconds is long enough to catch a drop too many: with a total of 3 the last falls at
    // 6.1 s, and a fourth would have come at 9.1 s.
    for (int i = 0; i < 12 * 60; ++i) {
        const std::size_t before = level->childCount();
        engine.StepFrames(1);
        if (level->childCount() > before) {
            drops.push_back(engine.clock().time());
            xs.push_back(level->child(level->childCount() - 1)->transform().position().x);
        }
    }
    ASSERT_EQ(drops.size(), 3u);
    const double frame = 1.0 / 60;
    // The time is read after the frame in which the drop happened, so it may be off by up to one
    // frame.
    EXPECT_NEAR(drops[0], 0.1, frame + 1e-6);
    EXPECT_NEAR(drops[1], 3.1, frame + 1e-6);
    EXPECT_NEAR(drops[2], 6.1, frame + 1e-6);
    // The drop points in turn 1, 2, 0.
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 1.0f, -1.0f}));
    EXPECT_EQ(spawner->spawnCounter, 3);
    // Reaching the total must also cancel the repeating call, not merely make it do nothing.
    EXPECT_FALSE(spawner->IsInvoking("Spawn"));
}

// One setting of the check flag and whether the object has been destroyed at the last look, 1.0 +
// 5.2 + 10.0 = 16.2 s after the start.
struct FallCase {
    bool check;
    bool goneAt16;
};

TEST(GravityCustom, WithoutCheckItGoesAfterFifteenSecondsWithCheckItFreezesAndStays) {
    for (const FallCase c : {FallCase{false, true}, FallCase{true, false}}) {
        engine::Engine engine;
        engine::GameObject* p = engine.world().CreateObject("parachute");
        p->SetActive(false);
        p->transform().setPosition({0, 50, 0});
        p->AddComponent<engine::BoxCollider>(glm::vec3(0.4f));
        p->AddComponent<engine::Rigidbody>()->setMass(0.2f);
        auto* fall = p->AddComponent<GravityCustom>();
        fall->speed = 0.3f;
        fall->check = c.check;
        p->SetActive(true);
        // The object may be destroyed during the last step, so only this Ref is asked about it
        // there; the raw pointer p is used no later than 6.2 s, before the fifteen seconds are up.
        engine::Ref<engine::GameObject> ref(p);
        engine.StepSeconds(1.0);
        const float v = p->GetComponent<engine::Rigidbody>()->velocity().y;
        // Its own pull: g * m * speed, much weaker than the engine's gravity.
        EXPECT_NEAR(v, -9.81f * 0.2f * 0.3f * 1.0f, 0.1f) << c.check;
        EXPECT_FALSE(p->GetComponent<engine::Rigidbody>()->useGravity());
        // Now 6.2 s in. With check set, the body must by this time be kinematic, which is what
        // keeps it hanging there, and stopForAWhile must be cleared again.
        engine.StepSeconds(5.2);
        if (c.check) {
            EXPECT_TRUE(p->GetComponent<engine::Rigidbody>()->isKinematic());
            EXPECT_FALSE(fall->stopForAWhile);
        }
        engine.StepSeconds(10.0);
        EXPECT_EQ(!ref, c.goneAt16) << c.check;
    }
}

// A parachute crate as the levels drop them: a light box under its own weak pull.
engine::Rigidbody* dropCrate(engine::Engine& e, glm::vec3 at, bool restsOnLanding) {
    engine::GameObject* crate = e.world().CreateObject("crate");
    // Activated only once the collider, mass and pull are all in place, so the components wake up
    // fully set.
    crate->SetActive(false);
    crate->transform().setPosition(at);
    crate->AddComponent<engine::BoxCollider>(glm::vec3(0.45f, 0.55f, 0.45f));
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->setMass(0.2f);
    // The pull is 9.81 * 0.2 * 0.31, about 0.61 m/s². From 2.9 m that takes sqrt(2 * 2.9 / 0.61),
    // about 3.1 s.
    crate->AddComponent<GravityCustom>()->speed = 0.31f;
    if (restsOnLanding) crate->AddComponent<RestOnLanding>();
    crate->SetActive(true);
    return body;
}

struct Landing {
    // Stays at -1 if the crates never sleep at the same time, so callers must check for a positive
    // value before comparing times.
    double asleepAfter = -1.0;  // s from the drop until the dropped crate and what it hit sleep
    float heightAsleep = 0.0f;  // of the dropped crate, when it first slept
    glm::vec3 dropped{0.0f}, below{0.0f};  // where both rest in the end
};

// One crate dropped from 2.9 m, as high as the levels drop them, onto the floor, or onto a crate already asleep there.
Landing landCrate(bool onCrate, bool restsOnLanding) {
    engine::Engine engine;
    // The floor is 1 m thick with its centre at -0.5, which puts its top at y = 0.
    engine::GameObject* floor = point(engine, "floor", {0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>(glm::vec3(6, 1, 6));
    // Placed exactly in contact, half of its 0.55 m height above the floor, so it has no fall of
    // its own and can be asleep before the other is dropped.
    engine::Rigidbody* below = onCrate ? dropCrate(engine, {0, 0.275f, 0}, restsOnLanding) : nullptr;
    if (below) {
        engine.StepSeconds(1.5);
        EXPECT_TRUE(below->IsSleeping());
    }
    // Height of the dropped crate's centre at rest: 0.55 / 2 = 0.275 on the floor, or 0.55 + 0.275
    // = 0.825 on the other crate.
    const float top = onCrate ? 0.825f : 0.275f;
    engine::Rigidbody* dropped = dropCrate(engine, {0.02f, top + 2.9f, 0}, restsOnLanding);
    engine.StepFrames(1);
    Landing out;
    const double start = engine.clock().time();
    // Runs the full 8 s even after the crates sleep. Only the first moment of sleep is recorded,
    // while the final positions are read at the end, so a crate that woke and moved again would
    // show up there.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        engine.StepFrames(1);
        const bool asleep = dropped->IsSleeping() && (!below || below->IsSleeping());
        if (asleep && out.asleepAfter < 0.0) {
            out.asleepAfter = engine.clock().time() - start;
            out.heightAsleep = dropped->position().y;
        }
    }
    out.dropped = dropped->position();
    if (below) out.below = below->position();
    EXPECT_TRUE(dropped->IsSleeping());
    return out;
}

TEST(RestOnLanding, ALandedCrateSleepsOnceStillAndRestsWhereItWouldHave) {
    for (const bool onCrate : {false, true}) {
        SCOPED_TRACE(onCrate ? "on a crate" : "on the floor");
        // The same drop without RestOnLanding is the yardstick: the component may bring sleep
        // forward but must not change where the crates end up.
        const Landing alone = landCrate(onCrate, false);
        const Landing resting = landCrate(onCrate, true);
        // Rules out the -1 of a run that never slept; for the resting crate it would otherwise
        // pass as an early sleep.
        ASSERT_GT(alone.asleepAfter, 0.0);
        ASSERT_GT(resting.asleepAfter, 0.0);
        // Falling 2.9 m under the weak pull takes about 3 s; it sleeps soon after it stops,
        // and never at the top of its hop.
        EXPECT_LT(resting.asleepAfter, alone.asleepAfter - 0.15);
        const float restHeight = onCrate ? 0.825f : 0.275f;
        EXPECT_NEAR(resting.heightAsleep, restHeight, 0.0015f);
        EXPECT_NEAR(glm::distance(resting.dropped, alone.dropped), 0.0f, 0.0015f);
        // On the bare floor there is no lower crate and both values stay at zero, so this compares
        // something only in the second round.
        EXPECT_NEAR(glm::distance(resting.below, alone.below), 0.0f, 0.0015f);
    }
}

TEST(RagDollController, HoldsItsLimbsUntilSetLooseThenEveryLimbFalls) {
    engine::Engine engine;
    engine::GameObject* figure = engine.world().CreateObject("figure");
    figure->transform().setPosition({0, 20, 0});
    figure->AddComponent<engine::Animator>();
    std::vector<engine::GameObject*> limbs;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* limb = engine.world().CreateObject("limb", figure);
        // Spread 0.5 m apart along x with boxes of 0.2 m, so the limbs do not touch and each one
        // falls freely.
        limb->transform().setLocalPosition({0.5f * i, 0, 0});
        limb->AddComponent<engine::BoxCollider>(glm::vec3(0.2f));
        limb->AddComponent<engine::Rigidbody>();
        limbs.push_back(limb);
    }
    auto* doll = figure->AddComponent<RagDollController>();
    engine.StepSeconds(0.5);
    for (auto* limb : limbs) {
        EXPECT_TRUE(limb->GetComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_TRUE(limb->GetComponent<engine::BoxCollider>()->isTrigger());
        // Half a second of free fall would already show here, so an unchanged height proves that
        // the limbs are held.
        EXPECT_NEAR(limb->transform().position().y, 20.0f, 1e-4f);
    }
    doll->ApplyRagdoll();
    EXPECT_FALSE(figure->GetComponent<engine::Animator>()->enabled());
    engine.StepSeconds(0.5);
    for (auto* limb : limbs) {
        EXPECT_FALSE(limb->GetComponent<engine::BoxCollider>()->isTrigger());
        // Free fall for 0.5 s covers about 0.5 * 9.81 * 0.25 = 1.2 m, from 20 to about 18.8, which
        // leaves some room under the limit of 19.
        EXPECT_LT(limb->transform().position().y, 19.0f);
        // Gravity alone gives no speed along z, so this shows that ApplyRagdoll also sets the
        // limbs moving towards negative z.
        EXPECT_LT(limb->GetComponent<engine::Rigidbody>()->velocity().z, 0.0f);
    }
}

class BossTest : public LevelSceneFixture {};

TEST_F(BossTest, ABossOfThreeNeedsThreeBallsAndTheLevelEndsThreeSecondsAfterTheLast) {
    GameManager& gm = loadLevel(MyConstants::kFactory, 0);
    gm.cannum = 1;
    GameManager::totalTarget = 1;
    engine::GameObject* bossObject = engine.world().CreateObject("boss");
    auto* boss = bossObject->AddComponent<BossLevelScript>();
    boss->ballHealth = 3;
    // The boss needs a frame to start before its preferences can be read. Both read 1 here even
    // though ballHealth is 3.
    engine.StepFrames(1);
    EXPECT_EQ(engine.prefs().GetInt(BossLevelScript::kBallHealthPref), 1);
    EXPECT_EQ(engine.prefs().GetInt(BossLevelScript::kBallmassPref), 1);
    engine::GameObject* ball = engine.world().CreateObject("ball");
    ball->setTag("Ball");
    // The hit is built by hand and passed straight to the handler, so no physics contact is
    // involved. Only gameObject is filled in, and its tag marks it as a ball.
    engine::Collision hit;
    hit.gameObject = ball;
    for (int i = 0; i < 2; ++i) boss->OnCollisionEnter(hit);
    // Two hits leave a health of 1. Waiting 4 s, longer than the 3 s win delay, shows that no win
    // was started early.
    engine.StepSeconds(4.0);
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelComplete));
    boss->OnCollisionEnter(hit);
    EXPECT_EQ(boss->ballHealth, 0);
    // The checks at 2.9 s and 3.1 s after the last hit enclose the three-second delay from both
    // sides.
    engine.StepSeconds(2.9);
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelComplete));
    engine.StepSeconds(0.2);
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kLevelComplete));
}

// The boss counts as the level's one target: its defeat runs the whole win once, so the last
// ball felling it is a win (no loss follows) and hits on the fallen boss change nothing.
TEST_F(BossTest, TheLastBallFellingTheBossWinsOnceAndLaterHitsChangeNothing) {
    GameManager& gm = loadLevel(MyConstants::kFactory, 0);
    gm.cannum = 1;
    GameManager::totalTarget = 1;
    auto* boss = engine.world().CreateObject("boss")->AddComponent<BossLevelScript>();
    boss->ballHealth = 1;
    engine.StepFrames(1);
    engine::GameObject* ball = engine.world().CreateObject("ball");
    ball->setTag("Ball");
    engine::Collision hit;
    hit.gameObject = ball;
    while (gm.ballsleft > 0) gm.reduceBalls();
    // All balls are already spent when the hit lands, and no frame runs in between, so the win has
    // to overrule the loss that would otherwise follow.
    boss->OnCollisionEnter(hit);
    // Checked before any frame is stepped: the win must be marked within the collision call
    // itself, and only its panel comes later.
    EXPECT_TRUE(gm.isLevelComplete);
    EXPECT_TRUE(gm.Confettie->activeSelf());
    for (int i = 0; i < 3; ++i) boss->OnCollisionEnter(hit);
    // Four hits in all, but the target is counted once and the health stays at 0 instead of going
    // negative.
    EXPECT_EQ(gm.totalCansShooted, 1);
    EXPECT_EQ(boss->ballHealth, 0);
    // Long enough for the win panel, due after 3 s, and for a loss panel to have appeared if one
    // were still pending.
    engine.StepSeconds(6.0);
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kLevelComplete));
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelFail));
    EXPECT_FALSE(gm.isgameover);
}

}  // namespace
