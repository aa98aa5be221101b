// How a level ends in the real level scene: the win, the loss, their races, the revive, the
// daily level, the bonus offer and the end of the tutorial.
#include <gtest/gtest.h>

#include "engine/anim/mesh_renderer.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/launcher/ball_launcher.h"
#include "game/launcher/gameplay_manager.h"
#include "game/play/level_builder.h"
#include "game/play/swipe/flick_shoot.h"
#include "game/scenes/persistent_ui.h"
#include "level_scene_fixture.h"

namespace {

// Drives a level to its end by calling GameManager's counting and panel methods directly, then
// steps time and looks at which screens are open. A win comes from reduceCannum and a loss from
// reduceBalls, both followed by a delay before the screen opens, so the waits in the tests are
// tied to those delays. Some tests call the final step itself to skip the wait. Panels and
// preferences outlive a level load, which is why loops hide their panels and why the second daily
// win can see the first.
class LevelEndTest : public LevelSceneFixture {
protected:
    // Sets the can count to two after the load, whatever the level holds, so that two reduceCannum
    // calls win it.
    GameManager& start(const char* environment = MyConstants::kFactory, int number = 1) {
        GameManager& gm = loadLevel(environment, number);
        gm.cannum = 2;
        GameManager::totalTarget = 2;
        return gm;
    }
    // Relies on reduceBalls lowering ballsleft with each call; the loss screen follows only after
    // time is stepped.
    void loseAllBalls(GameManager& gm) {
        while (gm.ballsleft > 0) gm.reduceBalls();
    }
    static bool open(const char* panel) { return UI_Manager::IsOpen(panel); }
};

TEST_F(LevelEndTest, AWinOpensTheCompleteScreenThreeSecondsLaterAndRemovesTheLevel) {
    GameManager& gm = start();
    // Held as a Ref because the level is destroyed later: the Ref then tests false, where a plain
    // pointer would dangle.
    const engine::Ref<engine::GameObject> level = gm.temptable;
    gm.reduceCannum();
    gm.reduceCannum();
    EXPECT_TRUE(gm.Confettie->activeSelf());
    // The two checks at 2.9 s and 3.1 s close in on the three-second delay from both sides.
    engine.StepSeconds(2.9);
    EXPECT_FALSE(open(panels::kLevelComplete));
    engine.StepSeconds(0.2);
    EXPECT_TRUE(open(panels::kLevelComplete));
    EXPECT_TRUE(GameManager::isStop);
    engine.StepSeconds(0.6);
    EXPECT_FALSE(level);
}

TEST_F(LevelEndTest, WinAndLossRacesAreSettledByTheConfetti) {
    {
        // Lost first: a target that falls afterwards wins, but the complete screen stays shut.
        GameManager& gm = start();
        loseAllBalls(gm);
        // The loss runs through two waits, 1.5 s and 2.0 s; the last 0.2 s is margin.
        engine.StepSeconds(1.5 + 2.0 + 0.2);
        ASSERT_TRUE(open(panels::kLevelFail));
        gm.reduceCannum();
        gm.reduceCannum();
        // Longer than the win's three-second delay, so a complete screen that was going to open
        // would be open by now.
        engine.StepSeconds(3.2);
        EXPECT_TRUE(gm.Confettie->activeSelf());
        EXPECT_FALSE(open(panels::kLevelComplete));
        EXPECT_TRUE(open(panels::kLevelFail));
        UI_Manager::Hide(panels::kLevelFail);
    }
    {
        // Won first: the loss that comes after shows nothing.
        GameManager& gm = start();
        gm.reduceCannum();
        gm.reduceCannum();
        // The loss steps are called directly, right after the win and before its screen opens,
        // which is the moment when both ends could collide.
        gm.GameOverPanel();
        gm.menu();
        EXPECT_FALSE(open(panels::kLevelFail));
        engine.StepSeconds(3.2);
        EXPECT_TRUE(open(panels::kLevelComplete));
    }
}

TEST_F(LevelEndTest, ACanBouncingBackIntoTheFallLineAfterTheWinDoesNotWinAgain) {
    GameManager& gm = start();
    gm.reduceCannum();
    gm.reduceCannum();
    gm.reduceCannum();  // the same can, counted again by the fall line
    int completes = 0;
    // The run has to go past the three-second delay, so that a second win set off by the third
    // count would have time to show itself.
    for (int i = 0; i < 240; ++i) {
        const bool before = open(panels::kLevelComplete);
        engine.StepFrames(1);
        if (!before && open(panels::kLevelComplete)) ++completes;
        // Closing the screen after each frame makes another opening visible as a new change from
        // shut to open; left open, a second win would go unnoticed.
        UI_Manager::Hide(panels::kLevelComplete);
    }
    EXPECT_EQ(completes, 1);
}

TEST_F(LevelEndTest, AReviveAlwaysGivesFiveBallsAndPlayGoesOn) {
    // One count below five and one above, so neither topping up to five nor restoring the old
    // count could pass both rounds.
    for (int levelBalls : {4, 9}) {
        GameManager& gm = start();
        gm.ballsleft = levelBalls;
        loseAllBalls(gm);
        engine::GameObject* table = gm.ball1.get();
        // Puts the table ball into a used state by hand: unseen, without collision and unable to
        // shoot. Revive has to undo all three and put the ball back at its starting place.
        table->GetComponent<engine::MeshRenderer>()->setEnabled(false);
        table->GetComponent<engine::SphereCollider>()->setEnabled(false);
        table->GetComponent<BallLauncher>()->shoot = false;
        engine.StepSeconds(3.8);
        ASSERT_TRUE(open(panels::kLevelFail)) << levelBalls;
        EXPECT_TRUE(GameplayManager::Instance()->reviveButtonOnLevelFailed->activeSelf());
        gm.Revive();
        EXPECT_EQ(gm.ballsleft, 5) << levelBalls;
        EXPECT_FALSE(open(panels::kLevelFail));
        EXPECT_TRUE(open(panels::kHudBar));
        EXPECT_TRUE(gm.groundCollider->activeSelf());
        EXPECT_TRUE(table->GetComponent<engine::MeshRenderer>()->enabled());
        EXPECT_TRUE(table->GetComponent<engine::SphereCollider>()->enabled());
        EXPECT_TRUE(table->GetComponent<BallLauncher>()->shoot);
        EXPECT_EQ(table->transform().position(), gm.ball1Pos);
        // And the level can be lost again.
        loseAllBalls(gm);
        engine.StepSeconds(3.8);
        EXPECT_TRUE(open(panels::kLevelFail)) << levelBalls;
        UI_Manager::Hide(panels::kLevelFail);
    }
}

TEST_F(LevelEndTest, TheDangerModeOffersNoRevive) {
    // The factory round is the counterpart: it shows that the button does appear in another mode,
    // so its absence in the danger mode means something.
    for (const char* environment : {MyConstants::kDangerMode, MyConstants::kFactory}) {
        GameManager& gm = start(environment, 0);
        // Hidden first, so that a visible button can only come from the GameOverPanel call.
        GameplayManager::Instance()->reviveButtonOnLevelFailed->SetActive(false);
        gm.GameOverPanel();
        EXPECT_TRUE(open(panels::kLevelFail)) << environment;
        EXPECT_EQ(GameplayManager::Instance()->reviveButtonOnLevelFailed->activeSelf(),
                  std::string(environment) != MyConstants::kDangerMode)
            << environment;
        UI_Manager::Hide(panels::kLevelFail);
    }
}

TEST_F(LevelEndTest, TheFirstDailyWinBooksTheDayAndTheSecondIsAnOrdinaryWin) {
    engine.prefs().SetInt(MyConstants::kDailyLevelCounterKey, 1);
    // Both rounds share the preferences. The first win moves the counter from 1 to 2 and marks the
    // day; the second finds the mark, leaves the counter at 2 and opens the ordinary screen.
    for (int round = 0; round < 2; ++round) {
        GameManager& gm = start(MyConstants::kDailyReward, 0);
        gm.LevelCompleteFinal();
        if (round == 0) {
            EXPECT_EQ(engine.prefs().GetInt(MyConstants::dailyLevelPref), 1);
            EXPECT_EQ(engine.prefs().GetInt(MyConstants::kDailyLevelCounterKey), 2);
            EXPECT_TRUE(open(panels::kLevelCompleteDaily));
            EXPECT_FALSE(open(panels::kLevelComplete));
        } else {
            EXPECT_EQ(engine.prefs().GetInt(MyConstants::kDailyLevelCounterKey), 2);
            EXPECT_TRUE(open(panels::kLevelComplete));
        }
        UI_Manager::Hide(panels::kLevelCompleteDaily);
        UI_Manager::Hide(panels::kLevelComplete);
    }
}

TEST_F(LevelEndTest, TheSixthCompletionOfTheRunOffersTheBonusLevel) {
    GameManager& gm = start();
    std::vector<int> offered;
    for (int completion = 1; completion <= 12; ++completion) {
        gm.GiveSomeRewardToUsers();
        if (open(panels::kBonusLevel)) offered.push_back(completion);
        // Hidden after each completion, so that an offer is recorded only for the completion that
        // opened it.
        UI_Manager::Hide(panels::kBonusLevel);
    }
    EXPECT_EQ(offered, (std::vector<int>{6, 12}));
    // The stored counter keeps running past an offer: it ends at 12 and does not start again after
    // 6.
    EXPECT_EQ(engine.prefs().GetInt(MyConstants::levelCompleteCounterPref), 12);
}

TEST_F(LevelEndTest, FinishingTheTutorialRaisesTheProgressKeyOnce) {
    engine.prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kNo);
    engine.prefs().SetInt("LevelManagerForFactory", 1);
    MyConstants::totalLevels = 30;
    GameManager& gm = start(MyConstants::kFactory, 0);
    const int last = LevelBuilder::TutorialLevelCount() - 1;
    for (int level = 0; level <= last; ++level) {
        ASSERT_EQ(gm.tutorialCounter, level);
        // Each tutorial level brings its own can count, so it is set to one again before the
        // single winning call.
        gm.cannum = 1;
        gm.reduceCannum();
        engine.StepSeconds(2.1);  // 1.75 s to AlphaTrue, 0.2 s more to the next level
    }
    EXPECT_TRUE(open(panels::kLevelCompleteTutorial));
    EXPECT_TRUE(open(panels::kTennisBallPanel));
    // Up by one from the 1 written above, although several tutorial levels were won on the way.
    EXPECT_EQ(engine.prefs().GetInt("LevelManagerForFactory"), 2);
    EXPECT_EQ(engine.prefs().GetString(MyConstants::kTutorialDoneKey), MyConstants::kYes);
}

