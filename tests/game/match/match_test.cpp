// The match in its real scene: turns, stages, the scoring zone, the clock, both sides' throws and
// the screens' rules around it.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/match/match_content.h"
#include "game/match/multiplayer_ball.h"
#include "game/play/ball_skins.h"
#include "match_fixture.h"

namespace {

// Starts each test in a freshly loaded match, on the player's turn with the first set reported.
// The referee pointer belongs to the loaded scene, so a test that loads the match again has to
// fetch it anew.
class MatchTest : public MatchSceneFixture {
protected:
    void SetUp() override {
        MatchSceneFixture::SetUp();
        referee = &loadMatch();
        engine.StepSeconds(1.1);  // the set reports its cans
    }
    int coins() const { return MyConstants::GetScore(MyConstants::totalCoinsPref); }
    // Thrown balls are recognised by their object name, and inactive ones are left out, so the
    // result is the number of balls in play rather than of throws made.
    int thrownBalls() {
        int n = 0;
        engine.world().ForEachObject([&](engine::GameObject& o) {
            if (o.name() == "ThrownBall" && o.activeSelf()) ++n;
        }, false);
        return n;
    }
    // A can of the set on the table falls into the zone.
    void canFalls() {
        // Picks the first child that still carries the can tag. Repeated calls reach a new can
        // each time because a counted can no longer matches here; the tests that call it six times
        // to bring down six cans depend on that.
        engine::GameObject* set = referee->instiatedLevelObject.get();
        for (const auto& c : set->children())
            if (c->CompareTag(MultiplayerCollider::kCanTag)) {
                zone().OnTriggerEnter(c->GetComponent<engine::Collider>());
                return;
            }
    }
    MultiplayerManager* referee = nullptr;
};

// Plays a real throw through input and physics. How many cans fall is left open, so the score is
// only required to be positive and a multiple of ten. A turn has two balls, hence the player is
// still on turn after one.
TEST_F(MatchTest, AFlickAtTheCansScoresTenACanAndTheThrowEndsOnceTheBallIsDown) {
    ASSERT_EQ(MyConstants::totalTargets_Multiplayer, 6);
    flickAtTheCans();
    ASSERT_TRUE(stepUntil([] { return MyConstants::usedBall_Multiplayer == 1; }, 6.0));
    EXPECT_GT(MyConstants::playerScore_Multiplayer, 0);
    EXPECT_EQ(MyConstants::playerScore_Multiplayer % 10, 0);
    EXPECT_EQ(referee->playerScoreText->text, std::to_string(MyConstants::playerScore_Multiplayer));
    EXPECT_TRUE(MyConstants::isPlayerTurn) << "a ball is left in the turn";
    EXPECT_TRUE(referee->mainCamera->activeSelf());
}

// Calls the trigger handler directly with the same collider, which stands for a can that bounces
// out of the zone and back in without depending on physics.
TEST_F(MatchTest, ACanPassingTheZoneTwiceCountsOnce) {
    engine::GameObject* can = referee->instiatedLevelObject->child(0);
    auto* collider = can->GetComponent<engine::Collider>();
    zone().OnTriggerEnter(collider);
    zone().OnTriggerEnter(collider);
    EXPECT_EQ(MyConstants::playerScore_Multiplayer, 10);
    EXPECT_EQ(MyConstants::achievedTargets_Multiplayer, 1);
}

// Clearing the set does not end the turn: the progress counter stays at 0 while the target count
// starts over for the new copy.
TEST_F(MatchTest, AWholeSetDownWithTheFirstBallBringsAFreshCopyForTheSecond) {
    engine::GameObject* first = referee->instiatedLevelObject.get();
    for (int i = 0; i < 6; ++i) canFalls();
    EXPECT_EQ(MyConstants::achievedTargets_Multiplayer, 6);
    // Stands for the end of the first throw, since no ball is really thrown here.
    referee->CheckIsTurnChange();
    engine.StepFrames(1);
    ASSERT_TRUE(referee->instiatedLevelObject);
    // The old set may be gone by now, so its pointer is only compared and not followed.
    EXPECT_NE(referee->instiatedLevelObject.get(), first);
    EXPECT_EQ(MyConstants::achievedTargets_Multiplayer, 0);
    EXPECT_EQ(MyConstants::playerProgressLevelCounter_Multiplayer, 0);
    EXPECT_TRUE(MyConstants::isPlayerTurn);
    // The fresh copy needs the same wait as in SetUp before its cans are reported. Both copies
    // then give 2 * 6 * 10 = 120 points.
    engine.StepSeconds(1.1);
    for (int i = 0; i < 6; ++i) canFalls();
    EXPECT_EQ(MyConstants::playerScore_Multiplayer, 120) << "twice the set in one turn";
}

TEST_F(MatchTest, TheClockRunningOutEndsTheTurnAtOnceAndKeepsThePoints) {
    flickAtTheCans();
    ASSERT_TRUE(stepUntil([] { return MyConstants::usedBall_Multiplayer == 1; }, 6.0));
    const int points = MyConstants::playerScore_Multiplayer;
    flickAtTheCans();  // the second ball is in the air when the clock ends
    // Emptying the timer's fill is what the referee takes as time running out, so the test need
    // not wait for the real clock.
    referee->playerTimer->setFillAmount(0.0f);
    engine.StepFrames(3);
    EXPECT_FALSE(MyConstants::isPlayerTurn);
    EXPECT_EQ(MyConstants::usedBall_Multiplayer, 0);
    EXPECT_EQ(MyConstants::playerProgressLevelCounter_Multiplayer, 1);
    // The second ball may still knock down a can before the turn ends, so the score may grow but
    // must not drop.
    EXPECT_GE(MyConstants::playerScore_Multiplayer, points);
    engine.StepSeconds(3.0);
    // A late end reported by the cancelled ball would raise this to 1 and cost the computer one of
    // its two throws.
    EXPECT_EQ(MyConstants::usedBall_Multiplayer, 0) << "the cancelled ball ends no throw of the computer's turn";
    EXPECT_FALSE(MyConstants::isPlayerTurn);
}

TEST_F(MatchTest, ThreeSetsMakeThreeStagesAndTheResultComesTwoSecondsAfterTheLastTurn) {
    ASSERT_EQ(referee->playerCanSets.size(), 3u);
    MyConstants::SetTotalScore(MyConstants::totalCoinsPref, 0);
    // Three sets for each of two sides make six turns, with the player on the even ones. The two
    // calls in each pass stand for the ends of that turn's two throws. After the last turn no
    // further set is required.
    for (int turn = 0; turn < 6; ++turn) {
        EXPECT_EQ(MyConstants::isPlayerTurn, turn % 2 == 0) << turn;
        referee->CheckIsTurnChange();
        referee->CheckIsTurnChange();
        ASSERT_TRUE(turn == 5 || referee->instiatedLevelObject) << turn;
    }
    EXPECT_EQ(MyConstants::playerProgressLevelCounter_Multiplayer, 3);
    EXPECT_EQ(MyConstants::opponentProgressLevelCounter_Multiplayer, 3);
    // The checks at 1.9 s and 2.1 s enclose the two second delay from both sides.
    engine.StepSeconds(1.9);
    EXPECT_FALSE(UI_Manager::IsOpen(panels::kMultiplayerPopup));
    engine.StepSeconds(0.2);
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kMultiplayerPopup));
    EXPECT_FALSE(referee->hud->activeSelf());
}

