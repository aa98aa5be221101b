// The table balls and the throwable items in the real level scene, driven by the finger
// (pointer events through the input queue) or by their operations.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/mesh_renderer.h"
#include "engine/camera/camera.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/launcher/ball_launcher.h"
#include "game/launcher/gameplay_manager.h"
#include "game/launcher/random_throughable_item_ui_manager.h"
#include "game/launcher/random_throughable_object_manager.h"
#include "game/launcher/through_objects.h"
#include "../play/level_scene_fixture.h"

namespace {

// Loads the first factory level anew for each test and works on the launcher of its first table
// ball. The raw pointers belong to the loaded scene and are good only while it stays loaded.
class BallLauncherTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        gm = &loadLevel(MyConstants::kFactory, 1);
        table = gm->ball1.get();
        launcher = table->GetComponent<BallLauncher>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use launcher
        // without checking it.
        ASSERT_NE(launcher, nullptr);
    }

    // Drops the depth and keeps the pixel position, which is what pointer events take.
    glm::vec2 screenOf(const glm::vec3& world) const {
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Gives the first child tagged as a can, or null when there is none. The tests use the result
    // directly, so the level must hold at least one can.
    engine::GameObject* someCan() const {
        for (const auto& c : gm->temptable->children())
            if (c->tag() == "tincan") return c.get();
        return nullptr;
    }
    // Press on the ball, go to `to`, wait `hold` seconds there, let go.
    void drag(engine::GameObject& ball, glm::vec2 to, double hold) {
        // Press, move and release get a frame each, so they arrive as separate steps of one drag.
        // The hold picks the kind of throw: 0 throws straight, while 0.6 seconds over a can locks
        // it as the target and lobs.
        auto* input = engine::InputModule::of(engine);
        const glm::vec2 from = screenOf(ball.transform().position());
        input->QueuePointer(engine::PointerKind::Down, from.x, from.y);
        engine.StepFrames(1);
        input->QueuePointer(engine::PointerKind::Move, to.x, to.y);
        engine.StepFrames(1);
        if (hold > 0) engine.StepSeconds(hold);
        input->QueuePointer(engine::PointerKind::Up, to.x, to.y);
        engine.StepFrames(1);
    }
    // Reads the renderer's switch, which is separate from the object's active flag.
    bool shown(engine::GameObject& ball) const { return ball.GetComponent<engine::MeshRenderer>()->enabled(); }

    GameManager* gm = nullptr;
    engine::GameObject* table = nullptr;
    BallLauncher* launcher = nullptr;
};

TEST_F(BallLauncherTest, AQuickReleaseThrowsStraightAtThePointAndTheBallComesBack) {
    // Six balls become five after the throw, still above three, so the launcher fills again.
    gm->ballsleft = 6;
    engine::GameObject* can = someCan();
    drag(*table, screenOf(can->transform().position()), 0.0);
    EXPECT_EQ(gm->ballsleft, 5);
    // Down straight after the release and up again once the ball is back: the flag tells whether
    // the launcher can throw.
    EXPECT_FALSE(launcher->shoot);
    engine.StepFrames(2);
    ASSERT_TRUE(launcher->shootBall1);
    const glm::vec3 v = launcher->shootBall1->GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_GT(v.z, 8.0f);
    // Back at its place 0.02 s later: more than three balls are left.
    EXPECT_TRUE(launcher->shoot);
    EXPECT_TRUE(shown(*table));
    EXPECT_NEAR(glm::length(table->transform().position() - launcher->ballStartPos), 0.0f, 1e-4f);
}

TEST_F(BallLauncherTest, HoldingOffTheBallLobsOntoTheCanUnderTheFinger) {
    engine::GameObject* can = someCan();
    // The finger rests on the can long enough to lock it, which the next check needs before the
    // arc can be compared.
    drag(*table, screenOf(can->transform().position()), 0.6);
    ASSERT_EQ(launcher->TargetLocked.get(), can);
    engine.StepFrames(2);
    ASSERT_TRUE(launcher->shootBall1);
    // The velocity the arc asks for from where the ball was spawned.
    const float g = engine::PhysicsWorld::of(engine)->gravity().y;
    // Works out the same arc independently, from the ball's resting place to the can, with the
    // signed y part of gravity. The small tolerances below leave room for a can that has shifted
    // slightly since the launch.
    const auto expected = game::launcher::CalculateLaunchData(launcher->ballStartPos, can->transform().position(),
                                                              launcher->heightNew, g);
    ASSERT_TRUE(expected);
    EXPECT_NEAR(launcher->LaunchData.initialVelocity.y, expected->initialVelocity.y, 0.05f);
    EXPECT_NEAR(launcher->LaunchData.timeToTarget, expected->timeToTarget, 0.02f);
}

TEST_F(BallLauncherTest, ALobWithNoArcThrowsStraightAtTheSameAim) {
    engine::GameObject* can = someCan();
    // Setting the target and calling Launch directly skips the finger, so the height can be chosen
    // freely.
    launcher->TargetLocked = can;
    // Neither a negative height nor zero gives an arc to follow. The launch must still produce a
    // finite velocity instead of passing a bad number on to the physics.
    for (float height : {-0.5f, 0.0f}) {
        launcher->heightNew = height;
        launcher->Launch();
        engine.StepFrames(2);
        ASSERT_TRUE(launcher->shootBall1) << height;
        const glm::vec3 v = launcher->shootBall1->GetComponent<engine::Rigidbody>()->velocity();
        const glm::vec3 toCan = glm::normalize(can->transform().position() - launcher->ballStartPos);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << height;
        // A dot product of 0.95 allows about 18 degrees between the throw and the line to the can.
        EXPECT_GT(glm::dot(glm::normalize(v), toCan), 0.95f) << height;
    }
}