TEST_F(LevelEndTest, TheBonusLevelRewardSwapsTheLevelForTheMiniGameAndBack) {
    GameManager& gm = start();
    // Switches the factory scenery on explicitly, so that its going and coming back can be seen.
    gm.EnvironmentSelectionForFactory();
    gm.GaveBonusLevelRewardToUser();
    EXPECT_FALSE(gm.factoryEnvironment->activeSelf());
    EXPECT_FALSE(gm.ball1->activeSelf());
    EXPECT_TRUE(open(panels::kBonusLevelTapToShoot));
    EXPECT_TRUE(GameplayManager::Instance()->bonusLevelGameObject->activeSelf());
    MyConstants::rewardXCoins = 2;
    // Read just before the payout, so the check holds for any starting balance: with rewardXCoins
    // at 2 it grows by 40.
    const int coins = engine.prefs().GetInt(MyConstants::totalCoinsPref);
    gm.BonusLevelRewardedCoins();
    EXPECT_EQ(engine.prefs().GetInt(MyConstants::totalCoinsPref), coins + 40);
    EXPECT_TRUE(open(panels::kBonusLevelGaveReward));
    // Closing the reward screen and bringing the level back are separate steps: this call shuts
    // the panel, and DeactivateBonusLevel then restores the scenery and switches the mini-game
    // off.
    gm.LevelCompletePanel();
    EXPECT_FALSE(open(panels::kBonusLevelGaveReward));
    gm.DeactivateBonusLevel();
    EXPECT_TRUE(gm.factoryEnvironment->activeSelf());
    EXPECT_FALSE(GameplayManager::Instance()->bonusLevelGameObject->activeSelf());
}

