/*
 * Runs one of ten content readers on an input whose first byte chooses the reader and whose other
 * bytes are the text. Readers that need several files share one splitter, which cuts the text at
 * NUL bytes. Device settings and device lists that parse are also written out as JSON, so the
 * writers run on whatever the readers let through. A LevelContentError counts as an ordinary
 * refusal; another type of exception leaves the function and shows up as a failure.
 */
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "game/analytics/device_settings.h"
#include "game/content/content_error.h"
#include "game/content/screen_library.h"
#include "game/economy/daily_calendar.h"
#include "game/match/match_content.h"
#include "game/play/ball_skins.h"
#include "game/play/scenery/scenery_catalogue.h"
#include "game/scenes/scene_settings.h"
#include "game/scenes/screen_types.h"
#include "sdk/mediation/ads_settings.h"

namespace fuzz {
namespace {

// Readers that take several files get them separated by NUL bytes.
std::vector<std::string_view> nulSeparated(std::string_view text) {
    // There is always at least one part, so callers may use parts[0] even for empty text. "a\0b"
    // gives "a" and "b"; "a\0" gives "a" and an empty part, since substr accepts a start equal to
    // the length.
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\0', at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return parts;
        at = end + 1;
    }
}

void readMatch(std::string_view text) {
    const auto parts = nulSeparated(text);
    // Without a NUL there is no second file, and an empty JSON object stands in for the opponents.
    // Parts after the second are ignored.
    game::match::MatchContent::Parse(parts[0], "match.json", parts.size() > 1 ? parts[1] : "{}", "opponents.json");
}

void readDeviceSettings(std::string_view text, bool lowEndList) {
    std::string error;
    // Both parsers report a refusal through an empty result and the error text, so only accepted
    // values are dereferenced and written.
    if (lowEndList) {
        if (const auto devices = ParseLowEndDevices(std::string(text), error)) ToJson(*devices).dump();
    } else if (const auto settings = ParseDeviceSettings(std::string(text), error)) {
        ToJson(*settings).dump();
    }
}

void readScreens(std::string_view text) {
    std::vector<game::content::ScreenFile> files;
    // The name uses the count before the push, so the files become screen0.json, screen1.json and
    // so on, without duplicates.
    for (const std::string_view part : nulSeparated(text))
        files.push_back({"screen" + std::to_string(files.size()) + ".json", std::string(part)});
    game::content::ScreenLibrary::Names names;
    names.catalogue = &ScreenComponentTypes();
    names.clips = {"gameplayButton", "ScoreBoard", "buttonHandler"};
    game::content::ScreenLibrary::Check(files, names);
}

}  // namespace

// The first byte picks the reader: scenery, scene settings, ball skins, ads settings, the daily
// calendar, the player names, the match and its opponents, the device settings, the low-end
// device list or a set of screens.
int ContentFile(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        // A byte of 13 gives 3, the ads settings; 9, 19 and so on fall to the default, the
        // screens.
        switch (data[0] % 10) {
            case 0: game::play::SceneryCatalogue::Parse(text, "sceneries.json"); break;
            case 1: SceneSettings::Parse(text, "scenes.json"); break;
            case 2: game::play::BallSkins::Parse(text, "ball_skins.json"); break;
            case 3: sdk::parseAdsSettingsText(text, "ads.json"); break;
            case 4: daily_calendar::Parse(text, "daily_calendar.json"); break;
            case 5: daily_calendar::ParseNames(text, "player_names.json"); break;
            case 6: readMatch(text); break;
            case 7: readDeviceSettings(text, false); break;
            case 8: readDeviceSettings(text, true); break;
            default: readScreens(text); break;
        }
    } catch (const game::content::LevelContentError&) {
        // The readers' way of saying no.
    }
    return 0;
}

}  // namespace fuzz
