/*
 * Plays a level's bookkeeping from start to win or loss without a real scene: a bare controller is
 * wired to the shared panels, given its counts, and driven by the calls that throws and hits would
 * make. Time then passes in frames while the tests watch panels, texts and sounds. Most of the
 * cases concern order, since a loss is decided after a grace time and shown later still, and a
 * win, a returned ball or a cancel may arrive in between. Much of the state is static or in the
 * preferences, so tests set what they depend on before the level starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/sound_manager.h"
#include "game/core/ui_manager.h"
#include "game/launcher/gameplay_manager.h"
#include "game/launcher/side_collider_manager.h"
#include "game/play/game_manager.h"
#include "game/play/level_builder.h"
#include "game/scenes/persistent_ui.h"
#include "game/scenes/scene_settings.h"

namespace {

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A finished tutorial puts wins on the ordinary path; tests of the tutorial path set this
        // to No before they start the level.
        engine.prefs().SetString("TutorialDone", "Yes");
        engine.prefs().SetString("MusicManager", "ON");
        engine.prefs().SetString("SoundManager", "ON");
        persistent_ui::Ensure(engine, settings);
        UI_Manager::Hide(panels::kMainMenu);
        UI_Manager::Show(panels::kHudBar);

        level = engine.world().CreateObject("GameManager");
        // The object stays inactive while its fields are filled in, so the controller does not
        // start until startLevel switches it on.
        level->SetActive(false);
        gm = level->AddComponent<GameManager>();
        gm->ballsLeftText = persistent_ui::TextIn(panels::kHudBar, persistent_ui::kBallsLeftText);
        gm->targetLeftText = persistent_ui::TextIn(panels::kHudBar, persistent_ui::kTargetsLeftText);
        gm->levelNumberText = persistent_ui::TextIn(panels::kHudBar, persistent_ui::kLevelNumberText);
        confetti = engine.world().CreateObject("Confettie");
        confetti->SetActive(false);
        ground = engine.world().CreateObject("GroundCollider");
        gm->Confettie = confetti;
        gm->groundCollider = ground;
        // All effects are observed through this one audio source, by its play count and its
        // current clip.
        effects = SoundManager::Instance()->playSound.get();
    }

    // Starts the level with these counts, as the level's build would leave them.
    void startLevel(int balls, int targets) {
        // The first step lets the controller start; the counts are written after it, so that
        // nothing done at the start can replace them. Sounds heard up to then are dropped.
        level->SetActive(true);
        engine.StepFrames(1);
        gm->ballsleft = balls;
        gm->cannum = targets;
        GameManager::totalTarget = targets;
        heard.clear();
    }
    // Steps and notes every effect played on the way.
    void play(double seconds) {
        // Counts in frames of a sixtieth of a second, rounded to the nearest: 0.02 seconds is one
        // frame. A frame that plays several effects adds just the last clip.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            const int before = effects->playCount();
            engine.StepFrames(1);
            if (effects->playCount() != before) heard.push_back(effects->clip);
        }
    }
    void heardNow() {
        // Sounds played outside a step (by a call) are noted here.
        if (effects->playCount() != lastCount_) heard.push_back(effects->clip);
        // play() does not move this mark, so a clip it has already noted may be added here again.
        // That does no harm while tests ask whether a clip was heard and not how often.
        lastCount_ = effects->playCount();
    }
    bool heardClip(const std::string& clip) const { return std::count(heard.begin(), heard.end(), clip) > 0; }
    // A missing text gives a readable marker, so the comparison fails with a clear message instead
    // of reading through an empty reference.
    std::string text(const engine::Ref<engine::ui::Text>& t) const { return t ? t->text : "<none>"; }

    // Declared first and so destroyed last: the raw pointers below lead into its world and must
    // not be used after it.
    engine::Engine engine;
    SceneSettings settings = SceneSettings::LoadDefault();
    engine::GameObject* level = nullptr;
    GameManager* gm = nullptr;
    engine::GameObject* confetti = nullptr;
    engine::GameObject* ground = nullptr;
    engine::AudioSource* effects = nullptr;
    std::vector<std::string> heard;
    int lastCount_ = 0;
};

TEST_F(GameManagerTest, StartRegistersTheControllerAndLevelNumber) {
    // Level numbers count from zero inside the game, so 4 is shown as 5.
    GameManager::currentLevelNumber = 4;
    startLevel(4, 3);
    EXPECT_EQ(GameManager::ins.get(), gm);
    EXPECT_EQ(text(gm->levelNumberText), "5");
    EXPECT_EQ(engine.prefs().GetString("RateUS"), "NO");
    EXPECT_FALSE(MyConstants::RsteUsOngameStart);
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kBottomBarPanel));
}

TEST_F(GameManagerTest, LevelNumberShownIsTheDailyCounterOrTheNumberPlusOne) {
    const struct {
        const char* environment;
        int number;
        int shown;
    } cases[] = {{"DailyReward", 5, 5}, {"DailyReward", 1, 1}, {"Factory", 5, 6}, {"Factory", 0, 1}, {"Beach", 39, 40}};
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::DisplayedLevelNumber(c.environment, c.number), c.shown) << c.environment << c.number;
    MyConstants::environmentActive = "DailyReward";
    GameManager::currentLevelNumber = 3;
    startLevel(4, 3);
    EXPECT_EQ(text(gm->levelNumberText), "3");
}

TEST_F(GameManagerTest, RenderScaleFollowsTheMemoryInGigabytes) {
    // The rows fix three steps: 0.4 up to 2048 megabytes, 0.5 from 2816 to 4096, and 0.65 from
    // 5120 on. Sizes in between are not pinned down here.
    const struct {
        int megabytes;
        float scale;
    } cases[] = {{1024, 0.4f}, {2048, 0.4f}, {2816, 0.5f}, {3072, 0.5f}, {4096, 0.5f}, {5120, 0.65f}, {8192, 0.65f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GameManager::RenderScaleForMemory(c.megabytes), c.scale) << c.megabytes;
    // The memory size has to be in place before the level starts, because the scale is chosen
    // during the start.
    engine.platform().device.systemMemorySize = 2048;
    startLevel(4, 3);
    EXPECT_FLOAT_EQ(engine.renderQuality.renderScale, 0.4f);
    EXPECT_FALSE(engine.renderQuality.supportsHDR);
}

TEST_F(GameManagerTest, EveryThrowCountsAndTheLastOneHidesTheHeadUpBar) {
    startLevel(2, 5);
    gm->reduceBalls();
    EXPECT_EQ(gm->ballsleft, 1);
    EXPECT_EQ(text(gm->ballsLeftText), "1");
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kHudBar));
    gm->reduceBalls();
    EXPECT_EQ(text(gm->ballsLeftText), "0");
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kHudBar));
    EXPECT_FLOAT_EQ(gm->checkgameovertimePadding, 1.5f);
}

TEST_F(GameManagerTest, TargetsNeverCountBelowZero) {
    startLevel(4, 2);
    // Five knocks with two targets left: the remaining count stops at 0, while the total of
    // knocked targets takes all five, and goes on to 6 with the next hit.
    gm->reducedCardNo(5);
    EXPECT_EQ(gm->cannum, 0);
    EXPECT_EQ(gm->totalCansShooted, 5);
    EXPECT_EQ(text(gm->targetLeftText), "0");
    gm->reduceCannum();
    EXPECT_EQ(gm->cannum, 0);
    EXPECT_EQ(gm->totalCansShooted, 6);
}

// One way of losing the last ball, with the grace time in seconds that must pass before the loss
// is decided.
struct LossCase {
    const char* how;
    bool byRemoveBall;
    double grace;
};

class GameManagerLossTest : public GameManagerTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(GameManagerLossTest, LossIsDecidedAfterTheGraceTimeAndTheFailedScreenTwoSecondsLater) {
    const LossCase& c = GetParam();
    // One ball against three targets: once that ball is gone the level can no longer be won by
    // throwing.
    startLevel(1, 3);
    c.byRemoveBall ? gm->removeBall() : gm->reduceBalls();
    // Stops 0.05 seconds short of the grace time; the next 0.1 seconds cross it.
    play(c.grace - 0.05);
    EXPECT_FALSE(gm->isgameover);
    EXPECT_FALSE(heardClip("oh_no"));
    play(0.1);
    EXPECT_TRUE(gm->isgameover);
    EXPECT_TRUE(heardClip("oh_no"));
    // This reaches 1.95 seconds after the decision, so the panel must still be closed. The
    // following 0.1 seconds pass the two-second mark.
    play(2.0 - 0.1);
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelFail));
    play(0.1);
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kLevelFail));
    EXPECT_TRUE(gm->ismenushowed);
    EXPECT_TRUE(heardClip("level_failed"));
    EXPECT_FALSE(ground->activeSelf());
    EXPECT_EQ(engine.prefs().GetString("RateUs"), "fail");
    EXPECT_TRUE(GameplayManager::Instance()->reviveButtonOnLevelFailed->activeSelf());
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Grace, GameManagerLossTest,
                         ::testing::Values(LossCase{"lastThrow", false, 1.5}, LossCase{"removedBall", true, 1.0}),
                         [](const auto& info) { return std::string(info.param.how); });

TEST_F(GameManagerTest, LastBallKnockingTheLastTargetWins) {
    startLevel(1, 1);
    // The ball is spent before the target falls, all in one frame, so both counts are at zero when
    // the win is decided.
    gm->reduceBalls();
    gm->reduceCannum();
    EXPECT_TRUE(gm->isLevelComplete);
    EXPECT_EQ(gm->ballsleft, 1) << "one ball more keeps the loss check quiet";
    EXPECT_EQ(text(gm->ballsLeftText), "0") << "the text keeps its number";
    EXPECT_TRUE(confetti->activeSelf());
    EXPECT_FALSE(ground->activeSelf());
    // The win panel is due three seconds after the win: closed at 2.9, open at 3.1.
    play(2.9);
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelComplete));
    play(0.2);
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kLevelComplete));
    // Runs past the 3.5 seconds after which a loss would have shown its panel, to prove that none
    // was left waiting.
    play(3.0);
    EXPECT_FALSE(gm->isgameover);
    EXPECT_FALSE(heardClip("oh_no"));
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelFail));
    EXPECT_TRUE(GameManager::isStop);
    EXPECT_FALSE(MyConstants::isGameOver);
}

TEST_F(GameManagerTest, LastTargetFallingASecondAfterTheLastBallWins) {
    startLevel(1, 2);
    gm->reduceCannum();
    gm->reduceBalls();
    // One second is still inside the 1.5 seconds of grace, so the loss has not been decided and
    // the falling target can win.
    play(1.0);
    gm->reduceCannum();
    // The cheer plays inside the call above and not during a step, so play() would miss it.
    heardNow();
    EXPECT_TRUE(heardClip("cheer"));
    play(5.0);
    EXPECT_FALSE(heardClip("oh_no"));
    EXPECT_FALSE(gm->isgameover);
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kLevelComplete));
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelFail));
}

TEST_F(GameManagerTest, AWinWhileTheLossIsPendingKeepsTheWinScreen) {
    startLevel(1, 1);
    gm->reduceBalls();
    // Now the grace time is over and the loss decided, but its panel is two seconds away. The win
    // has to stop that panel from opening on top of its own.
    play(1.6);
    ASSERT_TRUE(gm->isgameover);
    gm->reduceCannum();
    play(4.0);
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kLevelComplete));
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelFail));
}

TEST_F(GameManagerTest, ATutorialWinWhileTheLossIsPendingGetsNoFailScreen) {
    engine.prefs().SetString("TutorialDone", "No");
    // On the last tutorial level a win ends the tutorial and opens a panel of its own, which the
    // pending loss must not cover either.
    gm->tutorialCounter = LevelBuilder::TutorialLevelCount() - 1;
    startLevel(1, 1);
    gm->reduceBalls();
    play(1.6);
    ASSERT_TRUE(gm->isgameover);
    gm->reduceCannum();
    play(6.0);
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kLevelCompleteTutorial));
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelFail));
}

TEST_F(GameManagerTest, GreenCanCancelsAPendingLossAndTheLossCanBeDecidedAgain) {
    startLevel(1, 3);
    gm->reduceBalls();
    play(1.6);
    ASSERT_TRUE(gm->isgameover);
    // What a green can does: a ball back, a target down, the pending loss off.
    gm->addBalls(1);
    gm->reduceCannum();
    gm->CancelGameOverEffect();
    EXPECT_FALSE(gm->isgameover);
    // Longer than the two seconds the cancelled panel had to wait, so it would have opened by now.
    play(3.0);
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelFail));
    EXPECT_EQ(text(gm->ballsLeftText), "1");
    gm->reduceBalls();
    // The second loss takes its full course again, 1.5 seconds of grace and 2 until the panel,
    // plus a little margin.
    play(3.6);
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kLevelFail));
}

TEST_F(GameManagerTest, SideSlidesMoveOnlyWithOneBallOrNoneLeft) {
    engine::GameObject* scenery = engine.world().CreateObject("FactoryEnvironment");
    auto* slides = scenery->AddComponent<SideColliderManager>();
    engine::Animator* animators[2];
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* slide = engine.world().CreateObject(i ? "rightSlide" : "leftSlide", scenery);
        animators[i] = slide->AddComponent<engine::Animator>();
        (i ? slides->rightSlide : slides->leftSlide) = slide;
    }
    gm->activeEnvironmentCopy = scenery;
    // The limit applies to the balls left after the throw: 3 becomes 2 and the slides rest, 2
    // becomes 1 and they move.
    const struct {
        int ballsBefore;
        bool moving;
    } cases[] = {{5, false}, {3, false}, {2, true}, {1, true}};
    for (const auto& c : cases) {
        startLevel(c.ballsBefore, 3);
        // The animators begin in the opposite state, so the check passes only if the throw really
        // switched both of them.
        for (auto* a : animators) a->setEnabled(!c.moving);
        gm->reduceBalls();
        for (auto* a : animators) EXPECT_EQ(a->enabled(), c.moving) << c.ballsBefore;
        // Switched off again so that the next row's startLevel can activate the level anew.
        level->SetActive(false);
    }
}

TEST_F(GameManagerTest, CountUpAnimatesTheTextsAndEndsOnTheTargetTotal) {
    startLevel(4, 3);
    gm->InvokeStart();
    // This is a single frame, enough for the first tick of the count-up.
    play(0.02);
    EXPECT_EQ(text(gm->targetLeftText), "1");
    // The real count drops to 2 here, but the animation runs to the level's total of 3. The next
    // hit takes the count to 1 and writes that, which brings the text back in line.
    gm->reduceCannum();  // a target falls while the texts count up
    EXPECT_EQ(gm->cannum, 2);
    play(0.1);
    EXPECT_EQ(text(gm->targetLeftText), "3") << "the count-up ends on the level's total";
    play(0.4);
    EXPECT_EQ(text(gm->ballsLeftText), "4");
    EXPECT_EQ(gm->counting, 0);
    // Both repeating calls must have ended themselves, or they would go on overwriting the texts
    // during play.
    EXPECT_FALSE(gm->IsInvoking("CalculateNumberOfTargets"));
    EXPECT_FALSE(gm->IsInvoking("calculateTotalBalls"));
    gm->reduceCannum();
    EXPECT_EQ(text(gm->targetLeftText), "1") << "the next hit writes the real count";
}

TEST_F(GameManagerTest, TutorialWinGoesOnToTheNextTutorialStep) {
    engine.prefs().SetString("TutorialDone", "No");
    startLevel(4, 1);
    gm->reduceCannum();
    EXPECT_TRUE(gm->isLevelComplete);
    EXPECT_FALSE(confetti->activeSelf());
    // The tutorial's follow-up is scheduled in place of the ordinary win panel, and there is no
    // confetti. The extra ball that quiets the loss check is still given, 4 becoming 5.
    EXPECT_TRUE(gm->IsInvoking("AlphaTrue"));
    EXPECT_FALSE(gm->IsInvoking("LevelCompleteFinal"));
    EXPECT_EQ(gm->ballsleft, 5);
}

TEST_F(GameManagerTest, PauseButtonsSwitchThrowingAndReturnTheHeadUpSounds) {
    startLevel(4, 3);
    gm->PlayButtonAnimationOnHud(false);
    gm->PlayButtonAnimationOnHudContainer(true);
    EXPECT_FALSE(MyConstants::isGameOver);
    // The chain sound on the way down comes some time after the call, so frames have to pass. The
    // one on the way up plays at once and is picked up by heardNow.
    play(0.6);
    EXPECT_TRUE(heardClip("chain_down"));
    gm->PlayButtonAnimationOnHud(true);
    gm->PlayButtonAnimationOnHudContainer(false);
    heardNow();
    EXPECT_TRUE(MyConstants::isGameOver);
    EXPECT_TRUE(heardClip("chain_up"));
    EXPECT_TRUE(GameplayManager::Instance()->optionButton->interactable);
}

TEST_F(GameManagerTest, LevelsFromSixteenOnReportAsHighLevels) {
    const struct {
        int number;
        // The number counts from zero, so 15 is reported as level 16 in the ordinary state and 16
        // is the first to be reported as high.
        const char* state;
        const char* key;
    } cases[] = {{15, "LEVEL_STARTED", "Stage_StartFactory16"}, {16, "HIGH_LEVEL_STARTED", "Stage_StartFactory17"}};
    for (const auto& c : cases) {
        GameManager::currentLevelNumber = c.number;
        const std::size_t mark = engine::Log::count();
        // Sent twice on purpose: the first call leaves a mark in the preferences, and the second
        // must find it and stay silent.
        gm->SendLevelStartAnalytics();
        gm->SendLevelStartAnalytics();
        // Counts the matching log lines. The quote in front of the state matters, because
        // LEVEL_STARTED is also the tail of HIGH_LEVEL_STARTED.
        int sent = 0;
        for (const auto& line : engine::Log::since(mark))
            sent += line.text.find(std::string("\"") + c.state + "\": " + std::to_string(c.number + 1)) != std::string::npos;
        EXPECT_EQ(sent, 1) << c.number << ": once per installation";
        EXPECT_EQ(engine.prefs().GetInt(c.key), 1);
    }
}

TEST_F(GameManagerTest, ALevelStartedAfterHomeOrRetryBlocksThrowingUntilItsStart) {
    GameManager::isStop = false;  // as home and retry leave it
    // The single step inside startLevel is all the controller gets to raise the block again.
    startLevel(3, 3);
    EXPECT_TRUE(GameManager::isStop) << "a throw in the first frames would use the level before it is built";
}

}  // namespace
