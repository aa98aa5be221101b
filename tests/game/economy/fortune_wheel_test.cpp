/*
 * Checks the fortune wheel from the offer of a spin to the award. TurnWheel draws the sector at
 * once, the engine's frames then play the turn, and the award is looked up from the angle where
 * the wheel ends. Sectors pay coins or a ball, and a ball already owned is replaced by coins.
 * Several tests skip the turn by clearing the started flag and setting the end angle themselves,
 * so that the random draw does not matter.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/economy/reward_balls.h"
#include "rewards_fixture.h"

namespace {

class FortuneWheelTest : public RewardsFixture {
protected:
    // A wheel on a hidden panel, its widgets set, as the screen builds it.
    FortuneWheelManager& wheel() {
        // The panel starts hidden because showing it is what offers a spin; widgets and ownership
        // can be set up before that.
        engine::GameObject* panel = hidden(registry->gameObject(), "Wheel");
        auto* w = panel->AddComponent<FortuneWheelManager>();
        w->Circle = child(panel, "Circle");
        w->Pin = child(panel, "Pin");
        w->spinButton = hidden(panel, "Spin");
        w->watchAdButton = hidden(panel, "WatchAd");
        w->noThanksButton = hidden(panel, "NoThanks");
        w->closeButton = hidden(panel, "Close");
        w->Backbutton = hidden(panel, "Back");
        w->coinsPanel = hidden(panel, "Coins");
        w->unlockBallPanelCongratulation = hidden(panel, "Congratulation");
        return *w;
    }
    void show(FortuneWheelManager& w) { w.gameObject()->SetActive(true); }
    void hide(FortuneWheelManager& w) { w.gameObject()->SetActive(false); }
    // Spins and plays the 4 s turn out.
    void spin(FortuneWheelManager& w) {
        w.TurnWheel();
        // At 60 frames a second this is about 4.3 s, a little more than the turn needs.
        engine.StepFrames(260);
    }
    float circleAngle(FortuneWheelManager& w) { return w.Circle->transform().localEulerAngles().z; }
    // The award row of the sector the spin drew.
    static const FortuneWheelManager::Sector& drawnRow(const FortuneWheelManager& w) {
        // The drawing table holds positive angles and the award table negative ones: sector 0 is
        // drawn at 36 and its award stands at -36. The lookup is dereferenced directly, so each
        // drawn angle needs a row.
        const float angle = FortuneWheelManager::kSectorAngles[static_cast<std::size_t>(w.drawnSector)];
        return *FortuneWheelManager::SectorAt(-static_cast<int>(angle));
    }
};

TEST_F(FortuneWheelTest, EveryOneOfTheNineSectorsIsDrawnAboutOneTimeInNine) {
    FortuneWheelManager& w = wheel();
    show(w);
    std::array<int, 9> seen{};
    constexpr int kSpins = 9000;
    for (int i = 0; i < kSpins; ++i) {
        // A wheel that is still turning ignores TurnWheel, so the flag is cleared by hand to draw
        // again without playing 9000 turns.
        w._isStarted = false;
        w.TurnWheel();
        ASSERT_GE(w.drawnSector, 0);
        ASSERT_LT(w.drawnSector, 9);
        ++seen[static_cast<std::size_t>(w.drawnSector)];
    }
    // About 1000 draws are expected per sector with a standard deviation near 30, so 120 allows
    // about four deviations.
    for (int s = 0; s < 9; ++s) EXPECT_NEAR(seen[static_cast<std::size_t>(s)], kSpins / 9, 120) << "sector " << s;
}

TEST_F(FortuneWheelTest, TheFreeFirstSpinIsSpentAsItIsOfferedSoLeavingLosesIt) {
    FortuneWheelManager& w = wheel();
    show(w);
    EXPECT_TRUE(w.spinButton->activeSelf());
    EXPECT_FALSE(w.watchAdButton->activeSelf());
    // The preference is written when the button is shown, before any spin.
    EXPECT_EQ(prefs().GetInt(MyConstants::spinnerPref), 1);
    hide(w);
    show(w);
    EXPECT_FALSE(w.spinButton->activeSelf());
    EXPECT_TRUE(w.watchAdButton->activeSelf());
    EXPECT_TRUE(w.noThanksButton->activeSelf());
    // A watched video brings the spin button back.
    w.GaveRewardToUser();
    EXPECT_TRUE(w.spinButton->activeSelf());
    EXPECT_FALSE(w.watchAdButton->activeSelf());
}

TEST_F(FortuneWheelTest, ASpinTakesFourSecondsEndsExactlyOnItsSectorAndPaysIt) {
    FortuneWheelManager& w = wheel();
    show(w);
    w.TurnWheel();
    // Remembered before the turn to show that the wheel travels to the sector first drawn and does
    // not draw another on the way.
    const int drawn = w.drawnSector;
    engine.StepFrames(120);
    EXPECT_TRUE(w._isStarted) << "still turning after 2 s";
    EXPECT_FALSE(w.spinButton->activeSelf());
    engine.StepFrames(130);
    ASSERT_FALSE(w._isStarted);
    ASSERT_EQ(w.drawnSector, drawn);
    const FortuneWheelManager::Sector& sector = drawnRow(w);
    EXPECT_EQ(static_cast<int>(w._startAngle), sector.angle);
    // Compares the two angles regardless of whole turns. A circle at 144 and a start angle of -216
    // give 144 + 216 + 720 = 1080, which leaves 0 after dividing by 360.
    EXPECT_NEAR(std::fmod(circleAngle(w) - w._startAngle + 720.0f, 360.0f), 0.0f, 0.01f);
    if (sector.ball == 0) EXPECT_EQ(coins(), sector.coins);
    else EXPECT_TRUE(reward_balls::Owned(sector.ball));
}

TEST_F(FortuneWheelTest, TwoSpinsInARowEachEndOnTheirOwnSectorAndPayOnce) {
    FortuneWheelManager& w = wheel();
    show(w);
    // Every ball owned, so each sector pays coins.
    for (int ball : {18, 19, 20}) reward_balls::MarkOwned(ball);
    int expected = 0;
    for (int round = 0; round < 2; ++round) {
        w.TurnWheel();
        w.TurnWheel();  // a double tap starts nothing more
        // Read after the second tap, so a redraw by that tap would not go unnoticed in the balance
        // and angle checks as long as the turn kept its first target.
        const auto& sector = drawnRow(w);
        engine.StepFrames(260);
        expected += sector.coins;
        EXPECT_EQ(static_cast<int>(w._startAngle), sector.angle) << "round " << round;
        EXPECT_EQ(coins(), expected) << "round " << round;
        w.GiveAwardByAngle();  // a second award step for the same spin pays nothing
        EXPECT_EQ(coins(), expected);
        // The award used up this spin; the video reward makes the next round possible.
        w.GaveRewardToUser();
    }
}

TEST_F(FortuneWheelTest, ABallSectorWithItsBallOwnedPaysItsCoinsAndShowsTheCoinPicture) {
    struct Case {
        int angle;
        int ball;
        int coins;
        int icons;
    };
    for (const Case c : {Case{-36, 18, 60, 13}, Case{-216, 19, 70, 14}, Case{-324, 20, 100, 17}}) {
        FortuneWheelManager& w = wheel();
        w.ball18Image = child(w.gameObject(), "b18");
        w.coin18Image = child(w.gameObject(), "c18");
        w.ball20Image = child(w.gameObject(), "b20");
        w.coin20Image = child(w.gameObject(), "c20");
        show(w);
        w.GaveRewardToUser();  // later visits spin after a video
        reward_balls::MarkOwned(c.ball);
        // Preferences live on while the loop builds a new wheel per case, so the payment is
        // measured as a difference.
        const int before = coins();
        // Ownership changed after the panel was shown, so the pictures have to be chosen again.
        w.CheckAvailBall();
        w._startAngle = static_cast<float>(c.angle);
        // An award is paid once per spin, so a real one is started. It is then stopped and its
        // random end replaced by the angle under test.
        w.TurnWheel();
        w._isStarted = false;
        w._startAngle = static_cast<float>(c.angle);
        w.GiveAwardByAngle();
        EXPECT_EQ(coins() - before, c.coins) << "ball " << c.ball;
        EXPECT_EQ(w.calculateReward, c.icons);
        EXPECT_FALSE(w.unlockBallPanelCongratulation->activeSelf());
        if (c.ball == 20) {
            EXPECT_FALSE(w.ball20Image->activeSelf());
            EXPECT_TRUE(w.coin20Image->activeSelf());
        }
    }
}

TEST_F(FortuneWheelTest, ABallSectorWithTheBallNotOwnedGivesItOwnedButNotInUse) {
    FortuneWheelManager& w = wheel();
    show(w);
    w.TurnWheel();
    w._isStarted = false;
    w._startAngle = -216.0f;
    w.GiveAwardByAngle();
    EXPECT_TRUE(reward_balls::Owned(19));
    // Winning a ball and using it are separate steps: the current ball changes when the button on
    // the congratulation panel is pressed.
    EXPECT_EQ(prefs().GetInt(MyConstants::kCurrentBallKey), 0);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(w.unlockBallPanelCongratulation->activeSelf());
    w.UseItButtonOnCongratulationPanel();
    EXPECT_EQ(prefs().GetInt(MyConstants::kCurrentBallKey), 19);
}

TEST_F(FortuneWheelTest, ClosingStartsTheNextLevelOnlyWhenReachedFromTheLevelCompleteOffer) {
    FortuneWheelManager& w = wheel();
    GameManager::currentLevelNumber = 4;
    w.CloseButtonPressed();
    EXPECT_EQ(GameManager::currentLevelNumber, 4);
    MyConstants::enableSpinnerDialogue = true;
    w.CloseButtonPressed();
    EXPECT_EQ(GameManager::currentLevelNumber, 5);
    // The flag is used up by the close, so a later visit from the menu does not skip a level.
    EXPECT_FALSE(MyConstants::enableSpinnerDialogue);
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kLoading));
}

TEST(FortuneWheelEaseTest, StartsAndEndsGentlyAndCoversTheWholeTurn) {
    EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(2.0f), 0.5f);
    EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(4.0f), 1.0f);
    // Ease takes seconds of the 4 s turn and returns the share covered. An even speed would give
    // 0.05 here and 0.95 at 3.8 s.
    EXPECT_LT(FortuneWheelManager::Ease(0.2f), 0.01f);
    EXPECT_GT(FortuneWheelManager::Ease(3.8f), 0.99f);
}

}  // namespace
