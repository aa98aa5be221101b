/*
 * Pins down the game's stored preferences and static values: what a first run writes, what a later
 * run keeps, and how the setters, the automation driver and the reset change them. Preferences
 * belong to the fixture's engine and start empty for each test, while the statics are shared by
 * the whole process. Tests that need the component call launch(), which creates it and steps one
 * frame, since its defaults are written in two stages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "engine/automation/driver.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"

namespace {

class MyConstantsTest : public ::testing::Test {
protected:
    void SetUp() override { MyConstants::RegisterStatics(); }

    // Creates the component as a scene does and lets it start.
    void launch() {
        engine.world().CreateObject("MyConstants")->AddComponent<MyConstants>();
        // The frame is needed because creation alone writes just the level keys; the remaining
        // defaults follow when the component starts.
        engine.StepFrames(1);
    }
    // Passes the request straight to the driver module, so the commands are tested without any
    // connection.
    engine::Json ask(const engine::Json& request) { return engine.module<engine::AutomationDriver>()->Handle(request); }

    engine::Engine engine;
};

using Value = engine::Prefs::Value;

// Comparing two variants compares the held type as well as the value, so a number stored as a
// string would not match.
struct Default {
    const char* key;
    Value value;
};

// Nine level keys and seven others. A default added to the component must be added here too,
// because the first-run test also compares the total count.
const Default kFirstRunDefaults[] = {
    {"LevelManagerForShipyard", 1},    {"LevelManagerForFactory", 1},   {"LevelManagerForTrain", 1},
    {"LevelManagerForBeach", 1},       {"LevelManagerForTimerMode", 1}, {"LevelManagerForDailyReward", 1},
    {"LevelManagerForRandomMode", 1},  {"LevelManagerForDangerMode", 1}, {"LevelManagerForFantasyMode", 1},
    {"TutorialDone", std::string("No")}, {"TotalScoreCounter", 0},      {"TotalUnlock", 1},
    {"FillRewardBar", 1},              {"DailyLevelCounter", 1},        {"Ball0", 1},
    {"RateUs", std::string("no")},
};

TEST_F(MyConstantsTest, FirstRunWritesEveryDefaultAndNothingElse) {
    launch();
    const auto& values = engine.prefs().values();
    for (const Default& d : kFirstRunDefaults) {
        // ASSERT stops the test on a missing key, before at() would throw for it.
        ASSERT_TRUE(values.count(d.key)) << d.key;
        EXPECT_EQ(values.at(d.key), d.value) << d.key;
    }
    // The keys in the table are distinct and were all found above, so equal sizes prove that no
    // further key was written.
    EXPECT_EQ(values.size(), std::size(kFirstRunDefaults));
    // Nothing writes the tutorial's progress first, so it reads as 0.
    EXPECT_FALSE(engine.prefs().HasKey("LevelManagerForTutorial"));
    EXPECT_EQ(MyConstants::GetScore("LevelManagerForTutorial"), 0);
}

// Defaults fill in missing keys and leave stored ones alone. "Ball0" is the exception: it is
// stored as 0 here and must come back as 1.
TEST_F(MyConstantsTest, SecondRunKeepsThePlayersValuesButOwnsBallZeroAgain) {
    const Default played[] = {
        {"LevelManagerForFactory", 7},  {"LevelManagerForBeach", 3},    {"TutorialDone", std::string("Yes")},
        {"TotalScoreCounter", 450},     {"TotalUnlock", 4},             {"FillRewardBar", 3},
        {"DailyLevelCounter", 5},       {"RateUs", std::string("yes")}, {"Ball0", 0},
    };
    for (const Default& p : played) {
        // The held type picks the setter, so each value is stored with the type it is later
        // compared against.
        std::visit([&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>) engine.prefs().SetInt(p.key, v);
            if constexpr (std::is_same_v<V, std::string>) engine.prefs().SetString(p.key, v);
        }, p.value);
    }
    // Values from an earlier run are imitated here; launching must set them back to 1 and false.
    MyConstants::rewardXCoins = 3;
    MyConstants::commingFromTutorial = true;
    launch();
    for (const Default& p : played) {
        const Value expected = std::string(p.key) == "Ball0" ? Value(1) : p.value;
        EXPECT_EQ(engine.prefs().values().at(p.key), expected) << p.key;
    }
    // This key was not among the stored ones, so it receives its default even though other keys
    // already exist.
    EXPECT_EQ(engine.prefs().GetInt("LevelManagerForShipyard"), 1);
    EXPECT_EQ(MyConstants::rewardXCoins, 1);
    EXPECT_FALSE(MyConstants::commingFromTutorial);
}

TEST_F(MyConstantsTest, LevelKeysAreWrittenWhenCreatedAndTheRestWhenStarted) {
    engine.world().CreateObject("MyConstants")->AddComponent<MyConstants>();
    EXPECT_EQ(engine.prefs().GetInt("LevelManagerForFantasyMode"), 1);
    EXPECT_FALSE(engine.prefs().HasKey("TutorialDone"));
    engine.StepFrames(1);
    EXPECT_EQ(engine.prefs().GetString("TutorialDone"), "No");
}

TEST_F(MyConstantsTest, StoreOperations) {
    MyConstants::SetTotalScore(MyConstants::totalCoinsPref, 100);
    // The setter adds to the balance and does not replace it: 100 - 250 = -150.
    MyConstants::SetTotalScore(MyConstants::totalCoinsPref, -250);
    EXPECT_EQ(MyConstants::GetScore("TotalScoreCounter"), -150) << "no lower bound: callers check first";

    engine.prefs().SetInt("Spinner", 5);
    // An existing value is kept, so "Spinner" stays 5, while the absent "Scratcher" is created
    // with 1.
    MyConstants::SetIntPref("Spinner");
    MyConstants::SetIntPref("Scratcher");
    EXPECT_EQ(MyConstants::GetSpinner("Spinner"), 5);
    EXPECT_EQ(MyConstants::GetScratcher("Scratcher"), 1);

    // These calls add up as well: 2 + 1 = 3.
    MyConstants::SetLevelCompleteCounter(MyConstants::levelCompleteCounterPref, 2);
    MyConstants::SetLevelCompleteCounter(MyConstants::levelCompleteCounterPref, 1);
    EXPECT_EQ(MyConstants::GetLevelCompleteCounter("LevelCompleteCounter"), 3);

    MyConstants::SetUserRatedPref("RateUs", "fail");
    // The first answer stays: once "fail" is stored, a later "yes" does not replace it.
    MyConstants::SetUserRatedPref("RateUs", "yes");
    EXPECT_EQ(engine.prefs().GetString("RateUs"), "fail");

    MyConstants::SetDailyLevel(MyConstants::dailyLevelPref, 1);
    EXPECT_EQ(MyConstants::GetDailyLevel("DailyLevel"), 1);
}

TEST_F(MyConstantsTest, StaticsAreListedForTheDriverAndKeyNamesAreReadOnly) {
    EXPECT_EQ(ask({{"cmd", "static_get"}, {"name", "MyConstants.environmentActive"}})["value"], "Factory");
    EXPECT_EQ(ask({{"cmd", "static_get"}, {"name", "MyConstants.totalCoinsPref"}})["value"], "TotalScoreCounter");
    // The write through the driver must reach the C++ static itself, which the next check reads
    // directly.
    EXPECT_TRUE(ask({{"cmd", "static_set"}, {"name", "MyConstants.levelCounter"}, {"value", 6}})["ok"].get<bool>());
    EXPECT_EQ(MyConstants::levelCounter, 6);
    // Key names are refused because changing one would send later reads and writes to a different
    // preference.
    EXPECT_FALSE(ask({{"cmd", "static_set"}, {"name", "MyConstants.totalCoinsPref"}, {"value", "x"}})["ok"].get<bool>());
    EXPECT_EQ(MyConstants::totalCoinsPref, "TotalScoreCounter");
    // The call goes by name with its arguments as a JSON array. The balance has no stored value
    // yet, so adding 40 leaves 40.
    ask({{"cmd", "static_call"}, {"name", "MyConstants.SetTotalScore"}, {"args", {"TotalScoreCounter", 40}}});
    EXPECT_EQ(engine.prefs().GetInt("TotalScoreCounter"), 40);
}

TEST_F(MyConstantsTest, ResetBringsBackTheRunsInitialValues) {
    // Each of these is moved off its initial value first, so the checks after the reset cannot
    // pass by accident.
    MyConstants::environmentActive = "Beach";
    MyConstants::currentLevelManagerStr = "LevelManagerForBeach";
    MyConstants::levelCounter = 4;
    MyConstants::opponentName_Multiplayer = "Rex";
    MyConstants::ResetToInitialValues();
    EXPECT_EQ(MyConstants::environmentActive, "Factory");
    EXPECT_EQ(MyConstants::currentLevelManagerStr, "LevelManagerForFactory");
    EXPECT_EQ(MyConstants::levelCounter, 1);
    // The initial opponent name is the four-letter text "null", not an empty string.
    EXPECT_EQ(MyConstants::opponentName_Multiplayer, "null");
    EXPECT_TRUE(MyConstants::isGameOver);
    EXPECT_TRUE(MyConstants::RsteUsOngameStart);
    EXPECT_EQ(MyConstants::totalBallsInHand_Multiplayer, 2);
}

}  // namespace
