/*
 * Drives the win screen on bare panels made by the fixture. Showing the panel books the win in the
 * stored preferences, and stepping the engine then plays the stars, the reward bar and the ball
 * offer. The claim tests press the screen's own methods and read the coin balance. Since booking
 * happens on showing, a test that wants a second win hides the panel first. The failed screen's
 * skip rule is checked at the end.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/level_complete.h"
#include "game/progress/level_failed.h"
#include "game/progress/level_manager.h"
#include "progress_fixture.h"

namespace {

class LevelCompleteTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        MyConstants::totalLevels = LevelManager::kLevelsPerEnvironment;
        screen = panel(panels::kLevelComplete)->AddComponent<LevelComplete>();
        bar = child(screen->gameObject(), "Bar")->AddComponent<engine::ui::Image>();
        percent = child(screen->gameObject(), "Percent")->AddComponent<engine::ui::Text>();
        offer = child(screen->gameObject(), "Offer");
        // Starts hidden, so finding it active later means that the screen itself opened it.
        offer->SetActive(false);
        knob = child(screen->gameObject(), "Knob");
        knobChild = child(knob, "Scale");
        screen->ballFillingImage = bar;
        screen->ballPercentageText = percent;
        screen->unlockNewBallPanel = offer;
        screen->nobSlider = knob;
        screen->rewardedCoins = 50;
    }
    // The level controller opens the screen after a win of level (zero-based) n.
    void win(int n) {
        // Set before the panel is shown, because the showing reads it to decide what to book.
        GameManager::currentLevelNumber = n;
        UI_Manager::Show(panels::kLevelComplete);
    }
    int progress() { return prefs().GetInt("LevelManagerForFactory"); }
    LevelComplete* screen = nullptr;
    engine::ui::Image* bar = nullptr;
    engine::ui::Text* percent = nullptr;
    engine::GameObject* offer = nullptr;
    engine::GameObject* knob = nullptr;
    engine::GameObject* knobChild = nullptr;
};

TEST_F(LevelCompleteTest, AFirstWinBooksTheNextLevelTheBarAndTheRank) {
    win(0);
    EXPECT_EQ(progress(), 2);
    EXPECT_EQ(prefs().GetInt(MyConstants::kFillRewardBarKey), 2);
    EXPECT_EQ(prefs().GetInt(LevelComplete::kPlayerRankKey), 1);
    EXPECT_FLOAT_EQ(screen->startFillAmount, 0.25f) << "a fresh install shows the bar at 25%";
    EXPECT_EQ(percent->text, "25%");
    EXPECT_TRUE(MyConstants::checkLevelComplete);
    EXPECT_EQ(prefs().GetInt(MyConstants::freeItemRThroughablePref), -1);
}

TEST_F(LevelCompleteTest, AReplayedLevelAndTheLastLevelBookNothing) {
    // Stored progress counts from one and levels from zero. Level 1 with progress 5 was won long
    // ago. Level 86 with progress 87 is the newest one open, so it is no replay; only the end of
    // the environment stops the booking.
    struct Case {
        int progress, level;
    } cases[] = {{5, 1}, {87, 86}};
    for (const Case& c : cases) {
        prefs().SetInt("LevelManagerForFactory", c.progress);
        prefs().SetInt(MyConstants::kFillRewardBarKey, 2);
        prefs().SetInt(LevelComplete::kPlayerRankKey, 7);
        UI_Manager::Hide(panels::kLevelComplete);
        win(c.level);
        EXPECT_EQ(progress(), c.progress) << c.progress;
        EXPECT_EQ(prefs().GetInt(MyConstants::kFillRewardBarKey), 2);
        EXPECT_EQ(prefs().GetInt(LevelComplete::kPlayerRankKey), 7);
        EXPECT_FLOAT_EQ(screen->startFillAmount, screen->endFillAmount);
        engine.StepSeconds(3.0);
        // The stored 2 is two of four quarters, so the bar stays at 50% even after the time a fill
        // would have taken.
        EXPECT_EQ(percent->text, "50%") << "the bar does not move";
        EXPECT_FALSE(offer->activeSelf());
    }
}

TEST_F(LevelCompleteTest, TheRankStopsAtNineteen) {
    for (int rank : {18, 19}) {
        // Written again in each round so that the win counts as a first one: level 2 is the newest
        // open at progress 3. Rank 18 then rises to 19, and 19 stays.
        prefs().SetInt("LevelManagerForFactory", 3);
        prefs().SetInt(LevelComplete::kPlayerRankKey, rank);
        UI_Manager::Hide(panels::kLevelComplete);
        win(2);
        EXPECT_EQ(prefs().GetInt(LevelComplete::kPlayerRankKey), 19) << rank;
    }
}

TEST_F(LevelCompleteTest, TheBarFromThreeToFourRunsToFullAndOffersTheBallThenEmpties) {
    prefs().SetInt(MyConstants::kFillRewardBarKey, 3);
    win(0);
    EXPECT_EQ(percent->text, "75%");
    // Stars: 0.1 + 0.5 + 0.5 + 0.25 s, then the fill starts 0.25 s later, a step per 0.01 s.
    engine.StepSeconds(1.55);
    EXPECT_EQ(percent->text, "75%");
    // Now at 1.95 s, the fill has had 0.35 s, about 35 steps, and has reached the end.
    engine.StepSeconds(0.4);
    EXPECT_EQ(percent->text, "100%");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_FALSE(offer->activeSelf()) << "the offer comes 0.2 s after the bar stops";
    engine.StepSeconds(0.25);
    EXPECT_TRUE(offer->activeSelf());
    // The count is already back at 0 while the offer is still open, so the player's answer has no
    // part in it.
    EXPECT_EQ(prefs().GetInt(MyConstants::kFillRewardBarKey), 0);
    screen->NoThanksButtonPressed();
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_EQ(prefs().GetInt(MyConstants::kFillRewardBarKey), 0) << "declined, the bar still starts again";
}

TEST_F(LevelCompleteTest, ThePlainClaimCreditsOncePerShowing) {
    win(0);
    engine.StepSeconds(0.1);
    screen->ClaimButtonPressed();
    // The second press in the same showing must pay nothing, so the balance stays at 50.
    screen->ClaimButtonPressed();
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(CoinLedger::recent().back().feature, CoinLedger::kLevelCompleteClaim);
    engine.StepSeconds(2.6);
    EXPECT_EQ(prefs().GetInt(MyConstants::levelCompleteCounterPref), 1) << "the completion is counted";
    UI_Manager::Hide(panels::kLevelComplete);
    win(1);
    engine.StepSeconds(0.1);
    screen->ClaimButtonPressed();
    EXPECT_EQ(coins(), 100) << "a new showing pays again";
}

TEST_F(LevelCompleteTest, TheMultipliedClaimAtKnobScaleThreePointSevenPaysThreeTimes) {
    win(0);
    engine.StepSeconds(0.1);
    knobChild->transform().setLocalScale({3.7f, 1.0f, 1.0f});
    // The screen works out the reward as frames run, so the new knob scale needs one before it
    // counts.
    engine.StepFrames(1);
    // A scale of 3.7 counts as 3 and is not rounded up to 4: 3 times 50 coins is 150.
    EXPECT_EQ(screen->calculateRewardOnBonusLevel, 150);
    screen->WatchAdButtonPressed(LevelComplete::kDoubleCoinsReward);
    EXPECT_EQ(MyConstants::whichReward, "DoubleCoins");
    screen->GaveRewardToUser();
    EXPECT_EQ(coins(), 150);
    screen->ClaimButtonPressed();
    EXPECT_EQ(coins(), 150) << "one credit per showing";
    engine.StepSeconds(3.0);
    EXPECT_EQ(prefs().GetInt(MyConstants::levelCompleteCounterPref), 0) << "this path does not count the completion";
    // The multiplier does not fall below 1. Cutting 0.4 down to a whole number would give 0 and
    // pay nothing.
    EXPECT_EQ(LevelComplete::MultiplierOf(0.4f), 1);
}

TEST_F(LevelCompleteTest, TheAdCadenceStartsAfterTheFirstCompletionAndRepeatsEveryFive) {
    screen->CallAd();
    EXPECT_EQ(MyConstants::adsCounter, 0) << "nothing while the counter reads 0";
    prefs().SetInt(MyConstants::levelCompleteCounterPref, 1);
    for (int round = 0; round < 2; ++round) {
        // The fifth call takes the counter back to 0, and the second round proves that the cycle
        // starts over.
        const int expected[] = {1, 2, 3, 4, 0};
        for (int k = 0; k < 5; ++k) {
            // Closed before each call, so an open popup can only come from this call: the third of
            // each five.
            UI_Manager::Hide(panels::kLeaderboardPopup);
            screen->CallAd();
            EXPECT_EQ(MyConstants::adsCounter, expected[k]) << k;
            EXPECT_EQ(UI_Manager::IsOpen(panels::kLeaderboardPopup), k == 2) << k;
        }
    }
}

TEST(LevelFailedTest, TheSkipNeedsThreeHundredCoinsAndTheHighestUnlockedLevel) {
    struct Case {
        int coins, progress, level;
        // The newest open level is progress minus one, so progress 3 allows a skip on level 2 but
        // not on level 1, however many coins there are. 300 coins are just enough.
        bool offered;
    } cases[] = {{299, 3, 2, false}, {300, 3, 2, true}, {5000, 3, 1, false}, {300, 1, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(levelFailed::SkipOffered(c.coins, c.progress, c.level), c.offered) << c.coins << " " << c.level;
}

TEST_F(LevelCompleteTest, TheFailedPanelShowsSkipOrEmptyStars) {
    auto* failed = panel(panels::kLevelFail)->AddComponent<levelFailed>();
    failed->skipLevelButton = child(failed->gameObject(), "Skip");
    failed->unfilledStars = child(failed->gameObject(), "Stars");
    prefs().SetInt("LevelManagerForFactory", 4);
    // Level 3 is the newest one open at progress 4, so the balance alone decides between the
    // button and the stars.
    GameManager::currentLevelNumber = 3;
    for (int balance : {299, 300}) {
        prefs().SetInt(MyConstants::totalCoinsPref, balance);
        failed->SkipLevelButton();
        EXPECT_EQ(failed->skipLevelButton->activeSelf(), balance == 300);
        EXPECT_EQ(failed->unfilledStars->activeSelf(), balance != 300);
    }
}

}  // namespace
