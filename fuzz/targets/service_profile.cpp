/*
 * Feeds the input to the audio ads or the analytics service as a profile, then puts the service
 * through a short session. Two bits of the first byte choose the service and whether the rest is
 * read as a profile file or as a JSON patch. The session runs only if the profile was applied
 * without errors, so refused input ends there.
 */
#include <stdexcept>
#include <string_view>

#include "engine/json/outside_json.h"
#include "fuzz/fuzz_targets.h"
#include "sdk/services/analytics_service.h"
#include "sdk/services/audio_ads_sdk.h"

namespace fuzz {
namespace {

void playAudioAds(sdk::AudioAdsSdk& ads) {
    ads.playClip = [](const std::string&) {};
    ads.stopClip = [] {};
    // Time runs on across the rounds and never goes back: each adds 4 * 200 + 0.5 + 1000 = 1800.5.
    // The small step puts the skip shortly after the second request.
    double now = 0.0;
    for (int round = 0; round < 3; ++round) {
        ads.requestAndPlay();
        ads.getAdAvailability([](bool) {});
        for (int i = 0; i < 4; ++i) ads.pump(now += 200.0);
        ads.requestAndPlay();
        ads.pump(now += 0.5);
        ads.skip();
        ads.pump(now += 1000.0);
    }
    ads.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void playAnalytics(sdk::AnalyticsService& analytics) {
    analytics.customEvent("level_start", {{"level", 1}});
    try {
        analytics.logEvent("level_win", {{"level", 1}});
    } catch (const std::runtime_error&) {
        // A failing service, as the profile asks.
    }
    for (const sdk::AnalyticsEvent& e : analytics.recent()) e.toJson().dump();
}

}  // namespace

// The first byte picks the service (audio ads or analytics) and the reader (its profile file, or
// a patch as the driver's audio_ads command gives it).
int ServiceProfile(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The lowest bit picks the reader and the next one the service: 0 is an audio ads file, 1 an
    // audio ads patch, 2 an analytics file and 3 an analytics patch.
    const bool asFile = data[0] % 2 == 0;
    const engine::OutsideJson patch = asFile ? engine::OutsideJson{} : engine::ParseOutsideJson(text);
    if (!asFile && (!patch.ok() || !patch.value.is_object())) return 0;
    if (data[0] / 2 % 2 == 0) {
        sdk::AudioAdsSdk ads;
        const auto errors = asFile ? ads.applyProfileText(text, "audio_ads.json") : ads.applyProfile(patch.value);
        if (errors.empty()) playAudioAds(ads);
    } else {
        sdk::AnalyticsService analytics;
        const auto errors = asFile ? analytics.applyProfileText(text, "analytics.json") : analytics.applyProfile(patch.value);
        if (errors.empty()) playAnalytics(analytics);
    }
    return 0;
}

}  // namespace fuzz
