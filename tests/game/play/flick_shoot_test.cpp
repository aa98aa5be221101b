// The swipe throw in the real level scene: what a flick on the ready ball throws, and what it
// does not.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/input/swipe_gesture.h"
#include "engine/physics/rigidbody.h"
#include "game/play/contacts/ball.h"
#include "game/scenes/level_play.h"
#include "game/play/swipe/flick_shoot.h"
#include "level_scene_fixture.h"

namespace {

// Drives the throwing component by calling its gesture handlers directly, with swipes placed on
// the ready ball as the camera sees it.
class FlickShootTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        gm = &loadLevel(MyConstants::kFactory, 1);
        flick = gm->GetComponent<FlickShoot>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // ready ball without checking it again.
        ASSERT_NE(flick, nullptr);
        ASSERT_NE(flick->readyBall(), nullptr);
        ASSERT_TRUE(flick->readyBall()->activeInHierarchy());
    }

    // Projects the ball's world position to the screen, so the swipe starts on the ball wherever
    // the camera puts it. The direction is in screen units, with up positive.
    engine::Swipe swipeFromReadyBall(glm::vec2 direction) const {
        const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(flick->readyBall()->transform().position());
        engine::Swipe s;
        s.startPoint = {at.x, at.y};
        s.direction = direction;
        s.endPoint = s.startPoint + direction;
        return s;
    }

    // A flick of that many seconds, delivered as the gesture host would: start, moves, release.
    void flickFor(float seconds, const engine::Swipe& swipe) {
        flick->OnSwiping(swipe);
        const float now = static_cast<float>(engine.clock().time());
        // The start time is moved back after the swiping call and before the release, so the
        // release measures the wanted duration without any time being stepped. In another order
        // the handlers could work with a different start.
        flick->touchTimeStart = now - seconds;
        flick->OnSwipe(swipe);
    }

    // The speed a thrown ball has after its one-step push.
    glm::vec3 thrownVelocity() {
        // The push needs a physics step before it shows as velocity. If nothing was thrown the
        // result is zero, so the comparison fails instead of the test crashing.
        engine.StepFrames(2);
        Ball* ball = Ball::instance.get();
        if (!ball) return glm::vec3(0.0f);
        return ball->GetComponent<engine::Rigidbody>()->velocity();
    }

    // Both pointers belong to the loaded scene and are set again in SetUp.
    GameManager* gm = nullptr;
    FlickShoot* flick = nullptr;
};

TEST_F(FlickShootTest, TheFlickTimeChoosesTheBandAtItsBoundaries) {
    // A force held for one step gives a speed of force / mass * step, which is what the rows are
    // compared with.
    const float step = engine.clock().fixedDeltaTime();
    const float m = game::play::kThrownBallMass;
    struct Case {
        float seconds;
        float forward;  // newtons of the band's push
    } cases[] = {{0.1f, 1600.0f}, {0.5f, 995.0f}, {1.99f, 995.0f}, {2.0f, 496.0f}};
    for (const auto& c : cases) {
        // Clearing the instance keeps a ball from an earlier row from being measured in place of
        // this one. The count and the ready ball are restored too, because each throw spends a
        // ball and hides the ready one.
        Ball::instance.reset();
        gm->ballsleft = 9;
        flick->readyBall()->SetActive(true);
        flickFor(c.seconds, swipeFromReadyBall({0.0f, 400.0f}));
        // Five percent of the expected speed is allowed for drag.
        const glm::vec3 v = thrownVelocity();
        // Drag takes a little off; gravity none along z.
        EXPECT_NEAR(v.z, c.forward / m * step, 0.05f * c.forward / m * step) << c.seconds << " s";
    }
}

TEST_F(FlickShootTest, ASlowFlickStartsFromItsOwnSpotUnturned) {
    // At 2.5 seconds the flick is past the 2-second limit, so it falls in the slow band.
    flickFor(2.5f, swipeFromReadyBall({0.0f, 400.0f}));
    engine.StepFrames(1);
    ASSERT_TRUE(Ball::instance);
    const glm::vec3 start = flick->source[0]->transform().position();
    // The ball has already moved for a frame or more, so its place is compared loosely. The second
    // check shows that it did not start from the ready ball, which lies at a smaller z.
    EXPECT_NEAR(Ball::instance->transform().position().z, start.z, 0.25f);
    EXPECT_GT(Ball::instance->transform().position().z, flick->readyBall()->transform().position().z);
}

