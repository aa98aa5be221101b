/*
 * Checks that WallClock turns ISO 8601 text into UTC seconds and back, refuses malformed or
 * impossible times, and can be set, frozen, advanced and returned to the device's time.
 */
#include <gtest/gtest.h>

#include "engine/platform/wall_clock.h"

namespace {

using engine::WallClock;

TEST(WallClockTest, ReadsAndWritesRoundTripTimes) {
    struct Case {
        const char* text;
        WallClock::Seconds utc;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-12-25T10:00:00Z", 1798192800},
        {"2026-12-25T10:00:00.0000000Z", 1798192800},
        {"2026-12-25T12:00:00+02:00", 1798192800},
        {"2024-02-29T23:59:59Z", 1709251199},
    };
    for (const Case& c : cases) {
        const auto read = WallClock::ParseIso8601(c.text);
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(*read, c.utc) << c.text;
        // Compares seconds, not text: the fraction and the offset are not written back, but 12:00
        // at +02:00 is still 10:00 UTC.
        EXPECT_EQ(WallClock::ParseIso8601(WallClock::FormatIso8601(c.utc)), c.utc);
    }
    EXPECT_EQ(WallClock::FormatIso8601(1798192800), "2026-12-25T10:00:00Z");
}

TEST(WallClockTest, RefusesTextsThatAreNotTimes) {
    // February 29 is refused in 2025 but accepted above in 2024, a leap year.
    for (const char* bad : {"", "yesterday", "2026-12-25", "2026-13-01T00:00:00Z", "2025-02-29T00:00:00Z",
                            "2026-12-25T24:00:00Z", "2026-12-25T10:00:00", "2026-12-25T10:00:00Zjunk",
                            "2026-12-25T10:00:00.Z", "12/25/2026 10:00:00"})
        EXPECT_FALSE(WallClock::ParseIso8601(bad).has_value()) << bad;
}

TEST(WallClockTest, ASetClockStandsStillWhenFrozenAndMovesOnWhenAdvanced) {
    WallClock clock;
    EXPECT_FALSE(clock.overridden());
    clock.Set(1000, true);
    EXPECT_EQ(clock.now(), 1000);
    // Advance moves a frozen clock too and leaves it frozen.
    clock.Advance(24 * 3600);
    EXPECT_EQ(clock.now(), 1000 + 24 * 3600);
    EXPECT_TRUE(clock.frozen());
    clock.Set(5000);
    // Set without freezing lets the clock run on, so the check leaves room for a few seconds.
    EXPECT_GE(clock.now(), 5000);
    EXPECT_LT(clock.now(), 5010);
    clock.UseDeviceTime();
    EXPECT_GT(clock.now(), 1700000000);
}

}  // namespace
