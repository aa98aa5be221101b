// The look of a hit in the real level scene: dust where a thrown ball meets a can, and a shake
// of the camera only for a hard one.
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/physics/rigidbody.h"
#include "game/play/camera_shake.h"
#include "game/play/hit_feedback.h"
#include "game/play/swipe/flick_shoot.h"
#include "level_scene_fixture.h"

namespace {

// Tests when a hit shows, first as a bare rule and then in a running level. The rule case makes
// two plain objects in an empty engine and asks HitFeedback about tag, speed and the hard-hit
// threshold. The scene case loads a level through the fixture, launches a copy of the player's
// ball at a can, and steps frames until a dust object and a camera shake have both appeared.
TEST(HitFeedbackRule, DustOnTargetsAndBreakablesShakeOnlyWhenHard) {
    engine::Engine engine;
    engine::GameObject* can = engine.world().CreateObject("can");
    can->setTag("tincan");
    engine::GameObject* wall = engine.world().CreateObject("wall");
    const struct {
        engine::GameObject* other;
        float speed;
        bool dust;
    } cases[] = {{can, 8.0f, true}, {can, 1.0f, false}, {wall, 8.0f, false}};
    for (const auto& c : cases) EXPECT_EQ(HitFeedback::MakesDust(*c.other, c.speed), c.dust) << c.other->name() << c.speed;
    // The threshold itself counts as hard: just below it nothing shakes, exactly on it the camera
    // does.
    EXPECT_FALSE(HitFeedback::Shakes(HitFeedback::kHardSpeed - 0.1f));
    EXPECT_TRUE(HitFeedback::Shakes(HitFeedback::kHardSpeed));
}

class HitFeedbackTest : public LevelSceneFixture {};

TEST_F(HitFeedbackTest, AFastFlickAtTheCansRaisesDustAndShakesTheCamera) {
    GameManager& gm = loadLevel(MyConstants::kFactory, 0);
    auto* flick = gm.GetComponent<FlickShoot>();
    ASSERT_NE(flick, nullptr);
    // A ball thrown hard straight at the first can.
    engine::GameObject* can = nullptr;
    for (const auto& c : gm.temptable->children())
        if (c->tag() == "tincan") can = c.get();
    ASSERT_NE(can, nullptr);
    const glm::vec3 target = can->transform().position();
    // Placed 0.6 short of the can and sent along z at 9, the ball needs less than 0.07 s to
    // arrive.
    engine::GameObject* ball = engine::Instantiate(*flick->shootObject[0], target - glm::vec3(0.0f, 0.0f, 0.6f),
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ball->SetActive(true);
    ball->GetComponent<engine::Rigidbody>()->setVelocity({0.0f, 0.5f, 9.0f});
    auto* shake = engine::Camera::main()->GetComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    bool dust = false, shook = false;
    // Either sign may fade again, so both are sampled after each frame and remembered.
    for (int frame = 0; frame < 90 && !(dust && shook); ++frame) {
        engine.StepFrames(1);
        for (engine::GameObject* root : engine.world().Roots())
            if (root->name().rfind("ImpactEffect", 0) == 0 && root->activeInHierarchy()) dust = true;
        if (shake->shake > 0.0f) shook = true;
    }
    EXPECT_TRUE(dust);
    EXPECT_TRUE(shook);
}

}  // namespace
