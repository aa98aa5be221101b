#include "sdk/mediation/ads_settings.h"

#include <fstream>
#include <sstream>

#include "sdk/mediation/json_fields.h"
#include "engine/json/outside_json.h"

namespace sdk {

const std::string& AdsSettings::adUnitId(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner: return bannerAdUnitId;
        case AdFormat::MRec: return mrecAdUnitId;
        case AdFormat::Interstitial: return interstitialAdUnitId;
        case AdFormat::Rewarded: return rewardedAdUnitId;
    }
    return bannerAdUnitId;
}

AdsSettingsResult parseAdsSettings(const nlohmann::json& doc, const std::string& source) {
    AdsSettingsResult result;
    AdsSettings settings;
    JsonFields root(doc, "", result.errors);
    root.require({"sdkKey", "adUnitIds"});
    root.text("sdkKey", settings.sdkKey, false);
    if (const nlohmann::json* ids = root.take("adUnitIds")) {
        JsonFields unitIds(*ids, "adUnitIds", result.errors);
        unitIds.require({"banner", "mrec", "interstitial", "rewarded"});
        unitIds.text("banner", settings.bannerAdUnitId, true);
        unitIds.text("mrec", settings.mrecAdUnitId, true);
        unitIds.text("interstitial", settings.interstitialAdUnitId, true);
        unitIds.text("rewarded", settings.rewardedAdUnitId, true);
        unitIds.rejectUnknown();
    }
    root.rejectUnknown();
    for (std::string& error : result.errors) error = source + ": " + error;
    if (result.errors.empty()) result.settings = std::move(settings);
    return result;
}

AdsSettingsResult loadAdsSettingsFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {std::nullopt, {path + ": cannot be opened"}};
    std::stringstream text;
    text << in.rdbuf();
    return parseAdsSettingsText(text.str(), path);
}

AdsSettingsResult parseAdsSettingsText(std::string_view text, const std::string& source) {
    const engine::OutsideJson doc = engine::ParseOutsideJson(text);
    if (!doc.ok()) return {std::nullopt, {source + ": not valid JSON: " + doc.error}};
    return parseAdsSettings(doc.value, source);
}

}  // namespace sdk