// The daily and tutorial end screens go home the way every home button of the level does:
// with the menu's music.
TEST_F(LevelEndTest, TheDailyAndTutorialHomeButtonsGoHomeWithTheMenuMusic) {
    const struct {
        const char* panel;
        const char* environment;
        double showSeconds;  // the daily screen's buttons wake after its stars
    } cases[] = {{panels::kLevelCompleteDaily, MyConstants::kDailyReward, 3.5},
                 {panels::kLevelCompleteTutorial, MyConstants::kFactory, 0.0}};
    for (const auto& c : cases) {
        start(c.environment, 0);
        // Makes sure another track is playing first, otherwise the check after the click could
        // pass without any change.
        ASSERT_NE(SoundManager::Instance()->playMusic->clip, "main_menu") << c.panel;
        UI_Manager::Show(c.panel);
        if (c.showSeconds > 0) engine.StepSeconds(c.showSeconds);
        engine::ui::Button* home = persistent_ui::ButtonIn(c.panel, "Card/HomeButton");
        ASSERT_NE(home, nullptr) << c.panel;
        // Click must report success; a button that is not awake yet would end the test here and
        // not at the later checks.
        ASSERT_TRUE(home->Click()) << c.panel;
        engine.StepSeconds(0.5);
        EXPECT_EQ(SoundManager::Instance()->playMusic->clip, "main_menu") << c.panel;
        EXPECT_TRUE(open(panels::kMainMenu)) << c.panel;
        EXPECT_FALSE(open(c.panel)) << c.panel;
        EXPECT_EQ(engine.scenes().activeSceneIndex(), scenes::kMainIndex) << c.panel;
    }
}