TEST_F(MatchTest, TheWinnerIsPaidAndATieGoesToThePlayer) {
    const struct {
        int player, opponent, paid;
        bool crown;
    } cases[] = {{40, 30, 400, true}, {30, 30, 400, true}, {20, 30, 0, false}};
    for (const auto& c : cases) {
        // The balance carries over from case to case, so each payment is measured as a difference.
        // The stake text reads 400 even when the player loses and gets nothing.
        const int before = coins();
        MyConstants::playerScore_Multiplayer = c.player;
        MyConstants::opponentScore_Multiplayer = c.opponent;
        referee->GameOver();
        EXPECT_EQ(coins() - before, c.paid) << c.player << "-" << c.opponent;
        EXPECT_EQ(MultiplayerUIManager::instance->playerCrown->activeSelf(), c.crown);
        EXPECT_EQ(MultiplayerUIManager::instance->betCoinsText->text, "400");
    }
}

TEST_F(MatchTest, AReleaseInTheBottomFifthThrowsNothingAndKeepsTheBallReady) {
    // Screen y grows upward from the bottom: 0.15 * 1920 is 288 pixels, under the 384 that make up
    // a fifth. The shoot flag staying true means the ball can still be thrown.
    flick({540.0f, 0.15f * 1920.0f});
    engine.StepFrames(3);
    EXPECT_TRUE(ball().shoot);
    EXPECT_EQ(thrownBalls(), 0);
}

TEST_F(MatchTest, AReleaseOffTheAimingPlaneStillThrowsAtThePreviousAim) {
    const glm::vec3 aim = ball().target->transform().position();
    // Looking away from the table: no ray from the camera meets the aiming plane.
    engine::Camera::main()->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    // Release is called directly because flick finds the ball through the camera, which now faces
    // away. With no new hit on the plane the target marker stays put, and the ball is thrown at
    // it.
    ball().Release({540.0f, 1500.0f, 0.0f});
    engine.StepFrames(2);
    EXPECT_FALSE(ball().shoot);
    EXPECT_EQ(thrownBalls(), 1);
    EXPECT_EQ(ball().target->transform().position(), aim);
}

