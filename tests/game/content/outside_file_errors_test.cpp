// Every file the game reads names itself in its error, whatever the text holds: numbers beyond
// a double, nesting without end, bytes that are not UTF-8.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/platform.h"
#include "game/content/content_error.h"
#include "game/content/level_library.h"
#include "game/content/screen_library.h"
#include "game/economy/daily_calendar.h"
#include "game/match/match_content.h"
#include "game/play/ball_skins.h"
#include "game/play/scenery/scenery_catalogue.h"
#include "game/scenes/scene_settings.h"
#include "game/scenes/screen_types.h"
#include "sdk/mediation/ads_settings.h"
#include "sdk/mediation/mediation_profile.h"
#include "sdk/services/analytics_service.h"
#include "sdk/services/audio_ads_sdk.h"
#include "sdk/services/remote_config_service.h"
#include "sdk/store/store_profile.h"

namespace {

// The first error's text, from whichever way the reader reports.
using Reader = std::function<std::string(const std::string& text)>;

// Runs a reader that reports by throwing and turns the outcome into text. Just the two exception
// types below are caught; another type, such as a JSON library exception derived straight from
// std::exception, passes on to ASSERT_NO_THROW in the test and fails it there.
std::string thrown(const std::function<void()>& read) {
    try {
        read();
    } catch (const game::content::LevelContentError& e) {
        // This type carries a list of errors, so its first entry is used and not what(). An empty
        // list gives "?", which holds no file name and so fails the name check, where front() on
        // an empty list would be undefined.
        return e.errors().empty() ? std::string("?") : e.errors().front().message();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Nothing was thrown, so the reader accepted the text. The empty result then fails the name
    // check, which means a reader has to reject every one of the texts below.
    return {};
}

TEST(OutsideFileErrorsTest, EveryReaderNamesItsFileForAnyText) {
    // The name in each pair is also the one handed to its reader, because the loop below searches
    // the error for it. Readers that throw go through thrown(); the others return a list whose
    // first entry is used, or an empty string when there is none.
    const std::pair<const char*, Reader> readers[] = {
        {"factoryLevels.json",
         [](const std::string& t) {
             const auto errors = game::content::LevelLibrary::checkList("factoryLevels", t, "factoryLevels.json");
             return errors.empty() ? std::string() : errors.front().message();
         }},
        {"sceneries.json", [](const std::string& t) { return thrown([&] { game::play::SceneryCatalogue::Parse(t, "sceneries.json"); }); }},
        {"scenes.json", [](const std::string& t) { return thrown([&] { SceneSettings::Parse(t, "scenes.json"); }); }},
        {"ball_skins.json", [](const std::string& t) { return thrown([&] { game::play::BallSkins::Parse(t, "ball_skins.json"); }); }},
        {"device.json", [](const std::string& t) { return thrown([&] { engine::DeviceProfile::FromText(t, "device.json"); }); }},
        {"ads.json",
         [](const std::string& t) {
             const auto r = sdk::parseAdsSettingsText(t, "ads.json");
             return r.errors.empty() ? std::string() : r.errors.front();
         }},
        {"profile.json",
         [](const std::string& t) {
             const auto r = sdk::parseMediationProfile(t, "profile.json");
             return r.errors.empty() ? std::string() : r.errors.front();
         }},
        {"store.json",
         [](const std::string& t) {
             const auto r = sdk::parseStoreProfile(t, "store.json");
             return r.errors.empty() ? std::string() : r.errors.front();
         }},
        {"remote_config.json",
         [](const std::string& t) {
             const auto r = sdk::parseRemoteConfigProfile(t, "remote_config.json");
             return r.errors.empty() ? std::string() : r.errors.front();
         }},
        {"audio_ads.json",
         [](const std::string& t) {
             // A new object for each text keeps the state left by an earlier text out of this
             // result.
             sdk::AudioAdsSdk ads;
             const auto errors = ads.applyProfileText(t, "audio_ads.json");
             return errors.empty() ? std::string() : errors.front();
         }},
        {"analytics.json",
         [](const std::string& t) {
             sdk::AnalyticsService analytics;
             const auto errors = analytics.applyProfileText(t, "analytics.json");
             return errors.empty() ? std::string() : errors.front();
         }},
        {"daily_calendar.json", [](const std::string& t) { return thrown([&] { daily_calendar::Parse(t, "daily_calendar.json"); }); }},
        {"player_names.json", [](const std::string& t) { return thrown([&] { daily_calendar::ParseNames(t, "player_names.json"); }); }},
        {"match.json",
         [](const std::string& t) { return thrown([&] { game::match::MatchContent::Parse(t, "match.json", t, "match.json"); }); }},
        {"menu.json",
         [](const std::string& t) {
             game::content::ScreenLibrary::Names names;
             names.catalogue = &ScreenComponentTypes();
             const auto errors = game::content::ScreenLibrary::Check({{"menu.json", t}}, names);
             return errors.empty() ? std::string() : errors.front().message();
         }},
    };
    // 1e400 is beyond the largest double, about 1.8e308. The 200000 balanced brackets are
    // well-formed JSON, so their depth is the problem: a parser that recurses once per level could
    // run out of stack. The run of '{' is malformed from its second character, where a key or a
    // closing brace must stand. The byte 0xff never occurs in UTF-8, and an empty text holds no
    // JSON value.
    const std::string texts[] = {
        R"({"levels":[{"balls":1e400}]})",
        R"([-1e400])",
        std::string(200000, '[') + std::string(200000, ']'),
        std::string(200000, '{'),
        "{\"\xff\":1}",
        "",
    };
    for (const auto& [file, read] : readers) {
        for (const std::string& text : texts) {
            // The trace is cut to 40 characters, since the longest text has 400000.
            SCOPED_TRACE(std::string(file) + " <- " + text.substr(0, 40));
            std::string error;
            // An exception that escapes ends the whole test here, so the remaining pairs are not
            // tried; the EXPECT checks below let the loop go on.
            ASSERT_NO_THROW(error = read(text));
            EXPECT_NE(error.find(file), std::string::npos) << error;
            EXPECT_LT(error.size(), 2000u) << "the error carries a clipped part of the text at most";
        }
    }
}

}  // namespace