TEST_F(LevelEndTest, TheBonusLevelMovesTheCompleteScreenAwayAndBringsItBack) {
    GameManager& gm = start();
    gm.LevelCompleteFinal();
    engine::GameObject* screen = UI_Manager::Find(panels::kLevelComplete);
    ASSERT_TRUE(open(panels::kLevelComplete));
    gm.GaveBonusLevelRewardToUser();
    engine.StepSeconds(0.6);
    // The screen is shrunk to almost nothing, so its scale is what tells that it is out of the
    // way; 0.6 s lets the movement finish.
    EXPECT_LT(screen->transform().localScale().x, 0.05f);
    gm.LevelCompletePanel();
    engine.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(screen->transform().localScale().x, 1.0f);
}

// A revive brings back the table balls but not the ready ball of the swipe: the head-up bar
// says how to go on.
TEST_F(LevelEndTest, AfterAReviveWithoutTheReadyBallTheBarSaysDragABall) {
    GameManager& gm = start();
    engine::GameObject* hint = GameplayManager::Instance()->dragBallHint.get();
    ASSERT_NE(hint, nullptr);
    engine::GameObject* ready = gm.GetComponent<FlickShoot>()->readyBall();
    ASSERT_NE(ready, nullptr);
    // Gives the hint time to appear wrongly while the ready ball is still in place.
    engine.StepSeconds(2.0);
    EXPECT_FALSE(hint->activeInHierarchy()) << "the ready ball is there";
    loseAllBalls(gm);
    ready->SetActive(false);  // as after the last throw
    engine.StepSeconds(3.8);
    ASSERT_TRUE(open(panels::kLevelFail));
    EXPECT_FALSE(hint->activeInHierarchy());
    gm.Revive();
    // A short wait is enough, because the ready ball was already gone during the 3.8 s before the
    // revive.
    engine.StepSeconds(0.2);
    EXPECT_TRUE(hint->activeInHierarchy()) << "the ready ball has long been away";
    EXPECT_EQ(hint->GetComponent<engine::ui::Text>()->text, "drag a ball");
    ready->SetActive(true);
    engine.StepFrames(1);
    // Asks for the hint's own switch, so a hidden parent cannot make this pass.
    EXPECT_FALSE(hint->activeSelf());
}

// Aiming takes a while without touching the screen: the display stays awake while a level is
// played, and may sleep again in the menu.
TEST_F(LevelEndTest, TheScreenStaysAwakeWhileALevelIsPlayed) {
    // The menu from SetUp is showing, which gives the state to return to at the end.
    EXPECT_TRUE(engine.platform().screenSleepAllowed());
    start();
    EXPECT_FALSE(engine.platform().screenSleepAllowed());
    engine.scenes().LoadSceneNow(scenes::kMainIndex);
    engine.StepFrames(1);
    EXPECT_TRUE(engine.platform().screenSleepAllowed());
}

}  // namespace
