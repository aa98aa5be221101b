// What the table shows in the real level scene: never more balls than are left, every table ball
// under the finger where it is drawn, and the ready ball back in the middle after each throw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/mesh_renderer.h"
#include "engine/camera/camera.h"
#include "engine/input/input_module.h"
#include "engine/object/world.h"
#include "engine/physics/physics_world.h"
#include "game/launcher/ball_launcher.h"
#include "game/play/table_ball_rack.h"
#include "game/play/swipe/flick_shoot.h"
#include "../play/level_scene_fixture.h"

namespace {

// Compares what is drawn with ballsleft for the two ways to throw: flicking the ready ball through
// FlickShoot and dragging one of the four table balls. At most five balls can be drawn, one ready
// and four on the table.
class HonestTableTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        gm = &loadLevel(MyConstants::kFactory, 1);
        flick = gm->GetComponent<FlickShoot>();
        ASSERT_NE(flick, nullptr);
        table = {gm->ball1.get(), gm->ball2.get(), gm->ball3.get(), gm->ball4.get()};
        for (auto* ball : table) ASSERT_NE(ball, nullptr);
    }

    glm::vec2 screenOf(const glm::vec3& world) const {
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // A ball counts when it is active along with its parents and its renderer is switched on. Null
    // counts as not drawn, so the result of readyBall can be passed in unchecked.
    static bool drawn(const engine::GameObject* ball) {
        if (!ball || !ball->activeInHierarchy()) return false;
        const auto* renderer = ball->GetComponent<engine::MeshRenderer>();
        return renderer && renderer->enabled();
    }
    int ballsDrawn() const {
        int n = drawn(flick->readyBall()) ? 1 : 0;
        for (const auto* ball : table) n += drawn(ball) ? 1 : 0;
        return n;
    }
    // Finds what a finger at this pixel would touch, by a ray of unlimited length from the main
    // camera. Null means that it hit nothing.
    engine::GameObject* hitAt(glm::vec2 pixel) {
        engine::RaycastHit hit;
        const auto ray = engine::Camera::main()->ScreenPointToRay({pixel.x, pixel.y, 0.0f});
        if (!engine::PhysicsWorld::of(engine)->Raycast(ray, hit, INFINITY)) return nullptr;
        return hit.gameObject;
    }
    // Calls the swipe handlers directly instead of queuing pointer events. The ready ball must
    // exist, since the swipe starts at its screen position.
    void flickReadyBall(glm::vec2 direction) {
        const glm::vec2 at = screenOf(flick->readyBall()->transform().position());
        engine::Swipe s;
        s.startPoint = at;
        s.direction = direction;
        s.endPoint = at + direction;
        flick->OnSwiping(s);
        // Moves the start of the touch 0.3 seconds back after OnSwiping and before OnSwipe, so the
        // swipe has a plausible duration although no frame passes between the two calls.
        flick->touchTimeStart = static_cast<float>(engine.clock().time()) - 0.3f;
        flick->OnSwipe(s);
    }
    void throwTableBall(engine::GameObject& ball) {
        auto* input = engine::InputModule::of(engine);
        const glm::vec2 from = screenOf(ball.transform().position());
        // A fixed point in the world turned into pixels, so the drag ends up the table whatever
        // the screen size.
        const glm::vec2 to = screenOf({0.0f, 1.3f, 5.0f});
        input->QueuePointer(engine::PointerKind::Down, from.x, from.y);
        engine.StepFrames(1);
        input->QueuePointer(engine::PointerKind::Move, to.x, to.y);
        engine.StepFrames(1);
        input->QueuePointer(engine::PointerKind::Up, to.x, to.y);
        engine.StepFrames(1);
    }
    // Null when the table is empty; the throwing loop then flicks the ready ball instead.
    engine::GameObject* firstDrawnTableBall() const {
        for (auto* ball : table)
            if (drawn(ball)) return ball;
        return nullptr;
    }

    GameManager* gm = nullptr;
    FlickShoot* flick = nullptr;
    std::vector<engine::GameObject*> table;
};

