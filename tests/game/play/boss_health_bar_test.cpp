// The boss shows its health on the head-up bar and flinches at each hit.
#include <gtest/gtest.h>

#include "engine/physics/collision.h"
#include "game/play/obstacles/boss_health_bar.h"
#include "game/play/obstacles/boss_level_script.h"
#include "game/play/score_board_face.h"
#include "tests/game/play/level_scene_fixture.h"

namespace {

// One row of the fraction table: a health, the full health it is measured against, and the
// expected share of the bar.
struct FractionCase {
    int health, full;
    float fraction;
};

TEST(BossHealthBarFraction, StaysInsideTheBarForEveryHealth) {
    // The share is health over full, held between 0 and 1: 3 of 4 gives 0.75, -2 of 4 stops at 0
    // and 9 of 4 stops at 1. A full health of zero must give an empty bar instead of a division by
    // zero.
    const FractionCase cases[] = {{4, 4, 1.0f}, {3, 4, 0.75f}, {0, 4, 0.0f}, {-2, 4, 0.0f}, {9, 4, 1.0f}, {1, 0, 0.0f}};
    for (const FractionCase& c : cases)
        EXPECT_FLOAT_EQ(BossHealthBar::Fraction(c.health, c.full), c.fraction) << c.health << "/" << c.full;
}

TEST(BossHealthBarFlinch, RestsAtBothEndsAndPeaksHalfWay) {
    EXPECT_FLOAT_EQ(BossHealthBar::FlinchFactor(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(BossHealthBar::FlinchFactor(BossHealthBar::kFlinchSeconds), 1.0f);
    EXPECT_NEAR(BossHealthBar::FlinchFactor(BossHealthBar::kFlinchSeconds * 0.5f), 1.0f + BossHealthBar::kFlinchScale,
                1e-4f);
}

class BossHealthBarTest : public LevelSceneFixture {
protected:
    // Calls the boss's collision handler directly, so a hit needs no real physics contact. The tag
    // is set before the call, because the handler gets the ball through the collision and may look
    // at it at once.
    void hitOnce(BossLevelScript& boss) {
        engine::GameObject* ball = engine.world().CreateObject("ball");
        ball->setTag("Ball");
        engine::Collision hit;
        hit.gameObject = ball;
        boss.OnCollisionEnter(hit);
    }
};

TEST_F(BossHealthBarTest, EachHitShrinksTheBarAndTheBossFlinchesThenRests) {
    GameManager& gm = loadLevel(MyConstants::kFactory, 0);
    gm.cannum = 1;
    GameManager::totalTarget = 1;
    engine::GameObject* object = engine.world().CreateObject("boss");
    auto* boss = object->AddComponent<BossLevelScript>();
    // Health is set before the first step, so the bar that turns up on the same object starts full
    // at 4 of 4.
    boss->ballHealth = 4;
    engine.StepFrames(2);
    auto* bar = object->GetComponent<BossHealthBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->display);
    EXPECT_TRUE(bar->display->activeInHierarchy());
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 1.0f);

    hitOnce(*boss);
    // Half the flinch time is where the swelling peaks, so the scale must be clearly above 1 here,
    // while the fill is already at 3 of 4.
    engine.StepSeconds(BossHealthBar::kFlinchSeconds * 0.5);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 0.75f);
    EXPECT_GT(object->transform().localScale().x, 1.05f);
    // The flinch has now had one and a half times its length, so the scale must be back at exactly
    // 1 and not merely close to it.
    engine.StepSeconds(BossHealthBar::kFlinchSeconds);
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.0f);

    // Two hits without a step between them must both count: 3 health goes down to 1, and 1 of 4 is
    // 0.25.
    hitOnce(*boss);
    hitOnce(*boss);
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 0.25f);
}

// The bar hangs where the score board does: the board steps aside while a boss is up.
TEST_F(BossHealthBarTest, TheBarTakesTheScoreBoardsPlaceAndGoesWithTheBoss) {
    loadLevel(MyConstants::kFactory, 0);
    auto* board = engine.world().FindObjectOfType<ScoreBoardFace>();
    ASSERT_NE(board, nullptr);
    engine::GameObject* sign = board->gameObject()->FindChild("Sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->activeInHierarchy());
    engine::GameObject* object = engine.world().CreateObject("boss");
    object->AddComponent<BossLevelScript>()->ballHealth = 2;
    engine.StepFrames(2);
    // The reference is taken while the boss still exists, since its component cannot be asked
    // afterwards. It turns false once the display is gone.
    engine::Ref<engine::GameObject> display = object->GetComponent<BossHealthBar>()->display;
    ASSERT_TRUE(display);
    EXPECT_FALSE(sign->activeSelf());
    engine::Destroy(object);
    engine.StepFrames(2);
    EXPECT_FALSE(display);
    EXPECT_TRUE(sign->activeSelf());
}

}  // namespace
