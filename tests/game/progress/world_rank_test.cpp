/*
 * Covers two ranking screens: WorldRankScreen, which counts a rating up and a place number down
 * after a win, and LeaderBoard, which puts the player among 20 rows. The rank tests build the
 * screen inactive, set its fields, set checkLevelComplete and only then activate it, because
 * opening is when the draw is made and the offers are decided. A climb runs over many frames, so
 * the tests step well past its end before they read the prefs. The board tests build an active
 * object and give it one frame to fill its rows.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "game/progress/leader_board.h"
#include "game/progress/world_rank_screen.h"
#include "progress_fixture.h"

namespace {

class WorldRankTest : public ProgressFixture {
protected:
    // The upper bounds are exclusive, so a range one wide fixes the draw: screen(7, 8) draws 7,
    // and the 3 to 4 range set below makes the place number move by 3. The panel is returned
    // inactive, and the test activates it once its prefs and flags are in place.
    WorldRankScreen& screen(int minRank, int maxRank) {
        engine::GameObject* panel = child(registry->gameObject(), "Rank");
        panel->SetActive(false);
        auto* s = panel->AddComponent<WorldRankScreen>();
        s->minUpgradeRank = minRank;
        s->maxUpgradeRank = maxRank;
        s->minUpgradeNumber = 3;
        s->maxUpgradeNumber = 4;
        for (const char* name : {"R0", "R1", "R2", "R3", "R4"})
            s->rankList.emplace_back(child(panel, name)->AddComponent<engine::ui::Text>());
        for (const char* name : {"N0", "N1", "N2", "N3", "N4"})
            s->numberList.emplace_back(child(panel, name)->AddComponent<engine::ui::Text>());
        s->upgradeRankButton = child(panel, "Free");
        s->upgradeRankButtonWatchAd = child(panel, "Ad");
        s->plusNumberText = child(panel, "Plus")->AddComponent<engine::ui::Text>();
        return *s;
    }
    int rank() { return prefs().GetInt(WorldRankScreen::kRankKey); }
    int number() { return prefs().GetInt(WorldRankScreen::kNumberKey); }
};

TEST_F(WorldRankTest, TheFirstOpeningShowsTheStartingRowsAndOffersOnlyAfterAWin) {
    WorldRankScreen& s = screen(7, 8);
    s.gameObject()->SetActive(true);
    EXPECT_EQ(number(), 10099);
    EXPECT_EQ(rank(), 0);
    EXPECT_EQ(s.numberList[0]->text, "#10099");
    // Place numbers fall by one per row, from 10099 to 10095, while the ratings beside them rise
    // from 0 to 4.
    EXPECT_EQ(s.numberList[4]->text, "#10095");
    EXPECT_EQ(s.rankList[0]->text, "0");
    EXPECT_EQ(s.rankList[4]->text, "4");
    EXPECT_FALSE(s.upgradeRankButton->activeSelf()) << "outside a level result the screen is for viewing";
    // The offers are decided when the screen opens, so it has to be closed and opened again for
    // the new flag to count.
    s.gameObject()->SetActive(false);
    MyConstants::checkLevelComplete = true;
    s.gameObject()->SetActive(true);
    EXPECT_TRUE(s.upgradeRankButton->activeSelf());
    EXPECT_TRUE(s.upgradeRankButtonWatchAd->activeSelf());
}

TEST_F(WorldRankTest, TheFreeClimbAndTheDoubledClimbEndWhereTheyShould) {
    prefs().SetInt(WorldRankScreen::kRankKey, 10);
    WorldRankScreen& s = screen(7, 8);
    MyConstants::checkLevelComplete = true;
    s.gameObject()->SetActive(true);
    s.UpgradeRank();
    s.UpgradeRank();  // a double tap climbs once
    engine.StepFrames(600);
    EXPECT_EQ(number(), 10099 - 3);
    EXPECT_EQ(rank(), 15) << "a draw of 7 raises the rating by 5";
    EXPECT_EQ(s.plusNumberText->text, "+5");
    s.GaveRewardToUser();  // a late video after the climb gives nothing more
    engine.StepFrames(600);
    EXPECT_EQ(rank(), 15);

    // Reopening starts a new round, in which the reward is accepted again. It sets out from the 15
    // stored by the first climb.
    s.gameObject()->SetActive(false);
    s.gameObject()->SetActive(true);
    s.GaveRewardToUser();
    engine.StepFrames(900);
    // With R = 15 and a draw of 7 this is 2 x 22 - 2 = 42.
    EXPECT_EQ(rank(), 2 * (15 + 7) - 2) << "the doubled climb: 2 x (R + 7) - 2";
}

TEST_F(WorldRankTest, TheCountUpEndsForEveryDrawFromZeroToFive) {
    for (int draw = 0; draw <= 5; ++draw) {
        // The prefs outlive each round's screen, so the rating is put back to 20 before the next
        // draw.
        prefs().SetInt(WorldRankScreen::kRankKey, 20);
        WorldRankScreen& s = screen(draw, draw + 1);
        MyConstants::checkLevelComplete = true;
        s.gameObject()->SetActive(true);
        ASSERT_EQ(s.upgradeRank, draw);
        s.UpgradeRank();
        engine.StepFrames(600);
        // The count-up is a repeating call that has to cancel itself; one still pending after 600
        // frames would mean it missed its end value.
        EXPECT_FALSE(s.IsInvoking("ChangeRank")) << "draw " << draw;
        EXPECT_EQ(rank(), WorldRankScreen::RatingAfterClimb(20, draw)) << "draw " << draw;
        // Draws 0, 1 and 2 leave the rating at 20, and a draw of 5 gives 23. Small draws never
        // lower it.
        EXPECT_EQ(rank(), 20 + std::max(0, draw - 2)) << "draw " << draw;
        engine.world().Destroy(s.gameObject(), 0.0f);
        // Gives the destroyed panel a frame to go away before the next round builds another one
        // with the same name.
        engine.StepFrames(1);
    }
}

TEST_F(WorldRankTest, StoredValuesAtTheIntLimitsNeitherWrapNorBreakTheRows) {
    // The rows show the rating plus their index, so at the largest int every row after the first
    // would overflow. A wrapped value would show as a leading minus sign.
    prefs().SetInt(WorldRankScreen::kRankKey, std::numeric_limits<int>::max());
    prefs().SetInt(WorldRankScreen::kNumberKey, std::numeric_limits<int>::min());
    WorldRankScreen& s = screen(7, 8);
    MyConstants::checkLevelComplete = true;
    s.gameObject()->SetActive(true);
    for (const auto& row : s.rankList) EXPECT_NE(row->text.front(), '-') << row->text;
    EXPECT_EQ(s.numberList[0]->text, "-") << "no place at or below 0";
    s.UpgradeRank();
    engine.StepFrames(600);
    // A draw of 7 would add 5 to the rating and take 3 from the place number; both stay at their
    // limits instead.
    EXPECT_EQ(rank(), std::numeric_limits<int>::max());
    EXPECT_EQ(number(), std::numeric_limits<int>::min());
}

TEST_F(WorldRankTest, ClosingMidClimbFinishesItAtOnce) {
    WorldRankScreen& s = screen(9, 10);
    MyConstants::checkLevelComplete = true;
    s.gameObject()->SetActive(true);
    s.UpgradeRank();
    // 70 frames leave the climb under way, so the final values below have to be written by the
    // closing itself.
    engine.StepFrames(70);
    s.gameObject()->SetActive(false);
    EXPECT_EQ(number(), 10099 - 3);
    // From a rating of 0, a draw of 9 ends at 9 - 2 = 7. The later 300 frames show that nothing
    // goes on counting after the close.
    EXPECT_EQ(rank(), 7);
    engine.StepFrames(300);
    EXPECT_EQ(rank(), 7);
}

class LeaderBoardTest : public ProgressFixture {
protected:
    LeaderBoard& board() {
        engine::GameObject* view = child(registry->gameObject(), "ListView");
        auto* b = child(registry->gameObject(), "Board")->AddComponent<LeaderBoard>();
        b->contentPanel = child(view, "Content");
        b->endPoints = 1000;
        engine.StepFrames(1);
        return *b;
    }
    // Child 0 of a row's block is the highlight, active only on the player's own row.
    bool highlighted(LeaderBoard& b, int row) { return b.avatarAllBlocks[static_cast<std::size_t>(row)]->child(0)->activeSelf(); }
};

TEST_F(LeaderBoardTest, PlayerRankZeroIsTheBottomRowAndNineteenTheTop) {
    struct Case {
        int playerRank;
        int row;
        const char* points;
    };
    prefs().SetInt(MyConstants::levelCompleteCounterPref, 3);
    // The row is 19 minus the player's rank, as row 0 is the top: rank 0 gives row 19 and rank 19
    // gives row 0.
    for (const Case c : {Case{0, 19, "224"}, Case{19, 0, "1078"}}) {
        prefs().SetInt(LeaderBoard::kPlayerRankKey, c.playerRank);
        LeaderBoard& b = board();
        ASSERT_EQ(b.avatarAllBlocks.size(), 20u);
        for (int r = 0; r < 20; ++r) EXPECT_EQ(highlighted(b, r), r == c.row) << "row " << r;
        EXPECT_EQ(b.pointsText[static_cast<std::size_t>(c.row)]->text, c.points) << "P = 1000 + 100";
        EXPECT_EQ(b.nameTexts[static_cast<std::size_t>(c.row)]->text, "YOU");
        EXPECT_EQ(prefs().GetInt(MyConstants::leaderboardPref), 1);
        engine.world().Destroy(b.gameObject(), 0.0f);
        engine.StepFrames(1);
    }
}

TEST_F(LeaderBoardTest, NoAvatarRepeatsAndOneCompletedLevelShowsDoubleZero) {
    prefs().SetInt(MyConstants::levelCompleteCounterPref, 1);
    LeaderBoard& b = board();
    std::set<std::string> pictures;
    // A set drops duplicates, so 19 entries from rows 0 to 18 mean that no picture is used twice.
    for (int r = 0; r < 19; ++r) pictures.insert(std::string(b.avatarImages[static_cast<std::size_t>(r)]->sprite.name.view()));
    EXPECT_EQ(pictures.size(), 19u);
    EXPECT_EQ(b.pointsText[19]->text, "00");
}

TEST_F(LeaderBoardTest, ClosingStartsTheNextLevelOnlyFromALevelScenePopup) {
    LeaderBoard& b = board();
    GameManager::currentLevelNumber = 2;
    // Without the dialogue flag, closing leaves the level number at 2. With it, closing moves on
    // to 3 and clears the flag, so the flag serves for one close only.
    b.CloseButtonPressed();
    EXPECT_EQ(GameManager::currentLevelNumber, 2);
    MyConstants::enableLeaderBoardDialogue = true;
    b.CloseButtonPressed();
    EXPECT_EQ(GameManager::currentLevelNumber, 3);
    EXPECT_FALSE(MyConstants::enableLeaderBoardDialogue);
}

}  // namespace
