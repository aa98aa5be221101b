/*
 * Tests a simulated remote config service: how a fetch is answered after its latency, which values
 * it then serves, and how profiles and value texts are read. A profile fixes the outcome and the
 * remote values, fetch starts the wait, and pump delivers the answer. Remote values lie over local
 * defaults, which stay in force until a fetch succeeds.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "engine/platform/assets_dir.h"
#include "sdk/services/remote_config_service.h"

namespace {

using nlohmann::ordered_json;

// One fetch outcome and what must follow from it. For "pending" the state is not checked, because
// no answer comes.
struct FetchCase {
    const char* outcome;
    sdk::TaskState state;
    sdk::LastFetchStatus status;
    sdk::FetchFailureReason reason;
    bool valuesServed;
};

class RemoteConfigServiceTest : public ::testing::TestWithParam<FetchCase> {};

TEST_P(RemoteConfigServiceTest, FetchAnswersLaterWithItsOutcome) {
    const FetchCase& c = GetParam();
    sdk::RemoteConfigService service;
    // ordered_json keeps "b" ahead of "a", which the key order checked at the end depends on.
    ASSERT_TRUE(service.applyProfile(ordered_json{{"latencySeconds", 1.0},
                                                  {"fetchOutcome", c.outcome},
                                                  {"values", {{"b", 2}, {"a", "x"}}}})
                    .empty());
    // "a" also exists remotely and "d" does not, so the two show replacement and fallback.
    service.setDefaults({{"a", {"local"}}, {"d", {"7"}}});
    std::vector<sdk::TaskState> answers;
    service.fetch(0.0, [&](sdk::TaskState s) { answers.push_back(s); });
    service.pump(0.5);
    EXPECT_TRUE(answers.empty()) << "answered before its latency";
    service.pump(1.0);
    // A pending fetch stays silent even once its latency is over.
    if (c.status == sdk::LastFetchStatus::Pending) {
        EXPECT_TRUE(answers.empty());
    } else {
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.state);
    }
    EXPECT_EQ(service.lastFetchInfo().status, c.status);
    EXPECT_EQ(service.lastFetchInfo().reason, c.reason);
    const sdk::RemoteValues values = service.allValues();
    std::vector<std::string> keys;
    for (const auto& [key, value] : values) keys.push_back(key);
    if (c.valuesServed) {
        // The service's order, then the defaults nothing replaced.
        EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "d"}));
        EXPECT_EQ(service.value("a")->text, "x");
    } else {
        EXPECT_EQ(keys, (std::vector<std::string>{"a", "d"}));
        EXPECT_EQ(service.value("a")->text, "local");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RemoteConfigServiceTest,
    ::testing::Values(
        FetchCase{"success", sdk::TaskState::Completed, sdk::LastFetchStatus::Success, sdk::FetchFailureReason::None, true},
        FetchCase{"error", sdk::TaskState::Faulted, sdk::LastFetchStatus::Failure, sdk::FetchFailureReason::Error, false},
        FetchCase{"throttled", sdk::TaskState::Faulted, sdk::LastFetchStatus::Failure, sdk::FetchFailureReason::Throttled,
                  false},
        FetchCase{"cancelled", sdk::TaskState::Cancelled, sdk::LastFetchStatus::NoFetchYet, sdk::FetchFailureReason::None,
                  false},
        FetchCase{"pending", sdk::TaskState::Completed, sdk::LastFetchStatus::Pending, sdk::FetchFailureReason::None,
                  false}));

TEST(RemoteConfigProfileTest, BadFieldsAreAllNamedAndNothingIsApplied) {
    sdk::RemoteConfigService service;
    const auto errors = service.applyProfile(
        ordered_json{{"latencySeconds", -1}, {"fetchOutcome", "maybe"}, {"colour", 1}, {"values", {{"k", nullptr}}}});
    // One error for each field: negative latency, unknown outcome, unknown name and a null value.
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_EQ(service.profile().latencySeconds, sdk::RemoteConfigProfile().latencySeconds);
}

TEST(RemoteConfigProfileTest, JsonValuesAreServedAsTheirTextAndReadAsTypes) {
    sdk::RemoteConfigService service;
    ASSERT_TRUE(service.applyProfile(ordered_json{{"latencySeconds", 0},
                                                  {"values", {{"j", {{"n", 5}}}, {"f", 2.75}, {"t", true}}}})
                    .empty());
    // A fetch may be made without a callback; its values are still taken over.
    service.fetch(0.0, nullptr);
    service.pump(0.0);
    service.pump(0.1);
    EXPECT_EQ(service.value("j")->text, R"({"n":5})");
    EXPECT_DOUBLE_EQ(service.value("f")->asNumber(), 2.75);
    EXPECT_TRUE(service.value("t")->asBool());
    // Text that is not a number reads as zero instead of throwing.
    EXPECT_DOUBLE_EQ(sdk::RemoteValue{"abc"}.asNumber(), 0.0);
}

TEST(RemoteConfigServiceTest, AWholeNumberStaysInsideTheRangeOfInt) {
    // Fractions are cut towards zero, so -7.5 gives -7. Finite numbers too large for int stop at
    // its limits, while nan, inf and plain text give 0.
    const std::pair<const char*, int> cases[] = {
        {"42.9", 42}, {"-7.5", -7}, {"1e300", std::numeric_limits<int>::max()},
        {"-1e300", std::numeric_limits<int>::min()}, {"nan", 0}, {"inf", 0}, {"x", 0},
    };
    for (const auto& [text, whole] : cases) EXPECT_EQ(sdk::RemoteValue{text}.asInt(), whole) << text;
}

TEST(RemoteConfigProfileTest, TheShippedFileIsValid) {
    // Reads the real asset, so a bad edit to that file fails here, with its first error as the
    // message.
    const auto result = sdk::loadRemoteConfigProfileFile(engine::AssetPath("sim/remote_config.json"));
    EXPECT_TRUE(result.profile.has_value()) << (result.errors.empty() ? "" : result.errors[0]);
}

}  // namespace
