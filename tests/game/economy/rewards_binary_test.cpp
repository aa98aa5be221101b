// The reward screens through the real binary and its automation driver, played by clicks and
// pointer drags: the daily calendar across a day of the settable clock, the wheel reached from
// the level-complete offer, and a scratch card rubbed through.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_script.h"
#include "tests/support/scratch_folder.h"

namespace {

using Json = nlohmann::json;

// Plays a list of JSON requests in the game and checks the answers afterwards. Answer i belongs to
// request i, so the numbers at the line ends of the scripts are indexes into the answers:
// inserting a request shifts those after it, and the checks have to move along. No decision can be
// taken while a script runs, so a value needed for later requests takes a run of its own.
class RewardsBinaryTest : public ::testing::Test {
protected:
    // Runs the requests in one game; the answers in order (the last one answers "quit").
    // Runs the requests in one game as a returning player; the answers in order (the last one
    // answers "quit").
    std::vector<Json> run(const std::vector<Json>& requests) {
        // The preparation goes in separately and its answers are not in the result, so indexes
        // count from the first request of the test.
        std::vector<Json> preparation = game_script::ReturningPlayer();
        preparation.push_back(game_script::WithoutPlayInterstitial());
        return game_script::Run(dir, preparation, requests);
    }
    // Lets the game run on by this many seconds of its own time.
    static Json step(double seconds) { return {{"cmd", "step"}, {"seconds", seconds}}; }
    // Counts frames instead, for input that must be handled before the next request arrives.
    static Json frames(int n) { return {{"cmd", "step"}, {"frames", n}}; }
    static Json click(const std::string& path) { return {{"cmd", "click"}, {"path", path}}; }
    static Json prefInt(const char* key, int value) {
        return {{"cmd", "prefs_set"}, {"key", key}, {"value", value}, {"type", "int"}};
    }
    static Json prefGet(const char* key) { return {{"cmd", "prefs_get"}, {"key", key}}; }
    static Json pointer(const char* action, double x, double y) {
        return {{"cmd", "pointer"}, {"action", action}, {"x", x}, {"y", y}};
    }
    // Every answer ok; otherwise the first that is not, for the message.
    static std::string firstFault(const std::vector<Json>& answers, const std::vector<Json>& requests) {
        // An answer without an "ok" field counts as failed. The answer past the end of the
        // requests belongs to the closing "quit". With no fault the result is empty, so comparing
        // it with "" prints the failing request and its answer.
        for (std::size_t i = 0; i < answers.size(); ++i)
            if (!answers[i].value("ok", false))
                return (i < requests.size() ? requests[i].dump() : std::string("quit")) + " -> " + answers[i].dump();
        return {};
    }

