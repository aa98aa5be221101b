// What counts as a knocked target: the thrown ball's first contacts, the fall line, the red
// and green cans and the breakable props, on the real level scene's controller.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/content/level_layout.h"
#include "game/content/level_template.h"
#include "game/play/contacts/ball.h"
#include "game/play/contacts/bottom_cube_object.h"
#include "game/play/contacts/can_green_object.h"
#include "game/play/contacts/can_red_object.h"
#include "game/play/contacts/card_board.h"
#include "game/play/contacts/create_on_destroy.h"
#include "game/play/play_feedback.h"
#include "game/play/swipe/flick_shoot.h"
#include "level_scene_fixture.h"

namespace tags = game::content::tags;

namespace {

// Runs the contact handlers against the controller of a loaded level, mostly by calling them with
// hand-made collisions, so each rule is tested without having to aim a real throw.
class ContactsTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        gm = &loadLevel(MyConstants::kFactory, 0);
        // Ten targets are far more than a test here knocks down, so the count never reaches zero
        // and no win cuts in. Tests read their result as the distance from 10.
        gm->cannum = 10;
        GameManager::totalTarget = 10;
        gm->ballsleft = 5;
    }

    // A thrown ball well away from the level, as a flick would spawn it.
    Ball& thrownBall(glm::vec3 at = {20.0f, 5.0f, 20.0f}) {
        // Copies the controller's own first ball object, so the test gets the components a real
        // throw would have. The quaternion takes w first, so this one means no rotation.
        auto* flick = gm->GetComponent<FlickShoot>();
        engine::GameObject* ball = engine::Instantiate(*flick->shootObject[0], at, glm::quat(1, 0, 0, 0));
        return *ball->GetComponent<Ball>();
    }

    engine::GameObject& thing(const std::string& name, std::string_view tag, glm::vec3 at = {20.0f, 1.0f, 20.0f},
                              bool dynamic = true) {
        engine::GameObject* o = engine.world().CreateObject(name);
        o->setTag(std::string(tag));
        o->transform().setPosition(at);
        o->transform().setLocalScale({0.24f, 0.3f, 0.24f});
        o->AddComponent<engine::CylinderCollider>(0.5f, 1.0f);
        if (dynamic) o->AddComponent<engine::Rigidbody>()->setMass(0.25f);
        return *o;
    }

    // Fills in a collision as the handlers receive it, seen from the object that was hit by or ran
    // into the other one. Something built without a rigidbody has none to pass on. The default
    // velocity is a contact at 12 units per second along z.
    static engine::Collision touching(engine::GameObject& other, glm::vec3 relativeVelocity = {0, 0, -12}) {
        engine::Collision c;
        c.gameObject = &other;
        c.collider = other.GetComponent<engine::Collider>();
        c.rigidbody = other.GetComponent<engine::Rigidbody>();
        c.relativeVelocity = relativeVelocity;
        return c;
    }

    // Belongs to the loaded scene, not to the fixture, and is set again for each test.
    GameManager* gm = nullptr;
};

TEST_F(ContactsTest, ABallThatTouchedTheTableFirstStillKnocksTheCan) {
    Ball& ball = thrownBall();
    engine::GameObject& table = thing("table", tags::kUntagged, {20, 0, 20}, false);
    engine::GameObject& can = thing("can", tags::kTincan);
    // An untagged table must not use up the ball's one scoring contact: oneTime stays true here
    // and goes false at the can.
    ball.OnCollisionEnter(touching(table));
    EXPECT_FALSE(ball.enabled());  // the wind stops at the first touch
    EXPECT_TRUE(ball.oneTime);
    ball.OnCollisionEnter(touching(can));
    EXPECT_FALSE(ball.oneTime);
    // The push on the can acts through the physics, so its velocity can be read only after some
    // frames.
    engine.StepFrames(3);
    const auto* body = can.GetComponent<engine::Rigidbody>();
    EXPECT_GT(body->velocity().y, 2.0f);  // 65.5 N for a step lifts a 0.25 kg can at ~5 m/s
    // The spin is capped; the small extra allows for rounding in the length.
    EXPECT_LE(glm::length(body->angularVelocity()), game::play::kMaxAngularSpeed + 1e-3f);
    EXPECT_EQ(gm->cannum, 10);  // a tin can counts only when it reaches the fall line
}

