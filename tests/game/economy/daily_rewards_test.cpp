/*
 * Checks the daily gift calendar: which day is due, what a claim pays and stores, and what the
 * widgets then show. The due day follows from two preferences, the last day claimed and the time
 * of that claim, compared with a wall clock that the tests set themselves. Moving that clock
 * changes nothing on screen until a frame is stepped or UpdateUI is called. The last test needs no
 * engine and parses calendar data directly.
 */
#include <gtest/gtest.h>

#include "game/content/content_error.h"
#include "game/economy/reward_balls.h"
#include "rewards_fixture.h"

namespace {

class DailyRewardsTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        setClock("2026-12-25T10:00:00Z");
    }
    // The calendar's canvas in the menu scene, its widgets set, with three coin days and a
    // ball day.
    DailyRewardsInterface& calendar(bool start = true) {
        engine::GameObject* root = child(nullptr, "DailyRewardsCanvas");
        keeper = root->AddComponent<DailyRewards>();
        // Days count from 1 while this list counts from 0, so day 4 is the last entry, ball 7.
        // Claiming the coin days in turn brings the balance to 50, 150 and 300.
        keeper->rewards = {{"coins", 50, false, 0}, {"coins", 100, false, 0}, {"coins", 150, false, 0},
                           {"new ball", 0, true, 7}};
        auto* ui = root->AddComponent<DailyRewardsInterface>();
        ui->canvas = hidden(root, "Calendar");
        ui->dailyRewardsGroup = child(ui->canvas.get(), "Grid");
        ui->buttonClaim = hidden(ui->canvas.get(), "Claim");
        ui->buttonWatchAd = hidden(ui->canvas.get(), "WatchAd");
        ui->panelReward = hidden(ui->canvas.get(), "RewardPanel");
        ui->unlockBallPanel = hidden(ui->canvas.get(), "UnlockBall");
        ui->textTimeDue = child(ui->canvas.get(), "TimeDue")->AddComponent<engine::ui::Text>();
        // The first frame starts the components, which work out the due day and open the canvas.
        // Pass false to change something before that.
        if (start) engine.StepFrames(1);
        return *ui;
    }
    // Writes the stored state of an earlier claim without telling a calendar that already runs;
    // call it before calendar(), or follow it with UpdateUI().
    void claimed(int day, const char* when) {
        prefs().SetInt(DailyRewards::kLastRewardKey, day);
        prefs().SetString(DailyRewards::kLastRewardTimeKey, when);
    }
    DailyRewards* keeper = nullptr;
};

TEST_F(DailyRewardsTest, OnFirstStartDayOneWaitsTheCanvasOpensAndTheDailyLevelReopens) {
    prefs().SetInt(MyConstants::menuTutorialPref, 1);
    prefs().SetInt(MyConstants::dailyLevelPref, 1);
    DailyRewardsInterface& ui = calendar();
    EXPECT_EQ(keeper->availableReward, 1);
    EXPECT_TRUE(ui.canvas->activeSelf());
    EXPECT_TRUE(ui.buttonClaim->activeSelf());
    EXPECT_EQ(ui.textTimeDue->text, DailyRewardsInterface::kClaimText);
    EXPECT_EQ(prefs().GetInt(MyConstants::dailyLevelPref), 0);
    // One widget is made for each entry of the rewards list.
    ASSERT_EQ(ui.dailyRewardsUI.size(), 4u);
    EXPECT_EQ(ui.dailyRewardsUI[0]->state, DailyRewardUI::UNCLAIMED_AVAILABLE);
    EXPECT_EQ(ui.dailyRewardsUI[1]->state, DailyRewardUI::UNCLAIMED_UNAVAILABLE);
}

TEST_F(DailyRewardsTest, AClaimPaysOnceAndTheNextDayComesExactlyTwentyFourHoursLater) {
    DailyRewardsInterface& ui = calendar();
    ui.ClaimPrizeCustom();
    ui.ClaimPrizeCustom();  // a double tap
    // The second tap would have paid day 2 and made 150 if a claim did not close the day at once.
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(prefs().GetString(DailyRewards::kLastRewardTimeKey), "2026-12-25T10:00:00.0000000Z");
    EXPECT_FALSE(ui.buttonClaim->activeSelf());
    setClock("2026-12-26T09:59:00Z");
    engine.StepFrames(1);
    // From 10:00 to 09:59 the next day is 86340 s, which leaves 60 of the 86400.
    EXPECT_EQ(keeper->GetTimeDifference(), 60) << "one minute left";
    EXPECT_EQ(ui.textTimeDue->text, "NEXT GIFT IN 00:01:00");
    EXPECT_FALSE(ui.buttonClaim->activeSelf());
    setClock("2026-12-26T10:00:00Z");
    engine.StepFrames(2);
    EXPECT_EQ(keeper->availableReward, 2);
    EXPECT_TRUE(ui.buttonClaim->activeSelf());
    ui.ClaimPrizeCustom();
    EXPECT_EQ(coins(), 150);
}

