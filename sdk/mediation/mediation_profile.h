#pragma once
// How the simulated ad networks behave: fill, latency, failures, revenue and the viewer.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/mediation/ad_types.h"

namespace sdk {

// What the simulated person in front of a full-screen ad does when nobody drives the overlay.
enum class ViewerAction { None, Watch, Close };

const char* viewerActionName(ViewerAction action);
std::optional<ViewerAction> viewerActionFromName(std::string_view name);

struct FormatSim {
    double fillRate = 1.0;
    double loadLatencySeconds = 0.5;
    std::optional<AdErrorCode> forcedFailure;  // every load ends with this code
    double revenue = 0.0;
    std::string revenuePrecision = "estimated";
    std::string network = "sim_network";

    // Banner and MREC only: a loaded view fetches a new creative this often while visible,
    // and a failed view tries again after it. 0 = never.
    double refreshSeconds = 0.0;

    // Interstitial and rewarded only.
    double displayFailureRate = 0.0;
    std::string title;
    double videoSeconds = 5.0;
    ViewerAction viewer = ViewerAction::None;
    double viewerAfterSeconds = 0.0;

    // Rewarded only.
    std::string rewardLabel = "coins";
    std::int64_t rewardAmount = 1;
};

struct MediationProfile {
    MediationProfile();

    std::uint64_t seed = 1;
    double initLatencySeconds = 0.25;
    std::string countryCode = "US";
    std::int64_t eventHistory = 50;  // events kept for the snapshot
    // The consent step that fails ("update", "load", "show"; empty: none), and what a person
    // left alone with the form answers after how long.
    std::string consentFailure;
    double consentFormSeconds = 2.0;
    bool consentFormAnswer = true;
    std::array<FormatSim, kAdFormats.size()> formats;

    FormatSim& format(AdFormat f) { return formats[static_cast<std::size_t>(f)]; }
    const FormatSim& format(AdFormat f) const { return formats[static_cast<std::size_t>(f)]; }
};

struct ProfileResult {
    std::optional<MediationProfile> profile;  // empty when anything was wrong
    std::vector<std::string> errors;

    bool ok() const { return profile.has_value(); }
};

// Applies the fields that doc names on top of base. Any unknown field or bad value is an
// error, and then no profile is returned at all: a half-applied profile would lie.
ProfileResult mergeMediationProfile(const MediationProfile& base, const nlohmann::json& doc);

// A profile's text onto base; every message starts with where.
ProfileResult parseMediationProfile(std::string_view text, const std::string& where,
                                    const MediationProfile& base = MediationProfile());

// Reads a profile file onto base; every message starts with the file's path.
ProfileResult loadMediationProfileFile(const std::string& path,
                                       const MediationProfile& base = MediationProfile());

nlohmann::json toJson(const MediationProfile& profile);

}  // namespace sdk