TEST_F(ContactsTest, TouchTargetsCountAsTheirRulesSay) {
    // Each row sends one ball into two things in turn and gives the total taken off the count.
    // Spawn cans count at each touch, 1 + 1 = 2. Of two cardboards the first takes its cardNo of 3
    // and the second adds nothing. A tin can uses up the ball's scoring contact and counts nothing
    // itself, so the board after it adds 0.
    struct Case {
        const char* what;
        std::string_view first, second;
        int cardNo;
        int counted;
    } cases[] = {
        {"two spawn cans", tags::kSpawnCan, tags::kSpawnCan, 1, 2},
        {"two cardboards", tags::kCardBoard, tags::kCardBoard, 3, 3},
        {"two target boards", tags::kTarget, tags::kTarget, 1, 1},
        {"two parachutes", tags::kParachute, tags::kParachute, 1, 1},
        {"a can, then a board", tags::kTincan, tags::kTarget, 1, 0},
    };
    // The used-up contact is remembered on the ball, so each row needs a new one as well as a
    // fresh count.
    for (const auto& c : cases) {
        gm->cannum = 10;
        Ball& ball = thrownBall();
        engine::GameObject& a = thing("a", c.first, {20, 1, 20}, false);
        engine::GameObject& b = thing("b", c.second, {21, 1, 20}, false);
        // Both things carry a CardBoard whatever their tag. The cardboard row uses 3, so that
        // taking cardNo can be told apart from counting one per touch.
        a.AddComponent<CardBoard>()->cardNo = c.cardNo;
        b.AddComponent<CardBoard>()->cardNo = c.cardNo;
        ball.OnCollisionEnter(touching(a));
        ball.OnCollisionEnter(touching(b));
        EXPECT_EQ(10 - gm->cannum, c.counted) << c.what;
        // These two kinds must vanish within the contact call itself, before a step has run.
        if (c.first == tags::kCardBoard || c.first == tags::kParachute) {
            EXPECT_FALSE(a.activeSelf()) << c.what;
        }
        engine.StepFrames(1);
    }
}

TEST_F(ContactsTest, TheFallLineCountsEveryEntryAndLosesOnADangerCan) {
    engine::GameObject* line = find("BottomCube");
    ASSERT_NE(line, nullptr);
    auto* bottom = line->GetComponent<BottomCubeObject>();
    engine::GameObject& can = thing("can", tags::kTincan);
    engine::Ref<engine::GameObject> canRef(&can);
    // The same can enters twice and is counted twice, 10 down to 8: the line keeps no record of
    // what it has already counted.
    bottom->OnTriggerEnter(can.GetComponent<engine::Collider>());
    bottom->OnTriggerEnter(can.GetComponent<engine::Collider>());
    EXPECT_EQ(gm->cannum, 8);
    // The two waits stand on either side of four seconds after the entry: still there at 3.9, gone
    // by 4.1.
    engine.StepSeconds(3.9);
    EXPECT_TRUE(canRef);
    engine.StepSeconds(0.2);
    EXPECT_FALSE(canRef);

    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelFail));
    engine::GameObject& danger = thing("danger", tags::kDangerCan);
    // A danger can opens the fail panel inside the call, with no step needed, and leaves the
    // target count at 8.
    bottom->OnTriggerEnter(danger.GetComponent<engine::Collider>());
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kLevelFail));
    EXPECT_EQ(gm->cannum, 8);
}

TEST_F(ContactsTest, ARedCanGoesOffForBallsAndItemsAndBlastsOnlyWhatIsNotThrown) {
    // A ball and a through item must both set the red can off, so the whole scene is built and
    // blown up once for each.
    for (std::string_view setter : {tags::kBall, tags::kThroughItem}) {
        gm->cannum = 10;
        // A height of 0.15 is half the can's 0.3, so the things stand with their base at zero and
        // have little left to settle.
        engine::GameObject& red = thing("red", tags::kTincan, {20, 0.15f, 20});
        red.AddComponent<CanRedObject>()->explosionRadius = 0.9f;
        // The neighbour and the ball both lie 0.5 from the red can, inside its 0.9 radius.
        // Distance therefore cannot explain why one flies and the other stays; the tag does.
        engine::GameObject& neighbour = thing("neighbour", tags::kTincan, {20.5f, 0.15f, 20});
        engine::GameObject& ball = thing("ball", tags::kBall, {19.5f, 0.15f, 20});
        engine::GameObject& thrower = thing("thrower", setter, {20, 0.15f, 19.7f});
        engine::Ref<engine::GameObject> redRef(&red);
        engine.StepFrames(30);  // everything comes to rest
        // The count drops within the call, while the can's removal and the speed of the blast show
        // after the next frames.
        red.GetComponent<CanRedObject>()->OnCollisionEnter(touching(thrower));
        EXPECT_EQ(gm->cannum, 9) << setter;
        engine.StepFrames(2);
        EXPECT_FALSE(redRef) << setter;
        EXPECT_GT(glm::length(neighbour.GetComponent<engine::Rigidbody>()->velocity()), 0.5f) << setter;
        EXPECT_LT(glm::length(ball.GetComponent<engine::Rigidbody>()->velocity()), 0.05f) << setter;
        // The red can has removed itself. The rest must go too, or the second round would start
        // with leftovers inside the blast radius.
        for (engine::GameObject* o : {&neighbour, &ball, &thrower}) engine::Destroy(o);
        engine.StepFrames(1);
    }
}