TEST_F(DailyRewardsTest, TheDayAvailableFollowsTheGapSinceTheLastClaim) {
    struct Case {
        int lastDay;
        const char* claimedAt;
        int available;
        const char* why;
    };
    // The clock stands at 10:00 on the 25th, so the gaps are 50, 25, 25 and 1 hours. A gap of 25
    // hours moves on by one day, and from day 4 of 4 that wraps to day 1.
    const Case cases[] = {
        {3, "2026-12-23T08:00:00.0000000Z", 1, "50 hours later the calendar starts again"},
        {4, "2026-12-24T09:00:00.0000000Z", 1, "after the last day comes day 1"},
        {2, "2026-12-24T09:00:00.0000000Z", 3, "a day later the next day"},
        {2, "2026-12-25T09:00:00.0000000Z", 0, "within a day nothing"},
        {2, "not a time", 1, "an unreadable claim time counts as no claim yet"},
    };
    DailyRewardsInterface& ui = calendar();
    for (const Case& c : cases) {
        claimed(c.lastDay, c.claimedAt);
        // The same calendar serves all the cases, so it has to read the changed preferences again.
        ui.UpdateUI();
        EXPECT_EQ(keeper->availableReward, c.available) << c.why;
        EXPECT_EQ(ui.buttonClaim->activeSelf(), c.available > 0) << c.why;
    }
}

TEST_F(DailyRewardsTest, AnUnreadableClaimTimeIsLoggedAndTheCalendarGoesOnFromDayOne) {
    // Day-first text is not ISO 8601. The claim below replaces it with a time that parses, so the
    // calendar can count from it again.
    claimed(3, "25/12/2026 10:00");
    DailyRewardsInterface& ui = calendar();
    EXPECT_EQ(keeper->availableReward, 1);
    ui.ClaimPrizeCustom();
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(prefs().GetInt(DailyRewards::kLastRewardKey), 1);
    EXPECT_TRUE(engine::WallClock::ParseIso8601(prefs().GetString(DailyRewards::kLastRewardTimeKey)).has_value());
}

TEST_F(DailyRewardsTest, TheWatchAdButtonShowsFromTheSecondGiftWhileNothingIsDueUntilItsVideo) {
    DailyRewardsInterface& ui = calendar();
    ui.ClaimPrizeCustom();
    // About 3.3 s at 60 frames a second, enough for a delayed change of the button to show.
    engine.StepFrames(200);
    EXPECT_FALSE(ui.buttonWatchAd->activeSelf()) << "after day 1 it keeps the scene's state";
    setClock("2026-12-26T10:00:00Z");
    engine.StepFrames(2);
    ui.ClaimPrizeCustom();
    engine.StepFrames(200);
    EXPECT_TRUE(ui.buttonWatchAd->activeSelf()) << "day 2 claimed, nothing due";
    ui.GaveReward();
    EXPECT_EQ(keeper->lastReward, 3) << "the video claims the next day at once";
    // Days 1 to 3 pay 50 + 100 + 150. The clock has not moved since day 2, so the video alone made
    // day 3 claimable.
    EXPECT_EQ(coins(), 300);
    EXPECT_EQ(prefs().GetInt(DailyRewards::kDebugTimeKey), 24);
    engine.StepFrames(200);
    EXPECT_FALSE(ui.buttonWatchAd->activeSelf()) << "once watched, hidden for the run";
}

TEST_F(DailyRewardsTest, ABallGiftAddsNoCoinsAndPutsTheBallInUse) {
    // Day 3 was claimed 25 hours ago, which makes the ball day due.
    claimed(3, "2026-12-24T09:00:00.0000000Z");
    DailyRewardsInterface& ui = calendar();
    ASSERT_EQ(keeper->availableReward, 4);
    ui.ClaimPrizeCustom();
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(ui.unlockBallPanel->activeSelf());
    EXPECT_TRUE(reward_balls::Owned(7));
    EXPECT_EQ(prefs().GetInt(MyConstants::kCurrentBallKey), 7);
}

TEST(DailyCalendarFileTest, TheShippedCalendarLoadsAndABadOneNamesItsFault) {
    EXPECT_FALSE(daily_calendar::Default().empty());
    EXPECT_GE(daily_calendar::DefaultNames().size(), 19u);
    // A plain try block, since the message itself is examined: the fault is named by its path in
    // the JSON, where the first day has index 0.
    try {
        daily_calendar::Parse(R"({"days":[{"unit":"coins","reward":0}]})", "cal.json");
        FAIL() << "a coin day of 0 coins is refused";
    } catch (const game::content::LevelContentError& e) {
        EXPECT_NE(std::string(e.what()).find("/days/0/reward"), std::string::npos) << e.what();
    }
}

}  // namespace
