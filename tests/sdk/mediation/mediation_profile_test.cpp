/*
 * Checks how JSON patches and files change the profile that a MediationSdk runs with. A patch is
 * checked as a whole: if any field is bad, every problem is reported by its path and the running
 * profile stays as it was. Patches are merged onto a given profile, whereas a file is read onto
 * the defaults. Profiles are compared through toJson, which is also used to show that a snapshot
 * can be read back.
 */
#include "engine/platform/assets_dir.h"

#include <nlohmann/json.hpp>
#include "sdk/mediation/mediation_profile.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/mediation/mediation_sdk.h"

namespace sdk {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

// The unnamed stream closes within its statement, so the text is written before the path is
// returned. An existing file of that name is overwritten.
std::string writeTempFile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

TEST(MediationProfile, BadValuesAreNamedByTheirPathAndNothingIsApplied) {
    struct Case {
        const char* patch;
        const char* message;
    };
    // Which fields exist depends on the format: displayFailureRate is known for interstitial but
    // not for banner, and reward is refused for interstitial. Names are case-sensitive, so
    // "fillrate" is unknown. FULLSCREEN_AD_NOT_READY is refused as a forced failure just like a
    // made-up name.
    const Case cases[] = {
        {R"({"formats":{"rewarded":{"fillRate":1.5}}})",
         "formats.rewarded.fillRate: must be a number from 0 to 1, got 1.5"},
        {R"({"formats":{"rewarded":{"fillRate":"high"}}})",
         R"(formats.rewarded.fillRate: must be a number from 0 to 1, got "high")"},
        {R"({"formats":{"banner":{"loadLatencySeconds":-1}}})",
         "formats.banner.loadLatencySeconds: must be a number from 0 to 3600, got -1"},
        {R"({"formats":{"interstitial":{"forcedFailure":"NOPE"}}})",
         "formats.interstitial.forcedFailure: must be null or one of UNSPECIFIED, NO_FILL, NETWORK_ERROR, "
         R"(TIMEOUT, NO_NETWORK, INTERNAL_ERROR, got "NOPE")"},
        {R"({"formats":{"interstitial":{"forcedFailure":"FULLSCREEN_AD_NOT_READY"}}})",
         "formats.interstitial.forcedFailure: must be null or one of"},
        {R"({"formats":{"interstitial":{"displayFailureRate":-0.1}}})",
         "formats.interstitial.displayFailureRate: must be a number from 0 to 1, got -0.1"},
        {R"({"formats":{"mrec":{"revenuePrecision":"rough"}}})",
         "formats.mrec.revenuePrecision: must be one of exact, estimated, publisher_defined, undefined"},
        {R"({"formats":{"banner":{"displayFailureRate":0.5}}})", "formats.banner.displayFailureRate: unknown field"},
        {R"({"formats":{"interstitial":{"reward":{"label":"coins"}}}})", "formats.interstitial.reward: unknown field"},
        {R"({"formats":{"rewarded":{"fillrate":1}}})", "formats.rewarded.fillrate: unknown field"},
        {R"({"formats":{"video":{}}})", "formats.video: unknown field"},
        {R"({"formats":{"rewarded":{"viewer":{"action":"skip"}}}})",
         R"(formats.rewarded.viewer.action: must be one of none, watch, close, got "skip")"},
        {R"({"formats":{"rewarded":{"viewer":"watch"}}})",
         R"(formats.rewarded.viewer: must be a JSON object, got "watch")"},
        {R"({"formats":{"rewarded":{"reward":{"amount":2.5}}}})",
         "formats.rewarded.reward.amount: must be a whole number from 0 to 1000000, got 2.5"},
        {R"({"formats":{"rewarded":{"reward":{"label":""}}}})", "formats.rewarded.reward.label: must not be empty"},
        {R"({"seed":-3})", "seed: must be a whole number from 0 to"},
        {R"({"eventHistory":0})", "eventHistory: must be a whole number from 1 to 1000, got 0"},
        {R"({"countryCode":7})", "countryCode: must be a non-empty text, got 7"},
        {R"([1,2])", "document: must be a JSON object, got [1,2]"},
    };
    MediationSdk sdk;
    // Taken once for all cases: each patch must leave the profile untouched, so the same SDK can
    // serve the next one.
    const nlohmann::json before = toJson(sdk.profile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        const auto errors = sdk.applyProfile(nlohmann::json::parse(c.patch));
        // Exactly one error, so a single mistake does not set off further messages. It is an
        // ASSERT because the next line reads the first element.
        ASSERT_THAT(errors, SizeIs(1));
        EXPECT_THAT(errors[0], HasSubstr(c.message));
        EXPECT_EQ(toJson(sdk.profile()), before);
    }
}

TEST(MediationProfile, ValidFieldsBesideABadOneAreNotAppliedEither) {
    MediationSdk sdk;
    const nlohmann::json before = toJson(sdk.profile());
    // The initLatencySeconds and fillRate values are valid and would show in the comparison below
    // if applied. The two bad fields belong to different formats, so checking has to go on after
    // the first error; their order is left open.
    const auto errors = sdk.applyProfile(nlohmann::json::parse(
        R"({"initLatencySeconds":9,"formats":{"rewarded":{"fillRate":0,"revenue":-1},"banner":{"network":""}}})"));
    EXPECT_THAT(errors, UnorderedElementsAre(HasSubstr("formats.rewarded.revenue"), HasSubstr("formats.banner.network")));
    EXPECT_EQ(toJson(sdk.profile()), before);
}

TEST(MediationProfile, PatchChangesOnlyTheFieldsItNames) {
    MediationProfile base;
    // Set beforehand so that the null in the patch has something to clear. Null removes a forced
    // failure, while leaving the field out would keep it.
    base.format(AdFormat::Rewarded).forcedFailure = AdErrorCode::Timeout;
    const ProfileResult result = mergeMediationProfile(
        base, nlohmann::json::parse(R"({"formats":{"rewarded":{"fillRate":0.25,"forcedFailure":null}}})"));
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.errors);
    // Built from the same base, so a change to any other field that toJson writes makes the
    // comparison fail.
    MediationProfile expected = base;
    expected.format(AdFormat::Rewarded).fillRate = 0.25;
    expected.format(AdFormat::Rewarded).forcedFailure.reset();
    EXPECT_EQ(toJson(*result.profile), toJson(expected));
}