    // Must stay above dir: members are initialized in the order of declaration, and dir takes its
    // path from this one.
    ScratchFolder scratch{"rewards"};
    std::string dir = scratch.path();
};

TEST_F(RewardsBinaryTest, TheCalendarGivesDayOneAndADayLaterDayTwo) {
    const std::string calendar = "DailyRewardsCanvas/Calendar/";
    // The clock is frozen, so the steps before the claim do not move its time. The next day at
    // 09:59 is 60 s short of 24 hours, and advancing by 60 s lands exactly on the moment when day
    // 2 is due.
    const std::vector<Json> script = {
        {{"cmd", "prefs_set"}, {"key", "TutorialDone"}, {"value", "Yes"}, {"type", "string"}},
        prefInt("menuTutorial", 1),
        {{"cmd", "clock_set"}, {"utc", "2026-12-25T10:00:00Z"}, {"frozen", true}},
        step(3.7),
        click(calendar + "Card/ClaimButton"),
        step(0.5),
        click(calendar + "RewardPanel/Box/OkButton"),
        step(3.0),
        prefGet("TotalScoreCounter"),                                        // 8
        {{"cmd", "clock_set"}, {"utc", "2026-12-26T09:59:00Z"}},
        step(0.5),
        {{"cmd", "find"}, {"path", calendar + "Card/ClaimButton"}, {"inactive", true}},  // 11
        {{"cmd", "clock_set"}, {"advanceSeconds", 60}},
        step(0.5),
        click(calendar + "Card/ClaimButton"),
        step(0.5),
        click(calendar + "RewardPanel/Box/OkButton"),
        prefGet("TotalScoreCounter"),                                        // 17
        prefGet("LastReward"),                                               // 18
        {{"cmd", "clock_set"}, {"utc", "not a time"}},                        // 19
    };
    const auto a = run(script);
    ASSERT_EQ(a.size(), script.size() + 1);
    // Two answers are left out: that of the last request, whose unreadable time must be refused,
    // and that of "quit".
    const std::vector<Json> allButLast(a.begin(), a.end() - 2);
    EXPECT_EQ(firstFault(allButLast, script), "");
    EXPECT_EQ(a[8]["value"], 50) << "day 1";
    // The button is hidden at this point, which is why the request asks for inactive objects too.
    EXPECT_EQ(a[11]["objects"][0]["activeSelf"], false) << "at 09:59 the next day nothing is due yet";
    EXPECT_EQ(a[17]["value"], 150) << "day 2 adds 100";
    EXPECT_EQ(a[18]["value"], 2);
    EXPECT_EQ(a[19]["ok"], false) << "a bad time is refused with a message";
}

// The claim's message counts the coins up on a bar that pops, then goes; its OK stays usable.
TEST_F(RewardsBinaryTest, TheClaimCountsUpOnABarThatGoesWhenTheCountEnds) {
    const std::string box = "DailyRewardsCanvas/Calendar/RewardPanel/Box/";
    // Sent three times: before the claim, during the count and after it. The bar is hidden in two
    // of them, so inactive objects are included.
    const Json counter = {{"cmd", "find"}, {"path", box + "Counter"}, {"inactive", true}};
    const std::vector<Json> script = {
        {{"cmd", "prefs_set"}, {"key", "TutorialDone"}, {"value", "Yes"}, {"type", "string"}},
        prefInt("menuTutorial", 1),
        {{"cmd", "clock_set"}, {"utc", "2026-12-25T10:00:00Z"}, {"frozen", true}},
        step(3.7),
        counter,                                                              // 4
        click("DailyRewardsCanvas/Calendar/Card/ClaimButton"),
        step(1.0),
        counter,                                                              // 7
        {{"cmd", "get"}, {"component", "CoinsCounter"}, {"field", "checker"}},  // 8
        step(1.5),
        counter,                                                              // 10
        prefGet("TotalCoins"),                                                // 11
        click(box + "OkButton"),                                              // 12
    };
    const auto a = run(script);
    ASSERT_EQ(a.size(), script.size() + 1);
    EXPECT_EQ(firstFault(a, script), "");
    EXPECT_FALSE(a[4]["objects"][0]["activeSelf"].get<bool>()) << "no bar before a claim";
    EXPECT_TRUE(a[7]["objects"][0]["activeSelf"].get<bool>()) << "the bar counts";
    // The count has moved off zero one second after the claim, so the bar is not merely shown but
    // running.
    EXPECT_GT(a[8]["value"].get<int>(), 0);
    EXPECT_FALSE(a[10]["objects"][0]["activeSelf"].get<bool>()) << "2.1 s after the claim the bar has gone";
    // TotalCoins is another key than the balance in TotalScoreCounter: it holds 10 here, while the
    // first day's gift raises the balance by 50.
    EXPECT_EQ(a[11]["value"], 10);
}

TEST_F(RewardsBinaryTest, TheWheelOfferLeadsToTheMenuWhereASpinPaysItsSector) {
    // The path leads from the menu into level 1, wins it, takes the spin offer back to the menu,
    // spins there and closes the wheel. The level is won by setting the target count to 1 and
    // counting it down once, so no shot has to be played.
    const std::vector<Json> script = {
        {{"cmd", "prefs_set"}, {"key", "TutorialDone"}, {"value", "Yes"}, {"type", "string"}},
        // Every ball sector pays coins, so the balance tells the sector.
        prefInt("Ball18", 1), prefInt("Ball19", 1), prefInt("Ball20", 1),
        step(3.7),
        click("PersistentUI/main_menu/PlayButton"),
        step(2.2),  // its interstitial closes itself
        click("PersistentUI/episode_selection/Card/PlayButton"),
        step(0.5),
        click("PersistentUI/level_selection/Card/List/Content/Level1"),
        step(3.0),
        // The level is won as the level controller counts its last target down.
        {{"cmd", "set"}, {"component", "GameManager"}, {"field", "cannum"}, {"value", 1}},
        {{"cmd", "call"}, {"component", "GameManager"}, {"method", "reduceCannum"}, {"args", Json::array()}},
        step(4.0),
        click("PersistentUI/level_complete/SpinOffer"),
        step(3.0),
        {{"cmd", "scene"}},                                                   // 16
        // Back in the menu after a first level, the day's gift waits on top; it is left for later.
        click("DailyRewardsCanvas/Calendar/Card/CloseButton"),
        step(0.2),  // the card shrinks away
        click("PersistentUI/BottomBarPanel/SpinWheelButton"),
        step(0.3),
        prefGet("TotalScoreCounter"),                                        // 21
        click("PersistentUI/spinner_popup/Card/SpinButton"),
        step(2.0),
        {{"cmd", "get"}, {"component", "FortuneWheelManager"}, {"field", "_isStarted"}},  // 24
        step(2.5),
        {{"cmd", "get"}, {"component", "FortuneWheelManager"}, {"field", "drawnSector"}},  // 26
        prefGet("TotalScoreCounter"),                                        // 27
        step(3.0),
        click("PersistentUI/spinner_popup/Card/BackButton"),
        step(3.0),
        {{"cmd", "scene"}},                                                   // 31
    };
    const auto a = run(script);
    ASSERT_EQ(a.size(), script.size() + 1);
    // Stops at the first failed request, since the lookups below would read fields that a failed
    // answer may not have.
    ASSERT_EQ(firstFault(a, script), "");
    EXPECT_EQ(a[16]["name"], "2-Main");
    EXPECT_EQ(a[24]["value"], true) << "still turning after 2 s";
    // The coins of the sector angles 36, 72, 108, 180, 216, 252, 288, 324, 0 (balls owned).
    constexpr int kCoinsBySector[] = {60, 50, 50, 90, 70, 80, 80, 100, 30};
    const int sector = a[26]["value"].get<int>();
    // The range is asserted first because the sector indexes the table below.
    ASSERT_GE(sector, 0);
    ASSERT_LT(sector, 9);
    // Measured as a difference between the balances just before and after the spin, so coins from
    // the level won earlier do not matter. Sector 4, for example, stands at 216 and must add 70.
    EXPECT_EQ(a[27]["value"].get<int>() - a[21]["value"].get<int>(), kCoinsBySector[sector]);
    EXPECT_EQ(a[31]["name"], "3-Gameplay") << "closing the wheel reached from the offer plays the next level";
}

TEST_F(RewardsBinaryTest, DraggingTheFingerOverTheCardUncoversItAndPaysThePrize) {
    std::vector<Json> script = {
        step(3.7),
        click("PersistentUI/BottomBarPanel/ScratcherButton"),
        frames(2),
        {{"cmd", "find"}, {"path", "PersistentUI/scratcher_popup/Card/CardArea/ScratchLayer"}},  // 3
    };
    // A first game only asks where the scratch layer lies on the screen; the drag in the second
    // game is built around that position.
    const auto where = run(script);
    ASSERT_EQ(where.size(), script.size() + 1);
    ASSERT_EQ(firstFault(where, script), "");
    const double x = where[3]["objects"][0]["position"][0].get<double>();
    const double y = where[3]["objects"][0]["position"][1].get<double>();

    // Both games use the same folder, so it is emptied to start the second one without anything
    // saved by the first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    script = {step(3.7), click("PersistentUI/BottomBarPanel/ScratcherButton"), frames(2), pointer("down", x - 300, y + 150)};
    // Back and forth across the card, one move a frame.
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass crosses 600 units in 20 steps of 30. Odd passes run backwards, so the finger
        // stays on the side where it ended and moves down by 100: the heights are 150, 50, -50 and
        // -150 from the middle.
        for (int i = 0; i <= 20; ++i) {
            const double t = pass % 2 == 0 ? i / 20.0 : 1.0 - i / 20.0;
            script.push_back(pointer("move", x - 300 + 600 * t, y + 150 - 100 * pass));
            // A frame after each move lets the game handle the positions one by one, so the rubbed
            // line has no gaps from skipped moves.
            script.push_back(frames(1));
        }
        // Asked after two of the four passes, when part of the card should still be covered.
        if (pass == 1)
            script.push_back({{"cmd", "get"},
                              {"object", "PersistentUI/scratcher_popup/Card/CardArea/ScratchLayer"},
                              {"component", "ScratchMask"},
                              {"field", "clearedFraction"}});
    }
    script.push_back(pointer("up", x, y));
    script.push_back(step(0.5));
    // The script's length before the push is the index of the next answer, which saves counting
    // through the generated moves.
    const std::size_t coinsAt = script.size();
    script.push_back(prefGet("TotalScoreCounter"));
    script.push_back(prefGet("Ball17"));
    script.push_back({{"cmd", "find"}, {"path", "PersistentUI/scratcher_popup/Card/BackButton"}, {"inactive", true}});
    const auto a = run(script);
    ASSERT_EQ(a.size(), script.size() + 1);
    ASSERT_EQ(firstFault(a, script), "");
    // Stays at -1 when no such answer is found, which fails the lower bound below. The cleared
    // fraction is recognized by being a floating point number, as the preferences read here answer
    // with integers.
    double halfway = -1.0;
    for (const Json& answer : a)
        if (answer.contains("value") && answer["value"].is_number_float()) halfway = answer["value"].get<double>();
    EXPECT_GT(halfway, 0.2) << "the rubbed half is uncovered";
    EXPECT_LT(halfway, 0.9) << "and the rest is not";
    const bool coinsPaid = a[coinsAt]["value"] == 100;
    const bool ballGiven = a[coinsAt + 1]["value"] == 1;
    // On two bools the inequality is true when exactly one holds, so neither prize and both prizes
    // fail alike.
    EXPECT_TRUE(coinsPaid != ballGiven) << "exactly one prize: " << a[coinsAt].dump() << a[coinsAt + 1].dump();
    EXPECT_EQ(a[coinsAt + 2]["objects"][0]["activeSelf"], true) << "the collect button comes";
}

}  // namespace
