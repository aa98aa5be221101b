/*
 * Checks how integers are read from the preferences when the stored data may be missing, of the
 * wrong type or out of range. The plain read of the ball index and its kept version must agree on
 * the fallback of 0, and the counters must stop at the limits of int. Each test works on its own
 * store, so no engine is needed.
 */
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
    // The valid indices run from 0 to 23, so 24 is the first one to fall back to 0. The text "3"
    // is not parsed as a number and also gives 0.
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

// Kept between frames: every kind of change to the store has to show at the next read.
TEST(StoredValuesTest, TheKeptCurrentBallFollowsEveryChangeOfTheStore) {
    engine::Prefs prefs;
    game::StoredBallIndexCache kept;
    EXPECT_EQ(kept.get(prefs), 0);
    prefs.SetInt("CurrentBall", 7);
    EXPECT_EQ(kept.get(prefs), 7);
    EXPECT_EQ(kept.get(prefs), 7);
    // The digits are the same but the type is not, so a cache that kept its last number would
    // wrongly go on returning 7.
    prefs.SetString("CurrentBall", "7");
    EXPECT_EQ(kept.get(prefs), 0) << "a text over the number";
    prefs.SetInt("CurrentBall", 9);
    prefs.DeleteKey("CurrentBall");
    EXPECT_EQ(kept.get(prefs), 0) << "deleted";
    prefs.SetInt("CurrentBall", 4);
    EXPECT_EQ(kept.get(prefs), 4);
    prefs.DeleteAll();
    EXPECT_EQ(kept.get(prefs), 0) << "all deleted";

    engine::Prefs other;
    // The kept value belongs to one store; handing the same cache another one must not return the
    // 0 read last.
    other.SetInt("CurrentBall", 12);
    EXPECT_EQ(kept.get(other), 12) << "another store";
}

TEST(StoredValuesTest, CountersStopAtTheIntLimitsInsteadOfWrapping) {
    engine::Prefs prefs;
    prefs.SetInt("TotalScoreCounter", INT_MAX - 5);
    EXPECT_EQ(game::AddToStoredCounter(prefs, "TotalScoreCounter", 2'000'000'000), INT_MAX);
    EXPECT_EQ(game::AddToStoredCounter(prefs, "TotalScoreCounter", 2'000'000'000), INT_MAX);
    // The sum was cut to INT_MAX and the excess forgotten, so taking 10 away counts from INT_MAX
    // itself.
    EXPECT_EQ(game::AddToStoredCounter(prefs, "TotalScoreCounter", -10), INT_MAX - 10);
    prefs.SetInt("Debt", INT_MIN + 1);
    // INT_MIN + 1 - 5 would lie four below the smallest int, so the result stays at INT_MIN.
    EXPECT_EQ(game::AddToStoredCounter(prefs, "Debt", -5), INT_MIN);
    EXPECT_EQ(game::AddToStoredCounter(prefs, "New", 1, 41), 42) << "a missing counter starts at its fallback";
}

}  // namespace
