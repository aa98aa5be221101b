/*
 * Checks how ad settings are read from JSON, either already parsed or from a file. Both ways give
 * a result that holds the settings or a list of errors, and each error starts with the source's
 * name, so a bad file can be found from the message alone. The shipped settings file is loaded as
 * well and must be complete.
 */
#include "engine/platform/assets_dir.h"

#include <nlohmann/json.hpp>
#include "sdk/mediation/ads_settings.h"

#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sdk {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Stricter than the parser, which accepts an empty unit id: what ships must have one for each
// format in kAdFormats.
TEST(AdsSettings, ShippedSettingsNameAKeyAndEveryFormatsUnit) {
    const AdsSettingsResult result = loadAdsSettingsFile(engine::AssetPath("settings/ads.json"));
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.errors);
    EXPECT_FALSE(result.settings->sdkKey.empty());
    for (AdFormat format : kAdFormats) {
        SCOPED_TRACE(adFormatKey(format));
        EXPECT_FALSE(result.settings->adUnitId(format).empty());
    }
}

// Empty and absent are different: an empty mrec id is a valid setting, while leaving mrec out is
// an error, as the next test shows.
TEST(AdsSettings, EmptyUnitIdIsAcceptedAndSwitchesItsFormatOff) {
    const AdsSettingsResult result = parseAdsSettings(
        nlohmann::json::parse(
            R"({"sdkKey":"k","adUnitIds":{"banner":"b","mrec":"","interstitial":"i","rewarded":"r"}})"),
        "ads.json");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(result.errors);
    EXPECT_EQ(result.settings->adUnitId(AdFormat::MRec), "");
    EXPECT_EQ(result.settings->adUnitId(AdFormat::Interstitial), "i");
    EXPECT_EQ(result.settings->adUnitId(AdFormat::Rewarded), "r");
}

TEST(AdsSettings, BadDocumentsAreNamedByFileAndField) {
    struct Case {
        const char* doc;
        // Has the form source, field path, problem, and the offending value where there is one: a
        // rewarded id of 5 gives "ads.json: adUnitIds.rewarded: must be a text, got 5".
        const char* message;
    };
    const Case cases[] = {
        {R"({"adUnitIds":{"banner":"b","mrec":"m","interstitial":"i","rewarded":"r"}})", "ads.json: sdkKey: missing"},
        {R"({"sdkKey":"","adUnitIds":{"banner":"b","mrec":"m","interstitial":"i","rewarded":"r"}})",
         "ads.json: sdkKey: must not be empty"},
        {R"({"sdkKey":"k"})", "ads.json: adUnitIds: missing"},
        {R"({"sdkKey":"k","adUnitIds":{"banner":"b","interstitial":"i","rewarded":"r"}})",
         "ads.json: adUnitIds.mrec: missing"},
        {R"({"sdkKey":"k","adUnitIds":{"banner":"b","mrec":"m","interstitial":"i","rewarded":5}})",
         "ads.json: adUnitIds.rewarded: must be a text, got 5"},
        {R"({"sdkKey":"k","adUnitIds":{"banner":"b","mrec":"m","interstitial":"i","rewarded":"r","native":"n"}})",
         "ads.json: adUnitIds.native: unknown field"},
        {R"({"sdkKey":"k","adUnitIds":[]})", "ads.json: adUnitIds: must be a JSON object, got []"},
        {R"("key")", R"(ads.json: document: must be a JSON object, got "key")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        // The name passed here only labels the errors; no file is opened.
        const AdsSettingsResult result = parseAdsSettings(nlohmann::json::parse(c.doc), "ads.json");
        EXPECT_FALSE(result.ok());
        EXPECT_THAT(result.errors, Contains(HasSubstr(c.message)));
    }
}

TEST(AdsSettings, UnreadableFilesAreNamed) {
    const std::string broken = ::testing::TempDir() + "broken_ads_settings.json";
    // The unnamed stream closes at the end of this statement, so the cut-off text is on disk
    // before the file is loaded.
    std::ofstream(broken) << "{\"sdkKey\": ";
    const std::string missing = ::testing::TempDir() + "no_such_ads_settings.json";
    EXPECT_THAT(loadAdsSettingsFile(broken).errors, Contains(HasSubstr(broken + ": not valid JSON")));
    EXPECT_THAT(loadAdsSettingsFile(missing).errors, Contains(HasSubstr(missing + ": cannot be opened")));
}

}  // namespace
}  // namespace sdk
