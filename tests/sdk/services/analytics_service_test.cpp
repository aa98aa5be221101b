/*
 * Checks that analytics events sent to a freshly built service are kept in memory and log no
 * error.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "sdk/services/analytics_service.h"

namespace {

TEST(AnalyticsServiceTest, AServiceWithoutAFileKeepsItsEventsQuietlyInMemory) {
    sdk::AnalyticsService analytics;
    // The log may already hold lines, so only those after this mark count.
    const std::size_t before = engine::Log::count();
    analytics.customEvent("level_start", {{"level", 1}});
    analytics.logEvent("level_win", {{"level", 1}});
    EXPECT_EQ(analytics.recent().size(), 2u);
    for (const engine::LogLine& line : engine::Log::since(before))
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