// The second release comes 0.2 s after the first and is ignored. The last check falls at 0.6 s,
// just past the half second after which the ball is ready again.
TEST_F(MatchTest, TwoReleasesWithinHalfASecondThrowOnce) {
    ball().Release({540.0f, 1500.0f, 0.0f});
    engine.StepSeconds(0.2);
    ball().Release({540.0f, 1500.0f, 0.0f});
    engine.StepSeconds(0.1);
    EXPECT_EQ(thrownBalls(), 1);
    engine.StepSeconds(0.3);
    EXPECT_TRUE(ball().shoot) << "ready again 0.5 s after the throw";
}

TEST_F(MatchTest, TheFingerMovesNothingOnTheComputersTurnOrWhilePaused) {
    const glm::vec3 start = ball().transform().position();
    for (int paused = 0; paused < 2; ++paused) {
        // Each pass sets just one of the two blocks: first the computer's turn without a pause,
        // then the player's turn with the ball stopped. A block that fails therefore can't hide
        // behind the other.
        MyConstants::isPlayerTurn = paused == 1;
        ball().stopBall = paused == 1;
        const glm::vec3 from = screenOf(start);
        flick({from.x + 200.0f, from.y + 900.0f});
        engine.StepFrames(2);
        EXPECT_EQ(ball().transform().position(), start) << paused;
        EXPECT_TRUE(ball().shoot) << paused;
        EXPECT_EQ(thrownBalls(), 0) << paused;
    }
}

// The strength of the player's last throw, and that of each of the computer's two throws.
class ComputerStrengthTest : public MatchTest, public ::testing::WithParamInterface<double> {};

TEST_P(ComputerStrengthTest, TheComputerThrowsWithTheStrengthOfThePlayersLastThrow) {
    const double hold = GetParam();
    // The parameter is how long the finger rests before letting go, in seconds: no rest gives the
    // high force, 0.7 s the low one.
    const float expected = hold == 0.0 ? ball().highForce : ball().lowForce;
    flickAtTheCans(hold);
    EXPECT_FLOAT_EQ(ball().appliedForceOnBall, expected);
    // Marks one ball as used so that the next call counts as the end of the second throw and hands
    // over the turn, without waiting for the flicked ball to land.
    MyConstants::usedBall_Multiplayer = 1;
    referee->CheckIsTurnChange();
    ASSERT_FALSE(MyConstants::isPlayerTurn);
    for (int throwNumber = 0; throwNumber < 2; ++throwNumber) {
        engine::GameObject* before = ball().shootBall.get();
        // A throw shows as a change of the ball pointer. The old one is remembered before waiting,
        // otherwise the computer's first ball would also pass as its second.
        ASSERT_TRUE(stepUntil([&] { return ball().shootBall && ball().shootBall.get() != before; }, 10.0)) << throwNumber;
        EXPECT_FLOAT_EQ(ball().appliedForceOnBall, expected) << throwNumber;
    }
}

INSTANTIATE_TEST_SUITE_P(QuickAndSlow, ComputerStrengthTest, ::testing::Values(0.0, 0.7));

TEST_F(MatchTest, TheFirstThrowOfTheFirstMatchEndsTheTutorialForGood) {
    EXPECT_TRUE(referee->tutorialPanel->activeSelf());
    flickAtTheCans();
    engine.StepFrames(2);
    EXPECT_EQ(engine.prefs().GetInt(MultiplayerManager::kTutorialKey), 1);
    EXPECT_FALSE(referee->tutorialPanel->activeSelf());
    // The finished tutorial is stored in the prefs, which outlive the scene, so a second load must
    // not show it again. The old referee goes with its scene.
    referee = &loadMatch();
    EXPECT_FALSE(referee->tutorialPanel->activeSelf());
}

