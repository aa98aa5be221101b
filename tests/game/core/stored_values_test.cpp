#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/prefs.h"
#include "game/core/stored_values.h"

namespace {

TEST(StoredValuesTest, TheCurrentBallIsAlwaysABallOfTheList) {
    struct Case {
        const char* what;
        std::function<void(engine::Prefs&)> store;
        int expected;
    };
    const Case cases[] = {
        {"missing", [](engine::Prefs&) {}, 0},
        {"in range", [](engine::Prefs& p) { p.SetInt("CurrentBall", 23); }, 23},
        {"one past the list", [](engine::Prefs& p) { p.SetInt("CurrentBall", 24); }, 0},
        {"negative", [](engine::Prefs& p) { p.SetInt("CurrentBall", -1); }, 0},
        {"int limit", [](engine::Prefs& p) { p.SetInt("CurrentBall", INT_MAX); }, 0},
        {"a text", [](engine::Prefs& p) { p.SetString("CurrentBall", "3"); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Prefs prefs;
        c.store(prefs);
        EXPECT_EQ(game::StoredBallIndex(prefs), c.expected);
    }
}

TEST(StoredValuesTest, CountersStopAtTheIntLimitsInsteadOfWrapping) {
    engine::Prefs prefs;
    prefs.SetInt("TotalScoreCounter", INT_MAX - 5);
    EXPECT_EQ(game::AddToStoredCounter(prefs, "TotalScoreCounter", 2'000'000'000), INT_MAX);
    EXPECT_EQ(game::AddToStoredCounter(prefs, "TotalScoreCounter", 2'000'000'000), INT_MAX);
    EXPECT_EQ(game::AddToStoredCounter(prefs, "TotalScoreCounter", -10), INT_MAX - 10);
    prefs.SetInt("Debt", INT_MIN + 1);
    EXPECT_EQ(game::AddToStoredCounter(prefs, "Debt", -5), INT_MIN);
    EXPECT_EQ(game::AddToStoredCounter(prefs, "New", 1, 41), 42) << "a missing counter starts at its fallback";
}

}  // namespace
