/*
 * Turns the ads settings JSON into an AdsSettings or a list of messages, never both. Loading a
 * file reads its text, parsing the text yields a document, and parseAdsSettings checks that
 * document field by field through JsonFields. Checking goes on after a bad field, so one pass
 * reports as many mistakes as it can find.
 */
#include "sdk/mediation/ads_settings.h"

#include <fstream>
#include <sstream>

#include "sdk/mediation/json_fields.h"
#include "engine/json/outside_json.h"

namespace sdk {

// Formats with tiers answer with their tier 1 id; the other tiers are read from the arrays
// directly. The reference points into this object, so it must not outlive it.
const std::string& AdsSettings::adUnitId(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner: return bannerAdUnitId;
        case AdFormat::MRec: return mrecAdUnitId;
        case AdFormat::Interstitial: return interstitialAdUnitId;
        case AdFormat::Rewarded: return rewardedAdUnitId;
        case AdFormat::TieredInterstitial: return tieredInterstitialAdUnitIds[0];
        case AdFormat::AppOpen: return appOpenAdUnitIds[0];
    }
    return bannerAdUnitId;
}

namespace {

// Three ids, tier 1 first.
void readTiers(JsonFields& fields, const char* key, std::array<std::string, 3>& out, std::vector<std::string>& errors) {
    // Absent tiers are no error and leave the three ids empty.
    const nlohmann::json* tiers = fields.take(key);
    if (!tiers) return;
    // The size is checked first, which keeps the indexing below within the list.
    if (!tiers->is_array() || tiers->size() != out.size()) {
        fields.fail(key, "must be a list of three ad unit ids, tier 1 first");
        return;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!(*tiers)[i].is_string() || (*tiers)[i].get<std::string>().empty()) {
            errors.push_back(fields.pathOf(key) + "[" + std::to_string(i) + "]: must be a text that is not empty");
            // Goes on to the remaining tiers so that each bad one gets its own message, such as
            // "adUnitIds.appOpen[1]: must be a text that is not empty".
            continue;
        }
        out[i] = (*tiers)[i].get<std::string>();
    }
}

}  // namespace

AdsSettingsResult parseAdsSettings(const nlohmann::json& doc, const std::string& source) {
    AdsSettingsResult result;
    AdsSettings settings;
    JsonFields root(doc, "", result.errors);
    // Reports absent keys only; the readers below skip them silently, so each gets a single
    // message.
    root.require({"sdkKey", "adUnitIds"});
    root.text("sdkKey", settings.sdkKey, false);
    if (const nlohmann::json* ids = root.take("adUnitIds")) {
        JsonFields unitIds(*ids, "adUnitIds", result.errors);
        unitIds.require({"banner", "mrec", "interstitial", "rewarded"});
        // Empty ids are accepted because they switch a format off, yet the key itself must be
        // there.
        unitIds.text("banner", settings.bannerAdUnitId, true);
        unitIds.text("mrec", settings.mrecAdUnitId, true);
        unitIds.text("interstitial", settings.interstitialAdUnitId, true);
        unitIds.text("rewarded", settings.rewardedAdUnitId, true);
        readTiers(unitIds, "tieredInterstitial", settings.tieredInterstitialAdUnitIds, result.errors);
        readTiers(unitIds, "appOpen", settings.appOpenAdUnitIds, result.errors);
        // Has to follow the last reader of this object, or fields not yet read would be reported
        // as unknown.
        unitIds.rejectUnknown();
    }
    root.rejectUnknown();
    // The source is put in front once, at the end, so the readers need not know it.
    for (std::string& error : result.errors) error = source + ": " + error;
    // One error is enough to withhold the settings, including the fields that were read well.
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
