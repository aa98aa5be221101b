// The loading screen's ball and the rotating obstacle's clip speed.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/animation.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/ui_anim/animation_speed_handler.h"
#include "game/ui_anim/ball_animation_loading.h"
#include "game/ui_anim/transition_rotate.h"

namespace {

using engine::GameObject;

// A loading scene with a ball 4 units from its target, and a second scene to load.
class LoadingBallTest : public ::testing::Test {
protected:
    // Building happens inside the load, so loader and spin are set once LoadSceneNow(0) returns.
    // The second scene holds a bare object, as the tests only ask whether its index became active.
    void SetUp() override {
        engine.scenes().Register(0, "1-Splash", [this](engine::Engine& e) { build(e); });
        engine.scenes().Register(1, "2-Main", [](engine::Engine& e) { e.world().CreateObject("menu"); });
        engine.scenes().LoadSceneNow(0);
    }

    void build(engine::Engine& e) {
        GameObject* root = e.world().CreateObject("Loading");
        loader = root->AddComponent<BallAnimationLoading>();
        GameObject* ball = e.world().CreateObject("Ball", root);
        spin = ball->AddComponent<TransitionRotate>();
        // An endless spin: with oneTime on, the tween would be removed after its first turn, and
        // the test could not see the loader switch it off.
        spin->to = -360.0f;
        spin->type = TweenType::Loop;
        spin->oneTime = false;
        GameObject* target = e.world().CreateObject("Target", root);
        // 4 units at a speed of 4 make a roll of one second, the number behind the times in the
        // first test.
        target->transform().setPosition({4.0f, 0.0f, 0.0f});
        loader->ball = ball;
        loader->target = target;
        loader->speed = 4.0f;
        loader->b1 = e.world().CreateObject("Knocked1", root);
        loader->b2 = e.world().CreateObject("Knocked2", root);
        loader->b3 = e.world().CreateObject("Go", root);
        // The b objects start hidden and the c objects shown; arrival swaps the two groups.
        for (GameObject* shownLater : {loader->b1.get(), loader->b2.get(), loader->b3.get()}) shownLater->SetActive(false);
        loader->c1 = e.world().CreateObject("CanLow", root);
        loader->c2 = e.world().CreateObject("CanTop", root);
    }

    float ballX() const { return loader->ball->transform().position().x; }

    engine::Engine engine;
    engine::Ref<BallAnimationLoading> loader;
    engine::Ref<TransitionRotate> spin;
};

// The timeline is a wait to 1.25 s, a roll to 2.25 s and the load at 3.25 s. Each step below stops
// a little before or after one of these, so the frame length does not decide the result.
TEST_F(LoadingBallTest, WaitsThenRollsAtItsSpeedKnocksTheCansAndLoadsTheNextScene) {
    engine.StepSeconds(1.2);
    // The flag means "not rolling" more than "arrived": it is true during the wait, false on the
    // way and true again at the target.
    EXPECT_TRUE(loader->reached) << "the ball waits 1.25 s";
    EXPECT_FLOAT_EQ(ballX(), 0.0f);

    engine.StepSeconds(0.55);  // 1.75 s: at most half a second of rolling
    EXPECT_FALSE(loader->reached);
    EXPECT_GT(ballX(), 1.0f);
    // Half a second at speed 4 gives 2 units; one fixed step more is allowed, since movement comes
    // in whole steps.
    EXPECT_LE(ballX(), 4.0f * 0.5f + 4.0f * engine.clock().fixedDeltaTime());
    EXPECT_TRUE(loader->c1->activeSelf());
    EXPECT_FALSE(loader->b1->activeSelf());

    // The roll ends at 1.25 + 1 = 2.25 s, so 0.2 s are left over in which an overshoot would show.
    engine.StepSeconds(0.7);  // 2.45 s: there
    EXPECT_TRUE(loader->reached);
    EXPECT_NEAR(ballX(), 4.0f, 1e-4f) << "it stops on the target, not beyond";
    for (const auto* shown : {&loader->b1, &loader->b2, &loader->b3}) EXPECT_TRUE((*shown)->activeSelf());
    for (const auto* hidden : {&loader->c1, &loader->c2}) EXPECT_FALSE((*hidden)->activeSelf());
    EXPECT_FALSE(spin->enabled()) << "the ball stops spinning";
    // Arrival alone does not change the scene; the load counts from the start of the roll.
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 0);