TEST_F(FlickShootTest, OnlyAnUpwardFlickFromTheShootZoneThrows) {
    // Sound and throw are separate columns because they have separate conditions: a downward or
    // short flick still swishes without throwing, while one that starts outside the zone does
    // neither.
    struct Case {
        const char* what;
        glm::vec2 start;  // offset from the ready ball on screen
        glm::vec2 direction;
        bool sound;
        bool throws;
    } cases[] = {
        {"up from the ball", {0, 0}, {20, 500}, true, true},
        {"down from the ball", {0, 0}, {0, -500}, true, false},
        {"too short", {0, 0}, {0, 100}, true, false},
        {"from the corner", {-500, -380}, {0, 500}, false, false},
    };
    for (const auto& c : cases) {
        gm->ballsleft = 9;
        flick->readyBall()->SetActive(true);
        engine::Swipe swipe = swipeFromReadyBall(c.direction);
        swipe.startPoint += c.start;
        const int before = gm->ballsleft;
        const auto heard = effectsDuring([&] { flickFor(0.2f, swipe); });
        const bool swished = std::count(heard.begin(), heard.end(), "finger_swipe") > 0;
        EXPECT_EQ(swished, c.sound) << c.what;
        EXPECT_EQ(gm->ballsleft, c.throws ? before - 1 : before) << c.what;
        // The ready ball must disappear exactly when a ball was thrown; a refused flick leaves it
        // ready for the next try.
        EXPECT_EQ(flick->readyBall()->activeSelf(), !c.throws) << c.what;
    }
}

TEST_F(FlickShootTest, NoThrowWhileThrowingIsBlocked) {
    // The flick itself would be good enough to throw, so an unchanged count can come only from the
    // block.
    GameManager::isStop = true;
    const int before = gm->ballsleft;
    flickFor(0.2f, swipeFromReadyBall({0.0f, 500.0f}));
    EXPECT_EQ(gm->ballsleft, before);
    EXPECT_EQ(flick->timeInterval, 0.0f);
}

TEST_F(FlickShootTest, TheReadyBallAimsBySideOnlyBeyondItsDeadZone) {
    // Angles are read back between 0 and 360, so a turn of -8 appears as 352 and -5 as 355. An
    // offset of 0.1 gives no turn, and for 0.15 the duration chooses between 12 and 15.
    struct Case {
        float x;
        float seconds;
        float yaw;
    } cases[] = {{0.1f, 0.2f, 0.0f}, {0.15f, 0.2f, 12.0f}, {0.15f, 1.0f, 15.0f}, {-0.15f, 0.2f, 352.0f}, {-0.15f, 1.0f, 355.0f}};
    for (const auto& c : cases) {
        gm->ballsleft = 9;
        engine::GameObject* ready = flick->readyBall();
        ready->SetActive(true);
        // The aim depends on how far the ready ball sits to the side, so it is moved before the
        // flick is delivered.
        ready->transform().setLocalPosition({c.x, 0.0f, 0.0f});
        flickFor(c.seconds, swipeFromReadyBall({0.0f, 500.0f}));
        EXPECT_NEAR(ready->transform().localEulerAngles().y, c.yaw, 0.01f) << c.x << " " << c.seconds;
    }
}

TEST_F(FlickShootTest, OnlyAFastThrowLeavesATrail) {
    // One duration on each side of the half second that ends the fast band.
    for (float seconds : {0.2f, 1.0f}) {
        gm->ballsleft = 9;
        flick->readyBall()->SetActive(true);
        flickFor(seconds, swipeFromReadyBall({0.0f, 500.0f}));
        ASSERT_TRUE(Ball::instance);
        // The trail is found by its place among the ball's children, so it exists on slower throws
        // too and is just switched off.
        engine::GameObject* trail = Ball::instance->gameObject()->child(FlickShoot::kFastEffectChild);
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->activeSelf(), seconds < 0.5f) << seconds;
    }
}

TEST_F(FlickShootTest, TheReadyBallComesBackHalfASecondLaterWhileBallsAreLeft) {
    gm->ballsleft = 2;
    flickFor(0.2f, swipeFromReadyBall({0.0f, 500.0f}));
    // Checked at 0.45 and 0.55 seconds, close on either side of the half second.
    engine.StepSeconds(0.45);
    EXPECT_FALSE(flick->readyBall()->activeSelf());
    engine.StepSeconds(0.1);
    EXPECT_TRUE(flick->readyBall()->activeSelf());
    // The last ball: nothing comes back.
    flickFor(0.2f, swipeFromReadyBall({0.0f, 500.0f}));
    // With the count at 0, waiting 0.6 seconds is longer than the usual return, so a ball that was
    // going to come back would have done so.
    EXPECT_EQ(gm->ballsleft, 0);
    engine.StepSeconds(0.6);
    EXPECT_FALSE(flick->readyBall()->activeSelf());
}

TEST_F(FlickShootTest, SwitchingTheControllerOnAndOffKeepsOneHandlerEach) {
    engine::SwipeGesture* gesture = flick->Gesture.get();
    ASSERT_NE(gesture, nullptr);
    // If switching off left its handlers behind, three rounds would pile them up and one swipe
    // would be handled several times.
    for (int i = 0; i < 3; ++i) {
        flick->setEnabled(false);
        flick->setEnabled(true);
    }
    for (const engine::SwipeSignal* signal : {&gesture->onSwipeStart, &gesture->onSwiping, &gesture->onSwipe, &gesture->onSwipeEnd})
        EXPECT_EQ(signal->handlerCount(), 1u);
    flick->setEnabled(false);
    EXPECT_EQ(gesture->onSwipe.handlerCount(), 0u);
}

}  // namespace
