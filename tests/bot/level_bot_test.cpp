// The level bot reads a mover's motion through a can's shudder, and a retry of a lost level is
// not thrown the way the lost try was.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "bot/level_bot.h"
#include "bot/motion_fit.h"
#include "engine/input/swipe_gesture.h"
#include "game/play/level/level_config.h"
#include "tests/game/play/level_scene_fixture.h"

namespace {

// A stand swinging from side to side as the movers do; a can riding it shudders by a couple of
// millimetres from one look to the next.
TEST(MotionFitTest, ACanShudderingOnAMoverIsReadForTheMoversMotion) {
    constexpr double kOmega = 1.2, kHalfWidth = 0.3, kShudder = 0.002;
    const double now = 0.2;
    std::vector<bot::Sighting> seen;
    for (int i = 0; i < 7; ++i) {
        const double t = i / 30.0;
        const float shudder = static_cast<float>(i % 2 == 0 ? kShudder : -kShudder);
        seen.push_back({t, {static_cast<float>(kHalfWidth * std::sin(kOmega * t)) + shudder, 1.2f, 5.0f}});
    }
    const bot::Motion m = bot::FitMotion(seen);
    const float speed = static_cast<float>(kHalfWidth * kOmega * std::cos(kOmega * now));
    const float pull = static_cast<float>(-kHalfWidth * kOmega * kOmega * std::sin(kOmega * now));
    EXPECT_NEAR(m.velocity.x, speed, 0.05f);
    EXPECT_NEAR(m.acceleration.x, pull, 1.5f) << "two frames' difference would read tens of m/s²";
    EXPECT_NEAR(m.position.x, kHalfWidth * std::sin(kOmega * now), 0.005f);
    EXPECT_NEAR(glm::length(glm::vec2(m.velocity.y, m.velocity.z)), 0.0f, 1e-4f);
}

TEST(MotionFitTest, TooFewLooksTellNoMotion) {
    const glm::vec3 last{0.4f, 1.1f, 5.2f};
    const struct {
        const char* what;
        std::vector<bot::Sighting> seen;
    } cases[] = {
        {"two looks", {{0.0, {0.0f, 1.1f, 5.2f}}, {0.1, last}}},
        {"three looks at one moment", {{0.1, {0.0f, 1.1f, 5.2f}}, {0.1, {0.2f, 1.1f, 5.2f}}, {0.1, last}}},
    };
    for (const auto& c : cases) {
        const bot::Motion m = bot::FitMotion(c.seen);
        EXPECT_EQ(m.position, last) << c.what;
        EXPECT_EQ(m.velocity, glm::vec3(0.0f)) << c.what;
        EXPECT_EQ(m.acceleration, glm::vec3(0.0f)) << c.what;
    }
    EXPECT_EQ(bot::FitMotion({}).velocity, glm::vec3(0.0f));
}

class LevelBotRetryTest : public LevelSceneFixture {
protected:
    // Plays the level with far too few balls for it, so no lucky throw wins it; when its first
    // throw came, counted from the level's start.
    double playWithTwoBalls(bot::LevelBot& bot, int number) {
        GameManager& gm = loadLevel(MyConstants::kFactory, number);
        const double loaded = engine.clock().time();
        auto* config = gm.temptable->GetComponent<LevelConfig>();
        config->numOfBalls = 2;
        gm.ballsleft = 2;
        double first = -1.0;
        auto* gesture = engine.world().Find(engine::SwipeGesture::kHostName)->GetComponent<engine::SwipeGesture>();
        gesture->onSwipe.Subscribe(this, [&](const engine::Swipe&) {
            if (first < 0.0) first = engine.clock().time() - loaded;
        });
        const bot::LevelOutcome outcome = bot.playLevel(60.0);
        gesture->onSwipe.Unsubscribe(this);
        EXPECT_TRUE(outcome.decided && !outcome.won) << bot::describe(outcome);
        EXPECT_EQ(outcome.ballsUsed, 2) << bot::describe(outcome);
        return first;
    }
};

// Every ball thrown and the level lost: the same throws at the same moments would knock the same
// cans the same way, so each retry comes at its own moment; a level new to the bot does not wait.
TEST_F(LevelBotRetryTest, ARetryAfterALossDoesNotRepeatTheLostThrows) {
    constexpr int kTwentyCans = 24, kAnother = 28;
    bot::LevelBot bot(engine);
    std::vector<double> firsts;
    for (int attempt = 0; attempt < 3; ++attempt) firsts.push_back(playWithTwoBalls(bot, kTwentyCans));
    for (std::size_t i = 1; i < firsts.size(); ++i)
        EXPECT_GT(std::fabs(firsts[i] - firsts[i - 1]), 0.1) << "try " << i + 1 << " threw as the try before it";
    playWithTwoBalls(bot, kAnother);
    EXPECT_NEAR(playWithTwoBalls(bot, kTwentyCans), firsts.front(), 1.5 / 60.0) << "a new try waited as a retry";
}

}  // namespace

