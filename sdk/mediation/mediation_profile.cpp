/*
 * Turns JSON text into a checked simulation profile and back again. loadMediationProfileFile reads
 * a file and hands its text to parseMediationProfile, which parses it and passes the document to
 * mergeMediationProfile. The merge works on a copy of the base profile: the read helpers overwrite
 * the fields that the document names and collect what is wrong in one shared error list instead of
 * stopping at the first problem. Only an empty list at the end lets the copy out. toJson writes
 * the same keys that the helpers read, so both directions have to change together.
 */
#include "sdk/mediation/mediation_profile.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include "sdk/mediation/json_fields.h"
#include "engine/json/outside_json.h"

namespace sdk {
namespace {

constexpr double kMaxSeconds = 3600.0;
// The refusal text in readPrecision spells these names out by hand, so a new entry has to be added
// there as well.
constexpr const char* kPrecisions[] = {"exact", "estimated", "publisher_defined", "undefined"};

// Both name lookups walk this one table. The error text in readViewer lists the names separately
// and must be kept in step.
constexpr std::pair<ViewerAction, const char*> kViewerActions[] = {
    {ViewerAction::None, "none"},
    {ViewerAction::Watch, "watch"},
    {ViewerAction::Close, "close"},
};

// Walks the enum values from 0 up to AdDisplayFailed and keeps the load errors. A load error
// numbered above AdDisplayFailed would be missing from the message.
std::string loadErrorNames() {
    std::string names;
    for (int i = 0; i <= static_cast<int>(AdErrorCode::AdDisplayFailed); ++i) {
        const auto code = static_cast<AdErrorCode>(i);
        if (!isLoadErrorCode(code)) continue;
        if (!names.empty()) names += ", ";
        names += adErrorCodeName(code);
    }
    return names;
}

void readForcedFailure(JsonFields& fields, FormatSim& sim) {
    const nlohmann::json* v = fields.take("forcedFailure");
    if (!v) return;
    // Null and the empty string both clear a failure that the base profile had set. Leaving the
    // key out returns earlier and keeps it.
    if (v->is_null() || (v->is_string() && v->get<std::string>().empty())) {
        sim.forcedFailure.reset();
        return;
    }
    if (v->is_string()) {
        const auto code = adErrorCodeFromName(v->get<std::string>());
        // A known name is not enough: rollLoad hands this code out as the result of a load, so it
        // has to be a load error.
        if (code && isLoadErrorCode(*code)) {
            sim.forcedFailure = *code;
            return;
        }
    }
    fields.fail("forcedFailure",
                "must be null or one of " + loadErrorNames() + ", got " + describeJson(*v));
}

void readPrecision(JsonFields& fields, FormatSim& sim) {
    const nlohmann::json* v = fields.take("revenuePrecision");
    if (!v) return;
    if (v->is_string()) {
        for (const char* p : kPrecisions) {
            if (v->get<std::string>() == p) {
                sim.revenuePrecision = p;
                return;
            }
        }
    }
    fields.fail("revenuePrecision",
                "must be one of exact, estimated, publisher_defined, undefined, got " + describeJson(*v));
}

void readViewer(JsonFields& fields, FormatSim& sim, std::vector<std::string>& errors) {
    const nlohmann::json* v = fields.take("viewer");
    if (!v) return;
    // The nested reader shares the errors vector, so a problem found in here also makes the merge
    // drop the whole profile.
    JsonFields viewer(*v, fields.pathOf("viewer"), errors);
    if (!viewer.isObject()) return;
    if (const nlohmann::json* action = viewer.take("action")) {
        // A value that is not a string becomes nullopt, just like an unknown name, so both end in
        // the same message below.
        const auto parsed = action->is_string() ? viewerActionFromName(action->get<std::string>())
                                                : std::nullopt;
        if (parsed) {
            sim.viewer = *parsed;
        } else {
            viewer.fail("action", "must be one of none, watch, close, got " + describeJson(*action));
        }
    }
    viewer.number("afterSeconds", sim.viewerAfterSeconds, 0.0, kMaxSeconds);
    viewer.rejectUnknown();
}

void readReward(JsonFields& fields, FormatSim& sim, std::vector<std::string>& errors) {
    const nlohmann::json* v = fields.take("reward");
    if (!v) return;
    JsonFields reward(*v, fields.pathOf("reward"), errors);
    reward.text("label", sim.rewardLabel, false);
    reward.integer("amount", sim.rewardAmount, 0, 1000000);
    reward.rejectUnknown();
}

// Which fields count depends on the format: views take refreshSeconds, full-screen formats take
// the display, title, video and viewer fields, and only Rewarded takes reward. formatToJson makes
// the same split; writing a field for the wrong format there would make its output fail here.
void readFormat(AdFormat format, const nlohmann::json& doc, const std::string& path, FormatSim& sim,
                std::vector<std::string>& errors) {
    JsonFields fields(doc, path, errors);
    if (!fields.isObject()) return;
    fields.number("fillRate", sim.fillRate, 0.0, 1.0);
    fields.number("loadLatencySeconds", sim.loadLatencySeconds, 0.0, kMaxSeconds);
    readForcedFailure(fields, sim);
    fields.number("revenue", sim.revenue, 0.0, 1000.0);
    readPrecision(fields, sim);
    fields.text("network", sim.network, false);
    if (!isFullscreen(format)) {
        fields.number("refreshSeconds", sim.refreshSeconds, 0.0, kMaxSeconds);
    } else {
        fields.number("displayFailureRate", sim.displayFailureRate, 0.0, 1.0);
        fields.text("title", sim.title, true);
        fields.number("videoSeconds", sim.videoSeconds, 0.0, kMaxSeconds);
        readViewer(fields, sim, errors);
        if (format == AdFormat::Rewarded) readReward(fields, sim, errors);
    }
    // A field that belongs to another format lands here too, with the same message.
    fields.rejectUnknown();
}

void readFormats(JsonFields& root, MediationProfile& profile, std::vector<std::string>& errors) {
    const nlohmann::json* v = root.take("formats");
    if (!v) return;
    JsonFields formats(*v, "formats", errors);
    if (!formats.isObject()) return;
    // Goes through the known formats instead of the document's keys, so a misspelt format name is
    // never taken and is left for rejectUnknown.
    for (AdFormat format : kAdFormats) {
        if (const nlohmann::json* f = formats.take(adFormatKey(format))) {
            readFormat(format, *f, formats.pathOf(adFormatKey(format)), profile.format(format), errors);
        }
    }
    formats.rejectUnknown();
}

nlohmann::json formatToJson(AdFormat format, const FormatSim& sim) {
    // forcedFailure is written even when unset, as null. Merging this output onto a base with a
    // forced failure therefore clears that failure instead of keeping it.
    nlohmann::json j = {
        {"fillRate", sim.fillRate},
        {"loadLatencySeconds", sim.loadLatencySeconds},
        {"forcedFailure", sim.forcedFailure ? nlohmann::json(adErrorCodeName(*sim.forcedFailure))
                                            : nlohmann::json(nullptr)},
        {"revenue", sim.revenue},
        {"revenuePrecision", sim.revenuePrecision},
        {"network", sim.network},
    };
    if (!isFullscreen(format)) {
        j["refreshSeconds"] = sim.refreshSeconds;
        return j;
    }
    j["displayFailureRate"] = sim.displayFailureRate;
    j["title"] = sim.title;
    j["videoSeconds"] = sim.videoSeconds;
    j["viewer"] = {{"action", viewerActionName(sim.viewer)}, {"afterSeconds", sim.viewerAfterSeconds}};
    if (format == AdFormat::Rewarded) {
        j["reward"] = {{"label", sim.rewardLabel}, {"amount", sim.rewardAmount}};
    }
    return j;
}

}  // namespace

const char* viewerActionName(ViewerAction action) {
    for (const auto& [value, name] : kViewerActions) {
        if (value == action) return name;
    }
    // Reached only by a value that is not in the table, such as an enumerator added without a
    // name.
    return "none";
}

std::optional<ViewerAction> viewerActionFromName(std::string_view name) {
    for (const auto& [value, text] : kViewerActions) {
        if (name == text) return value;
    }
    return std::nullopt;
}

MediationProfile::MediationProfile() {
    format(AdFormat::Banner).revenue = 0.0004;
    format(AdFormat::MRec).revenue = 0.0008;
    FormatSim& interstitial = format(AdFormat::Interstitial);
    interstitial.revenue = 0.01;
    interstitial.title = "Test interstitial";
    interstitial.videoSeconds = 5.0;
    FormatSim& rewarded = format(AdFormat::Rewarded);
    rewarded.revenue = 0.02;
    rewarded.title = "Test rewarded video";
    rewarded.videoSeconds = 15.0;
    FormatSim& tiered = format(AdFormat::TieredInterstitial);
    tiered.revenue = 0.008;
    tiered.title = "Test interstitial (mobile ads)";
    tiered.videoSeconds = 5.0;
    tiered.network = "sim_mobile_ads";
    FormatSim& appOpen = format(AdFormat::AppOpen);
    appOpen.revenue = 0.005;
    appOpen.title = "Test app-open ad";
    appOpen.videoSeconds = 0.0;
    appOpen.network = "sim_mobile_ads";
}

namespace {

void readConsent(JsonFields& root, MediationProfile& profile) {
    root.text("consentFailure", profile.consentFailure, true);
    // The value is checked after it has been written to the profile. That is enough because the
    // error added here keeps mergeMediationProfile from returning this copy.
    const std::string& f = profile.consentFailure;
    if (!f.empty() && f != "update" && f != "load" && f != "show") {
        root.fail("consentFailure", "must be \"update\", \"load\", \"show\" or \"\"");
    }
    root.number("consentFormSeconds", profile.consentFormSeconds, 0.0, kMaxSeconds);
    if (const nlohmann::json* answer = root.take("consentFormAnswer")) {
        if (answer->is_boolean()) {
            profile.consentFormAnswer = answer->get<bool>();
        } else {
            root.fail("consentFormAnswer", "must be true or false");
        }
    }
}

}  // namespace

ProfileResult mergeMediationProfile(const MediationProfile& base, const nlohmann::json& doc) {
    ProfileResult result;
    MediationProfile profile = base;
    JsonFields root(doc, "", result.errors);
    if (root.isObject()) {
        // The seed passes through a signed integer for the range check, which limits seeds from a
        // document to 0 up to the largest int64. If the document names no seed, the two casts give
        // the base's value back unchanged.
        std::int64_t seed = static_cast<std::int64_t>(profile.seed);
        root.integer("seed", seed, 0, std::numeric_limits<std::int64_t>::max());
        profile.seed = static_cast<std::uint64_t>(seed);
        root.number("initLatencySeconds", profile.initLatencySeconds, 0.0, kMaxSeconds);
        root.text("countryCode", profile.countryCode, false);
        root.integer("eventHistory", profile.eventHistory, 1, 1000);
        readFormats(root, profile, result.errors);
        readConsent(root, profile);
        root.rejectUnknown();
    }
    // The one place where a profile gets out. A document that is not an object skips the block
    // above and is refused through the same list.
    if (result.errors.empty()) result.profile = std::move(profile);
    return result;
}

ProfileResult loadMediationProfileFile(const std::string& path, const MediationProfile& base) {
    ProfileResult result;
    std::ifstream in(path);
    if (!in) {
        result.errors.push_back(path + ": cannot be opened");
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseMediationProfile(text.str(), path, base);
}

ProfileResult parseMediationProfile(std::string_view text, const std::string& where, const MediationProfile& base) {
    ProfileResult result;
    const engine::OutsideJson doc = engine::ParseOutsideJson(text);
    if (!doc.ok()) {
        result.errors.push_back(where + ": not valid JSON: " + doc.error);
        return result;
    }
    result = mergeMediationProfile(base, doc.value);
    // The merge knows nothing about the source of the document, so its messages get their prefix
    // here. The parse failure above returns before this loop and adds its own.
    for (std::string& error : result.errors) error = where + ": " + error;
    return result;
}

nlohmann::json toJson(const MediationProfile& profile) {
    nlohmann::json formats = nlohmann::json::object();
    for (AdFormat format : kAdFormats) {
        formats[adFormatKey(format)] = formatToJson(format, profile.format(format));
    }
    return {
        {"seed", profile.seed},
        {"initLatencySeconds", profile.initLatencySeconds},
        {"countryCode", profile.countryCode},
        {"eventHistory", profile.eventHistory},
        {"consentFailure", profile.consentFailure},
        {"consentFormSeconds", profile.consentFormSeconds},
        {"consentFormAnswer", profile.consentFormAnswer},
        {"formats", formats},
    };
}

}  // namespace sdk