TEST(MediationProfile, SnapshotOfAProfileReadsBackAsTheSameProfile) {
    MediationProfile p;
    p.seed = 99;
    p.format(AdFormat::Interstitial).forcedFailure = AdErrorCode::NoNetwork;
    p.format(AdFormat::Rewarded).viewer = ViewerAction::Close;
    p.format(AdFormat::Rewarded).viewerAfterSeconds = 2.5;
    p.format(AdFormat::Rewarded).rewardAmount = 40;
    p.format(AdFormat::Banner).refreshSeconds = 12;
    // Merged onto a fresh profile, so the values set above can only come back through the
    // snapshot.
    const ProfileResult back = mergeMediationProfile(MediationProfile(), toJson(p));
    ASSERT_TRUE(back.ok()) << ::testing::PrintToString(back.errors);
    EXPECT_EQ(toJson(*back.profile), toJson(p));
}

TEST(MediationProfile, ShippedProfileIsValidAndPlaysItselfWithoutADriver) {
    const ProfileResult result = loadMediationProfileFile(engine::AssetPath("sim/ads.json"));
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.errors);
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        SCOPED_TRACE(adFormatKey(format));
        // The shipped profile has to give both of these formats a viewer action, since None would
        // leave an ad without one.
        EXPECT_NE(result.profile->format(format).viewer, ViewerAction::None);
    }
}

TEST(MediationProfile, FileProblemsNameTheFile) {
    struct Case {
        const char* name;
        // Strings of their own, as they are put together at run time from the temporary directory;
        // the name is a literal used only for the trace.
        std::string path;
        std::string message;
    };
    const std::string missing = ::testing::TempDir() + "no_such_profile.json";
    // Ends after the comma, so it is not valid JSON although the seed in it could be read.
    const std::string broken = writeTempFile("broken_profile.json", "{\"seed\": 1,");
    const std::string bad = writeTempFile("bad_profile.json", R"({"formats":{"mrec":{"revenue":"lots"}}})");
    const Case cases[] = {
        {"missing", missing, missing + ": cannot be opened"},
        {"not JSON", broken, broken + ": not valid JSON"},
        {"bad value", bad, bad + ": formats.mrec.revenue: must be a number from 0 to 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediationSdk sdk;
        // A seed of 5 appears in none of the files, so it shows that the earlier profile survived.
        // Had the broken file been applied in part, the seed would be 1.
        sdk.applyProfile(nlohmann::json::parse(R"({"seed":5})"));
        const auto errors = sdk.loadProfileFile(c.path);
        EXPECT_THAT(errors, Contains(HasSubstr(c.message)));
        EXPECT_EQ(sdk.profile().seed, 5u) << "a bad file leaves the running profile alone";
    }
}

TEST(MediationProfile, GoodFileReplacesTheRunningProfile) {
    const std::string path =
        writeTempFile("good_profile.json", R"({"seed":3,"formats":{"rewarded":{"fillRate":0}}})");
    MediationSdk sdk;
    // The file does not mention banner, so this 0.5 must be gone after loading and the default of
    // 1.0 back in its place. Merging the file onto the running profile would have kept 0.5.
    sdk.applyProfile(nlohmann::json::parse(R"({"formats":{"banner":{"fillRate":0.5}}})"));
    EXPECT_THAT(sdk.loadProfileFile(path), IsEmpty());
    EXPECT_EQ(sdk.profile().seed, 3u);
    EXPECT_EQ(sdk.profile().format(AdFormat::Rewarded).fillRate, 0.0);
    EXPECT_EQ(sdk.profile().format(AdFormat::Banner).fillRate, 1.0) << "a file is read onto the defaults";
}

}  // namespace
}  // namespace sdk