    // 1.25 + 2 = 3.25 s, so the load has just come due.
    engine.StepSeconds(0.85);  // 3.3 s: 2 s after it set off
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 1);
}

TEST_F(LoadingBallTest, AnOpenQuestionHoldsTheLoad) {
    bool asking = true;
    // The loader asks this function when it is about to load; it answers true throughout, so 4 s,
    // well past 3.25 s, still leave the first scene active.
    loader->holdsLoad = [&asking] { return asking; };
    engine.StepSeconds(4.0);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 0) << "the one who asked moves the game on";
    EXPECT_TRUE(loader->reached) << "the ball still rolls under the question";
}

// Uses its own engine because the fixture registers a second scene. The ball, target and other
// objects are left unset, so the loader must also get through its roll with nothing to move.
TEST(LoadingBallLastScene, StaysWhenThereIsNoNextScene) {
    engine::Engine engine;
    engine.scenes().Register(0, "1-Splash", [](engine::Engine& e) {
        e.world().CreateObject("Loading")->AddComponent<BallAnimationLoading>();
    });
    engine.scenes().LoadSceneNow(0);
    engine.StepSeconds(4.0);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 0);
}

class ObstacleClipTest : public ::testing::Test {
protected:
    // Returns the obstacle still switched off, so each test picks the moment its clip starts by
    // calling SetActive(true).
    AnimationSpeedHandler& obstacle(bool reverse, bool withClip = true) {
        GameObject* o = engine.world().CreateObject("Obstacle");
        // Switched off before the components are added, so that speed and reverseAnim are set
        // before the handler first becomes active.
        o->SetActive(false);
        animation = o->AddComponent<engine::Animation>();
        if (withClip) {
            engine::AnimationClip clip;
            clip.name = AnimationSpeedHandler::kClip;
            clip.length = 2.0f;
            clip.wrapMode = engine::WrapMode::Loop;
            // One full turn about y over the clip's 2 seconds.
            clip.curve("", engine::AnimatedProperty::LocalEuler, {{0.0f, {0, 0, 0, 0}}, {2.0f, {0, 360, 0, 0}}});
            animation->AddClip(clip);
        }
        auto* handler = o->AddComponent<AnimationSpeedHandler>();
        handler->speed = 2.0f;
        handler->reverseAnim = reverse;
        return *handler;
    }
    engine::AnimationState& state() { return *animation->state(AnimationSpeedHandler::kClip); }

    engine::Engine engine;
    engine::Ref<engine::Animation> animation;
};

TEST_F(ObstacleClipTest, PlaysAtItsSpeedFromTheClipsEnd) {
    obstacle(false).gameObject()->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying(AnimationSpeedHandler::kClip));
    EXPECT_FLOAT_EQ(state().speed, 2.0f);
    // The clip is 2 seconds long, so this is its end. No frame has been stepped since the object
    // was shown: speed and time are set during activation itself.
    EXPECT_FLOAT_EQ(state().time, 2.0f);
}

TEST_F(ObstacleClipTest, AReversedOneWaitsThenPlaysBackwards) {
    AnimationSpeedHandler& handler = obstacle(true);
    handler.gameObject()->SetActive(true);
    // The backward start falls between 1.4 s and 1.6 s after showing, and these two steps enclose
    // it.
    engine.StepSeconds(1.4);
    EXPECT_FALSE(animation->isPlaying());
    engine.StepSeconds(0.2);
    EXPECT_TRUE(animation->IsPlaying(AnimationSpeedHandler::kClip));
    EXPECT_FLOAT_EQ(state().speed, -2.0f);
    // Switched off before its start comes, it keeps none for later.
    handler.gameObject()->SetActive(false);
    // Ends the playback from the first half, so that anything playing at the end could only come
    // from a start left pending.
    animation->Stop();
    handler.gameObject()->SetActive(true);
    // Off again with no time passed; the 2 s that follow outlast the wait, so a start that
    // survived would have come due.
    handler.gameObject()->SetActive(false);
    engine.StepSeconds(2.0);
    EXPECT_FALSE(animation->isPlaying());
}

// The Animation is there but has no clip, so the handler must cope with a failed lookup of kClip.
TEST_F(ObstacleClipTest, AnObjectWithoutTheClipIsLeftAlone) {
    obstacle(false, false).gameObject()->SetActive(true);
    engine.StepSeconds(0.5);
    EXPECT_FALSE(animation->isPlaying());
}

}  // namespace
