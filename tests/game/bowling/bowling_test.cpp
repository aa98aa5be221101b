// The bowling bonus level in the real level scene: the knob's multiplier, the roll that stops at
// the chosen wall and pays once, the walls that break with one sound each.
#include <gtest/gtest.h>

#include "engine/physics/collision.h"
#include "engine/platform/platform.h"
#include "game/bowling/bowling_ball.h"
#include "game/bowling/bowling_mini_game.h"
#include "game/bowling/nob_slider.h"
#include "../play/level_scene_fixture.h"

namespace {

// Starts in a real factory level and opens the bonus game from there. The game pointer is read
// from BowlingMiniGame::instance only after two frames, and a null one ends the test in SetUp,
// before any body uses it.
class BowlingTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        gm = &loadLevel(MyConstants::kFactory, 1);
        gm->GaveBonusLevelRewardToUser();
        engine.StepFrames(2);
        game = BowlingMiniGame::instance.get();
        ASSERT_NE(game, nullptr);
    }
    int coins() const { return MyConstants::GetScore(MyConstants::totalCoinsPref); }
    // Sets the knob by hand. A moving knob leaves this place with the next frame, so either stop
    // it first or tap before stepping.
    void knobAt(float x) { game->nobSlider->transform().setLocalPosition({x, 0.0f, 0.0f}); }

    GameManager* gm = nullptr;
    BowlingMiniGame* game = nullptr;
};

// The fraction is cut off, not rounded down: -32.5 becomes -32 and still earns 5, while -33 earns
// 4. The ends differ as well, since -200 pays 2 but 200 pays nothing.
TEST(BowlingKnobTest, TheKnobsPlaceDroppedTowardZeroPicksTheMultiplier) {
    const struct {
        float x;
        int multiplier;
    } cases[] = {{31.9f, 5}, {-32.5f, 5}, {-33.0f, 4}, {97.9f, 4}, {163.0f, 3}, {164.0f, 2}, {-200.0f, 2}, {199.9f, 2}, {200.0f, 0}, {-201.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(BowlingMiniGame::MultiplierAt(c.x), c.multiplier) << c.x;
}

TEST_F(BowlingTest, TheKnobSlidesUntilTheTapAndTheTapSetsTheRewardLabel) {
    const float before = game->nobSlider->transform().localPosition().x;
    engine.StepSeconds(0.3);
    EXPECT_NE(game->nobSlider->transform().localPosition().x, before) << "the knob slides while nothing is tapped";
    game->nobSlider->GetComponent<NobSlider>()->Stop();
    knobAt(31.9f);
    game->TapButtonPressed();
    EXPECT_EQ(MyConstants::rewardXCoins, 5);
    EXPECT_EQ(MyConstants::nameOfWall, "5");
    // Twenty coins a point, so a multiplier of 5 shows 100.
    EXPECT_EQ(game->rewardedCoins->text, "100");
    engine.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(game->nobSlider->transform().localPosition().x, 31.9f) << "stopped by the tap";
}

TEST_F(BowlingTest, TheBallBreaksTheNearerWallsAndStopsAtTheChosenOneWhichPaysOnce) {
    game->nobSlider->GetComponent<NobSlider>()->Stop();
    knobAt(120.0f);  // x3
    const int start = coins();
    std::vector<std::string> heard = effectsDuring([&] { game->TapButtonPressed(); }, 0);
    heard = effectsDuring([&] { engine.StepSeconds(5.0); });
    // Three points at twenty coins each.
    EXPECT_EQ(coins() - start, 60);
    ASSERT_TRUE(game->ball);
    const float stoppedAt = game->ball->transform().localPosition().z;
    // The ball rolls toward greater z, so its resting place must lie between the x2 wall and the
    // x3 wall.
    EXPECT_LT(stoppedAt, game->game1Obj3X->transform().localPosition().z) << "it stopped before the x3 wall";
    EXPECT_GT(stoppedAt, game->game1Obj2X->transform().localPosition().z) << "it went through the x2 wall";
    EXPECT_TRUE(game->collectButton->activeSelf());
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kBonusLevelGaveReward));
}

TEST_F(BowlingTest, ThePayingWallTouchedTwicePaysOnce) {
    // These two values stand in for the tap, and the collisions are passed in by hand, so neither
    // the knob nor physics plays a part. The first touch pays 4 times 20, and the second must add
    // nothing.
    MyConstants::nameOfWall = std::string(1, '4');
    MyConstants::rewardXCoins = 4;
    engine::GameObject* ball = game->ballPrefab.get();
    ASSERT_NE(ball, nullptr);
    auto* bowl = ball->GetComponent<BowlingBall>();
    engine::Collision touch;
    touch.gameObject = game->game2Obj4X.get();
    const int start = coins();
    bowl->OnCollisionEnter(touch);
    bowl->OnCollisionEnter(touch);
    EXPECT_EQ(coins() - start, 80);
}

TEST_F(BowlingTest, ABreakableWallSoundsAndBuzzesOnceHoweverOftenItIsTouched) {
    // Choosing the x5 wall makes the x2 wall one of those the ball breaks on its way.
    MyConstants::nameOfWall = std::string(1, '5');
    auto* bowl = game->ballPrefab->GetComponent<BowlingBall>();
    engine::Collision touch;
    touch.gameObject = game->game1Obj2X.get();
    const std::size_t buzzes = engine.platform().haptics().size();
    const auto heard = effectsDuring([&] {
        for (int i = 0; i < 3; ++i) bowl->OnCollisionEnter(touch);
    });
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "wall_break"), 1);
    EXPECT_EQ(engine.platform().haptics().size(), buzzes + 1);
    // With its old tag gone, a later check for that tag passes the wall over.
    EXPECT_EQ(game->game1Obj2X->tag(), "Untagged");
}

TEST_F(BowlingTest, ASecondTapRollsNoSecondBall) {
    knobAt(0.0f);
    game->TapButtonPressed();
    // A place between 164 and 199.9, both worth 2. The multiplier staying at 5 shows that the
    // second tap did not read the knob again.
    knobAt(180.0f);
    game->TapButtonPressed();
    EXPECT_EQ(MyConstants::rewardXCoins, 5);
    engine.StepSeconds(2.1);
    int rolled = 0;
    engine.world().ForEachObject([&](engine::GameObject& o) {
        // Objects that are switched off are left out, so only a ball in play counts.
        if (o.name() == "BowlingBall" && o.activeSelf()) ++rolled;
    });
    EXPECT_EQ(rolled, 1);
}

}  // namespace
