#pragma once
// The SDK key and the ad unit id of each format, read from the ads settings file.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/mediation/ad_types.h"

namespace sdk {

struct AdsSettings {
    std::string sdkKey;
    // An empty id switches its format off.
    std::string bannerAdUnitId;
    std::string mrecAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    // The mobile-ads SDK's unit ids, tier 1 first; optional in the file.
    std::array<std::string, 3> tieredInterstitialAdUnitIds;
    std::array<std::string, 3> appOpenAdUnitIds;

    const std::string& adUnitId(AdFormat format) const;
};

struct AdsSettingsResult {
    std::optional<AdsSettings> settings;  // empty when anything was wrong
    std::vector<std::string> errors;

    bool ok() const { return settings.has_value(); }
};

// source names the document in messages (usually its file path).
AdsSettingsResult parseAdsSettings(const nlohmann::json& doc, const std::string& source);
AdsSettingsResult parseAdsSettingsText(std::string_view text, const std::string& source);
AdsSettingsResult loadAdsSettingsFile(const std::string& path);

}  // namespace sdk