TEST_F(ContactsTest, AGreenCanGivesABallBackToBallsOnly) {
    engine::GameObject& item = thing("item", tags::kThroughItem);
    engine::GameObject& ball = thing("ball", tags::kBall);
    engine::GameObject& green = thing("green", tags::kTincan, {22, 1, 20});
    green.AddComponent<CanGreenObject>();
    engine::Ref<engine::GameObject> greenRef(&green);
    // The item comes first because it must leave the green can unused, so that the same can still
    // pays out to the ball afterwards.
    green.GetComponent<CanGreenObject>()->OnCollisionEnter(touching(item));
    EXPECT_EQ(gm->ballsleft, 5);
    EXPECT_EQ(gm->cannum, 10);
    // Collects the effects played during the call. The exact match below also rules out a second
    // sound on top of add_s.
    const auto heard = effectsDuring([&] { green.GetComponent<CanGreenObject>()->OnCollisionEnter(touching(ball)); });
    EXPECT_EQ(gm->ballsleft, 6);
    EXPECT_EQ(gm->cannum, 9);
    EXPECT_EQ(heard, std::vector<std::string>{"add_s"});
    engine.StepFrames(1);
    EXPECT_FALSE(greenRef);
}

// The limit itself breaks the crate: 9.9 leaves it whole and 10.0 does not.
TEST_F(ContactsTest, ABreakableNeedsAHardEnoughHitAndCostsABall) {
    struct Case {
        float speed;
        bool breaks;
    } cases[] = {{9.9f, false}, {10.0f, true}};
    for (const auto& c : cases) {
        // With a single ball left, the cost of breaking shows as 1 going to 0, and the padding for
        // a last ball can be checked as well.
        gm->ballsleft = 1;
        engine::GameObject& crate = thing("crate", tags::kUntagged, {23, 1, 20}, false);
        crate.AddComponent<CreateOnDestroy>();
        engine::Ref<engine::GameObject> crateRef(&crate);
        engine::GameObject& ball = thing("ball", tags::kBall);
        engine.StepFrames(1);  // starts: finds the controller
        crate.GetComponent<CreateOnDestroy>()->OnCollisionEnter(touching(ball, {0, 0, -c.speed}));
        EXPECT_EQ(gm->ballsleft, c.breaks ? 0 : 1) << c.speed;
        // Losing the last ball to a breakable gives a padding of 1 second, not the 1.5 seconds
        // that follow a last throw.
        if (c.breaks) {
            EXPECT_FLOAT_EQ(gm->checkgameovertimePadding, 1.0f);
        }
        engine.StepFrames(1);
        EXPECT_EQ(!crateRef, c.breaks) << c.speed;
        // A crate that survived its hit is removed here, so that it does not stay behind for the
        // next row.
        if (crateRef) engine::Destroy(crateRef.get());
        engine::Destroy(&ball);
        engine.StepFrames(1);
    }
}

TEST_F(ContactsTest, AThrownBallLivesThreeSecondsAndDriftsWithTheWind) {
    gm->windforce = {1.0f, 0.0f, 0.0f};
    Ball& ball = thrownBall();
    engine::Ref<engine::GameObject> ref(ball.gameObject());
    // Without gravity the ball does not drop onto anything during the second of drift. A contact
    // would switch the ball off and stop the wind.
    ball.GetComponent<engine::Rigidbody>()->setUseGravity(false);
    engine.StepSeconds(1.0);
    EXPECT_EQ(ball.wind, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_GT(ball.GetComponent<engine::Rigidbody>()->velocity().x, 0.3f);
    // Together with the first second this makes 3.1 seconds, just past the ball's life of three.
    engine.StepSeconds(2.1);
    EXPECT_FALSE(ref);
}

}  // namespace