TEST_F(MatchTest, TheComputerPlaysTheSkinAfterThePlayersAndTheLastWrapsToTheFirst) {
    const auto& skins = referee->opponentBallTextures;
    const int n = static_cast<int>(skins.size());
    // Choosing position n - 1 puts the computer at (n - 1 + 1) % n = 0. The saved value is the
    // position in this match's own list.
    referee->ChangeMaterial(n - 1);
    EXPECT_EQ(referee->playerBallTexture, skins[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(referee->opponentBallTexture, skins[0]);
    EXPECT_EQ(engine.prefs().GetInt(MyConstants::currentBall_Multiplayer), n - 1);
    const auto& looks = game::play::BallSkins::Default().skins();
    // The match list holds indexes into the default skins, so its last entry has to be looked up
    // there to find the texture.
    EXPECT_EQ(referee->ballMat->mainTexture, looks[static_cast<std::size_t>(skins.back())].texture);
}

// Tests the result panel's buttons. The match has to be loaded before the panel is shown, as that
// load attaches the component the tests drive.
class MatchScreensTest : public MatchSceneFixture {
protected:
    void SetUp() override {
        MatchSceneFixture::SetUp();
        loadMatch();  // gives the result panel its screen component
        UI_Manager::Show(panels::kMultiplayerPopup);
        screens = MultiplayerUIManager::instance.get();
        ASSERT_NE(screens, nullptr);
    }
    int coins() const { return MyConstants::GetScore(MyConstants::totalCoinsPref); }
    MultiplayerUIManager* screens = nullptr;
};

TEST_F(MatchScreensTest, AStakeEqualToTheBalanceStartsTheMatchAndLeavesNothing) {
    // SetTotalScore adds to the balance instead of replacing it, so passing the difference leaves
    // exactly the stake.
    MyConstants::SetTotalScore(MyConstants::totalCoinsPref, screens->betAmount - coins());
    screens->PlayButtonPressed();
    // The wait grows with the list of opponent names, since the draw runs through them before
    // settling: ten names would take 0.25 + 0.08 * 62 + 0.6 = 5.81 s.
    engine.StepSeconds(0.25 + 0.08 * (6 * static_cast<double>(screens->opponentNames.size()) + 2) + 0.6);
    EXPECT_NE(MyConstants::opponentName_Multiplayer, "null");
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(screens->betCoinsText->text, "400");
    engine.StepSeconds(3.6);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), scenes::kMultiplayerIndex);
}

TEST_F(MatchScreensTest, AStakeAboveTheBalanceOffersAVideoInstead) {
    MyConstants::SetTotalScore(MyConstants::totalCoinsPref, screens->betAmount - 1 - coins());
    screens->PlayButtonPressed();
    engine.StepSeconds(5.0);
    EXPECT_EQ(coins(), screens->betAmount - 1);
    EXPECT_EQ(MyConstants::opponentName_Multiplayer, "null");
    screens->GaveRewardToUser();
    // The video reward adds 200 coins: one short of the stake plus 200 is the stake plus 199.
    EXPECT_EQ(coins(), screens->betAmount + 199);
}

TEST_F(MatchScreensTest, EveryTenthMatchEndOpensTheArcadePanel) {
    MultiplayerManager* referee = MultiplayerManager::instance.get();
    for (int match = 1; match <= 20; ++match) {
        // Closed before each call, so an open panel can only come from the call under test. It
        // opens at 10 and 20.
        referee->arcadeModePanel->SetActive(false);
        screens->ShowPanelArcadeMode();
        EXPECT_EQ(referee->arcadeModePanel->activeSelf(), match % 10 == 0) << match;
    }
}

TEST_F(MatchScreensTest, ClosingTheResultOfAMatchChosenFromALevelLoadsTheNextLevel) {
    // This flag marks a match that was reached from a level. Closing the result then clears it and
    // moves from level 4 to 5 in the gameplay scene.
    MyConstants::enableMultiplayerMatchDialogue = true;
    GameManager::currentLevelNumber = 4;
    screens->CloseButtonPressed();
    engine.StepSeconds(1.0);
    EXPECT_EQ(GameManager::currentLevelNumber, 5);
    EXPECT_FALSE(MyConstants::enableMultiplayerMatchDialogue);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), scenes::kGameplayIndex);
}

// Each case breaks one rule: a set name that is not defined, lists of different length for the two
// sides, and a can position out of range. The names file is valid throughout, so the error must
// come from the match file and contain the path of the faulty entry.
TEST(MatchContentTest, AFaultyFileIsRefusedNamingThePlace) {
    const std::string names = R"({"names": ["Ann"]})";
    const struct {
        const char* json;
        const char* place;
    } cases[] = {
        {R"({"ballSkins": [0, 1], "canSets": [{"name": "a", "cans": [[0, 0]]}], "playerCanSets": ["a", "b"], "opponentCanSets": ["a", "a"]})",
         "/playerCanSets/1"},
        {R"({"ballSkins": [0, 1], "canSets": [{"name": "a", "cans": [[0, 0]]}], "playerCanSets": ["a", "a"], "opponentCanSets": ["a"]})",
         "/opponentCanSets"},
        {R"({"ballSkins": [0, 1], "canSets": [{"name": "a", "cans": [[9, 0]]}], "playerCanSets": ["a"], "opponentCanSets": ["a"]})",
         "/canSets/0/cans/0/0"},
    };
    for (const auto& c : cases) {
        try {
            game::match::MatchContent::Parse(c.json, "match.json", names, "opponents.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
        }
    }
}

}  // namespace