TEST_F(BallLauncherTest, NoThrowFromTheBottomFifthOrWhileThrowingIsBlocked) {
    gm->ballsleft = 6;
    // 0.15 of 1920 is 288 pixels, below the fifth of the height at 384, so letting go there
    // cancels the throw and the ball stays drawn.
    drag(*table, {540.0f, 0.15f * 1920.0f}, 0.0);
    EXPECT_EQ(gm->ballsleft, 6);
    EXPECT_TRUE(shown(*table));
    // Throws are blocked while this flag is false, whatever its name suggests. The same drag onto
    // a can would otherwise cost a ball. True is put back at the end.
    MyConstants::isGameOver = false;
    drag(*table, screenOf(someCan()->transform().position()), 0.0);
    EXPECT_EQ(gm->ballsleft, 6);
    MyConstants::isGameOver = true;
}

TEST_F(BallLauncherTest, WithThreeBallsOrFewerTheLauncherStaysEmptyUntilABallIsGivenBack) {
    // The throw brings four down to three, the highest count at which the launcher stays empty.
    gm->ballsleft = 4;
    drag(*table, screenOf(someCan()->transform().position()), 0.0);
    EXPECT_EQ(gm->ballsleft, 3);
    // Far longer than the 0.02 second return, so an empty launcher here is not just a late one.
    engine.StepSeconds(0.5);
    EXPECT_FALSE(shown(*table));
    EXPECT_FALSE(launcher->shoot);
    // The thrown table ball is remembered here, which tells which launcher is waiting to be
    // filled.
    EXPECT_EQ(MyConstants::currentShootedSelectedBall.get(), table);
    launcher->AddBall();  // a green can's gift
    EXPECT_TRUE(shown(*table));
    EXPECT_TRUE(launcher->shoot);
}

class ThrowableItemTest : public BallLauncherTest {
protected:
    // Looks the instance up on each call, so it follows the level that is loaded now.
    RandomThroughableItemUIManager& offer() { return *RandomThroughableItemUIManager::instance; }
};

TEST_F(ThrowableItemTest, TheFirstItemsAreFreeThenEachCostsAVideo) {
    // At 0 the offer is still free. Taking it stores -1, and from then on the offer shows the ad
    // icon and waits for a video.
    engine.prefs().SetInt(MyConstants::freeItemRThroughablePref, 0);
    offer().gameObject()->SetActive(true);
    EXPECT_FALSE(offer().adIcon->activeSelf());
    offer().WatchAd(RandomThroughableItemUIManager::kRewardName);
    EXPECT_EQ(engine.prefs().GetInt(MyConstants::freeItemRThroughablePref), -1);
    EXPECT_FALSE(gm->allBallParent->activeSelf());
    EXPECT_TRUE(gm->allThroughableItemParent->activeSelf());

    // Puts the balls back in view by hand, as a throw of the item would, so the second offer
    // starts from the same state as the first.
    gm->allBallParent->SetActive(true);
    gm->allThroughableItemParent->SetActive(false);
    offer().gameObject()->SetActive(true);
    EXPECT_TRUE(offer().adIcon->activeSelf());
    offer().WatchAd(RandomThroughableItemUIManager::kRewardName);
    // Nothing until the video's reward comes back.
    EXPECT_EQ(MyConstants::whichReward, RandomThroughableItemUIManager::kRewardName);
    EXPECT_TRUE(gm->allBallParent->activeSelf());
    // Called directly in place of a finished video. It swaps the balls for the item and stores
    // 100.
    offer().GaveRewardToUser();
    EXPECT_EQ(engine.prefs().GetInt(MyConstants::freeItemRThroughablePref), 100);
    EXPECT_FALSE(gm->allBallParent->activeSelf());
}

TEST_F(ThrowableItemTest, AnItemThrowCostsNoBallAndBringsTheBallsBack) {
    offer().gameObject()->SetActive(true);
    // Hands over the item without a video; randomValue is then the index of the item that was
    // drawn.
    offer().GaveRewardToUser();
    engine::GameObject* item = RandomThroughableObjectManager::Instance()->throughableObjects[offer().randomValue].get();
    ASSERT_TRUE(item->activeInHierarchy());
    const int balls = gm->ballsleft;
    drag(*item, screenOf(someCan()->transform().position()), 0.0);
    engine.StepFrames(2);
    EXPECT_EQ(gm->ballsleft, balls);
    EXPECT_FALSE(item->activeSelf());
    EXPECT_TRUE(gm->allBallParent->activeSelf());
    EXPECT_FALSE(gm->allThroughableItemParent->activeSelf());
    EXPECT_TRUE(GameplayManager::Instance()->unlockRandomItemButton->activeSelf());
    // The dragged item is hidden after the throw. What flies is the separate object in shootBall1,
    // and that one carries the tag.
    auto* thrower = item->GetComponent<ThroughObjects>();
    ASSERT_TRUE(thrower->shootBall1);
    EXPECT_EQ(thrower->shootBall1->tag(), "ThroughItem");
}

}  // namespace