// The rule takes one ball off for the hand, if it holds one, and keeps the rest between 0 and the
// four slots. With the hand, 4 left gives 3 and 9 left gives 4; without it, 1 left gives 1.
// Negative counts give 0.
TEST(TableBallRackRule, KeepsOneForTheHandAndNeverMoreThanTheSlots) {
    const struct {
        int left;
        bool hand;
        int onTable;
    } cases[] = {{-2, true, 0}, {0, true, 0}, {1, true, 0}, {2, true, 1}, {4, true, 3},
                 {5, true, 4}, {9, true, 4}, {1, false, 1}, {4, false, 4}, {-1, false, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TableBallRack::BallsOnTable(c.left, 4, c.hand), c.onTable) << c.left << " " << c.hand;
}

TEST_F(HonestTableTest, EveryThrowTakesABallAwayUntilNoneIsDrawn) {
    // Two more than can be drawn, so the first two throws leave five in view and the later ones
    // thin them out.
    gm->ballsleft = 7;
    engine.StepFrames(1);
    EXPECT_EQ(ballsDrawn(), 5);
    // Even throws flick the ready ball and odd ones drag a table ball, so both ways share one
    // count. The limit of ten ends the loop in any case.
    for (int throwNo = 0; gm->ballsleft > 0 && throwNo < 10; ++throwNo) {
        const int before = gm->ballsleft;
        engine::GameObject* ball = firstDrawnTableBall();
        if (throwNo % 2 == 0 || !ball) flickReadyBall({0.0f, 400.0f});
        else throwTableBall(*ball);
        ASSERT_EQ(gm->ballsleft, before - 1) << "throw " << throwNo;
        // Looks at every frame, not just the last, to catch a ball that reappears for a moment
        // before the count allows it.
        for (int frame = 0; frame < 60; ++frame) {
            engine.StepFrames(1);
            ASSERT_LE(ballsDrawn(), std::max(gm->ballsleft, 0)) << "throw " << throwNo << " frame " << frame;
        }
        // By now the balls have settled, so the number must match exactly and not merely stay
        // within the limit.
        EXPECT_EQ(ballsDrawn(), std::min(gm->ballsleft, 5)) << "throw " << throwNo;
    }
    EXPECT_EQ(ballsDrawn(), 0);
}

TEST_F(HonestTableTest, AReviveAndAGreenCanPutBallsBackOnTheTable) {
    gm->ballsleft = 2;
    engine.StepFrames(1);
    // One in the hand and one on the table.
    EXPECT_EQ(ballsDrawn(), 2);
    // A green can's gift, as the can gives it.
    gm->addBalls(1);
    engine.StepFrames(1);
    EXPECT_EQ(ballsDrawn(), 3);

    // Throwing the last ball empties the table, so whatever is drawn later comes from the revive.
    gm->ballsleft = 1;
    flickReadyBall({0.0f, 400.0f});
    engine.StepSeconds(1.0);
    EXPECT_EQ(ballsDrawn(), 0);
    gm->Revive();
    // The revive lays out all four table balls (the ready ball waits for the next flick).
    engine.StepSeconds(1.0);
    EXPECT_EQ(ballsDrawn(), 4);
    // The four balls laid out must also be covered by the count that the revive gave.
    EXPECT_LE(ballsDrawn(), gm->ballsleft);
}

TEST_F(HonestTableTest, ARayAtEveryTableBallHitsThatBallAndTheReadyBallsZoneOnlyItsOwn) {
    gm->ballsleft = 9;
    engine.StepFrames(1);
    const float screenH = static_cast<float>(engine.screenHeight());
    for (auto* ball : table) {
        const glm::vec2 centre = screenOf(ball->transform().position());
        // Also tries 2 percent of the screen height below and above the centre, since a finger
        // rarely lands on the exact middle. A neighbour or the ready ball's zone reaching over the
        // ball would show up here.
        for (const float dy : {0.0f, -0.02f * screenH, 0.02f * screenH}) {
            engine::GameObject* hit = hitAt(centre + glm::vec2(0.0f, dy));
            ASSERT_NE(hit, nullptr) << ball->name() << " dy " << dy;
            EXPECT_EQ(hit, ball) << ball->name() << " dy " << dy << ": hit " << hit->name();
        }
    }
    // The ready ball is touched through a zone object of its own, so the hit is checked by name
    // and not against the ball.
    engine::GameObject* ready = hitAt(screenOf(flick->readyBall()->transform().position()));
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->name(), FlickShoot::kShootZoneName);
}

TEST_F(HonestTableTest, TheReadyBallComesBackToTheMiddleAfterASidewaysSwipe) {
    gm->ballsleft = 9;
    engine::GameObject* ready = flick->readyBall();
    // Taken before the slide, because the slide moves the ball that is measured.
    const glm::vec3 home = ready->transform().localPosition();
    // Pressing on the ready ball and sliding sideways moves it off the middle.
    auto* input = engine::InputModule::of(engine);
    const glm::vec2 at = screenOf(ready->transform().position());
    input->QueuePointer(engine::PointerKind::Down, at.x, at.y);
    engine.StepFrames(1);
    input->QueuePointer(engine::PointerKind::Move, at.x + 22.0f, at.y + 5.0f);
    engine.StepFrames(1);
    input->QueuePointer(engine::PointerKind::Up, at.x + 22.0f, at.y + 5.0f);
    engine.StepFrames(1);
    // Throws the ball while it is off the middle; it is hidden at once and has a second to come
    // back.
    flickReadyBall({0.0f, 400.0f});
    EXPECT_FALSE(ready->activeSelf());
    engine.StepSeconds(1.0);
    ASSERT_TRUE(ready->activeInHierarchy());
    EXPECT_NEAR(ready->transform().localPosition().x, home.x, 1e-4f);
    EXPECT_NEAR(ready->transform().localPosition().z, home.z, 1e-4f);
    // The ball must also come back unturned, without the rotation of the slide or the throw.
    const glm::vec3 turned = ready->transform().localEulerAngles();
    EXPECT_NEAR(glm::length(turned), 0.0f, 1e-3f);
}

}  // namespace

namespace {

// The ready ball is looked up from the CurrentBall preference on each call, so a new choice counts
// at once without reloading the level.
TEST_F(HonestTableTest, TheReadyBallFollowsASkinChosenDuringTheLevel) {
    // One object per skin, so that a stale skin shows as the wrong ball.
    std::vector<engine::Ref<engine::GameObject>> skins;
    for (int i = 0; i < 4; ++i) skins.emplace_back(engine.world().CreateObject("Skin" + std::to_string(i)));
    flick->launch = skins;
    EXPECT_EQ(flick->readyBall(), skins[0].get());
    // Ends on 0 after other skins, so going back to the first one is covered as well.
    for (const int skin : {3, 1, 0}) {
        engine.prefs().SetInt("CurrentBall", skin);
        EXPECT_EQ(flick->readyBall(), skins[skin].get()) << "skin " << skin;
    }
    // The list holds four entries, so index 5 must give null and not wrap round or read past the
    // end.
    engine.prefs().SetInt("CurrentBall", 5);
    EXPECT_EQ(flick->readyBall(), nullptr) << "a skin past the list";
}

}  // namespace
