// The countdown of the timer mode in the real level scene: shown on the head-up bar, still while
// the level is paused, and a loss when it runs out with targets standing.
#include <gtest/gtest.h>

#include "game/play/level_timer.h"
#include "level_scene_fixture.h"

namespace {

// Rounding goes up, not to nearest: 0.2 s gives 0:01 and 59.5 s becomes 60, so 1:00. The clock
// therefore reads 0:00 only when no time is left, and negative time is held at 0:00.
TEST(LevelTimerFormat, ReadsWholeSecondsRoundedUp) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.0f, "0:00"}, {-3.0f, "0:00"}, {0.2f, "0:01"}, {9.0f, "0:09"}, {59.5f, "1:00"}, {125.0f, "2:05"}};
    for (const auto& c : cases) EXPECT_EQ(LevelTimer::Format(c.seconds), c.text) << c.seconds;
}

class LevelTimerTest : public LevelSceneFixture {
protected:
    // Looks the component up anew through the current manager's temptable, so call it again after
    // each loadLevel. Null covers a missing manager, table or component; the first test reads it
    // as a level without a countdown.
    LevelTimer* timer() {
        GameManager* gm = GameManager::ins.get();
        return gm && gm->temptable ? gm->temptable->GetComponent<LevelTimer>() : nullptr;
    }
    bool open(const char* panel) { return UI_Manager::IsOpen(panel); }
};

TEST_F(LevelTimerTest, OnlyTimerLevelsCountDownAndTheHudShowsIt) {
    loadLevel(MyConstants::kFactory, 0);
    EXPECT_EQ(timer(), nullptr);
    loadLevel(MyConstants::kTimerMode, 0);
    LevelTimer* t = timer();
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->timeLeft, 0.0f);
    ASSERT_TRUE(t->display);
    EXPECT_TRUE(t->display->activeInHierarchy());
    const float before = t->timeLeft;
    engine.StepSeconds(2.0);
    EXPECT_NEAR(t->timeLeft, before - 2.0f, 0.1f);
    EXPECT_EQ(t->displayText->text, LevelTimer::Format(t->timeLeft));
    // Paused, the clock stands.
    GameManager::isStop = true;
    // Read before any frame runs under isStop, so the later comparison can be exact and needs no
    // allowance for frames.
    const float paused = t->timeLeft;
    engine.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(t->timeLeft, paused);
}

TEST_F(LevelTimerTest, RunningOutWithTargetsStandingLosesTheLevelAndAReviveGivesTimeBack) {
    GameManager& gm = loadLevel(MyConstants::kTimerMode, 0);
    LevelTimer* t = timer();
    ASSERT_NE(t, nullptr);
    // Balls and targets must both remain here, so that the loss below can come only from the
    // clock.
    ASSERT_GT(gm.ballsleft, 1);
    ASSERT_GT(gm.cannum, 0);
    t->timeLeft = 0.5f;
    engine.StepSeconds(0.6);
    EXPECT_TRUE(t->timeUp);
    EXPECT_EQ(gm.ballsleft, 0);
    EXPECT_EQ(t->displayText->text, "0:00");
    // The clock ran out 0.5 s into the previous step, so the panel is looked for about 3.9 s after
    // that.
    engine.StepSeconds(3.8);
    EXPECT_TRUE(open(panels::kLevelFail));
    gm.Revive();
    engine.StepFrames(2);
    EXPECT_FALSE(t->timeUp);
    EXPECT_NEAR(t->timeLeft, LevelTimer::kSecondsAfterRevive, 0.1f);
    EXPECT_EQ(gm.ballsleft, GameManager::kReviveBalls);
}

TEST_F(LevelTimerTest, TheClockStopsWhenTheLastTargetFalls) {
    GameManager& gm = loadLevel(MyConstants::kTimerMode, 0);
    LevelTimer* t = timer();
    ASSERT_NE(t, nullptr);
    // Set directly, with no hit and no win call, so the timer has to notice the empty count by
    // itself.
    gm.cannum = 0;
    const float left = t->timeLeft;
    engine.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(t->timeLeft, left);
    EXPECT_FALSE(t->timeUp);
}

}  // namespace
