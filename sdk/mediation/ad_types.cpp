/*
 * Translates the ad enums to and from their texts and sorts formats and error codes into groups.
 * Each enum has a constant table of value and text pairs, and two small templates search it in
 * either direction, so a name and its reverse lookup cannot drift apart. Formats have two tables,
 * because the label is not unique and only the key can be turned back into a format.
 */
#include "sdk/mediation/ad_types.h"

#include <utility>

namespace sdk {
namespace {

// Compares the text itself, case included, so "Banner" does not match "banner". Unmatched or empty
// names give nullopt; the first matching row wins.
template <typename E, std::size_t N>
std::optional<E> lookUp(const std::pair<E, const char*> (&table)[N], std::string_view name) {
    for (const auto& [value, text] : table) {
        if (name == text) return value;
    }
    return std::nullopt;
}

// Returns a string literal, so callers may keep the pointer. A value without a row still compiles
// and comes out as "UNKNOWN", which means a new enumerator needs a row in its table.
template <typename E, std::size_t N>
const char* nameIn(const std::pair<E, const char*> (&table)[N], E value) {
    for (const auto& [v, text] : table) {
        if (v == value) return text;
    }
    return "UNKNOWN";
}

// Two formats share "INTER", so a label alone cannot tell an interstitial from a tiered one.
constexpr std::pair<AdFormat, const char*> kFormatLabels[] = {
    {AdFormat::Banner, "BANNER"},
    {AdFormat::MRec, "MREC"},
    {AdFormat::Interstitial, "INTER"},
    {AdFormat::Rewarded, "REWARDED"},
    {AdFormat::TieredInterstitial, "INTER"},
    {AdFormat::AppOpen, "APP_OPEN"},
};

// The texts must stay distinct, since adFormatFromKey returns the first row that matches.
constexpr std::pair<AdFormat, const char*> kFormatKeys[] = {
    {AdFormat::Banner, "banner"},
    {AdFormat::MRec, "mrec"},
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::TieredInterstitial, "tiered_interstitial"},
    {AdFormat::AppOpen, "app_open"},
};

constexpr std::pair<AdViewPosition, const char*> kPositions[] = {
    {AdViewPosition::TopLeft, "TopLeft"},
    {AdViewPosition::TopCenter, "TopCenter"},
    {AdViewPosition::TopRight, "TopRight"},
    {AdViewPosition::Centered, "Centered"},
    {AdViewPosition::CenterLeft, "CenterLeft"},
    {AdViewPosition::CenterRight, "CenterRight"},
    {AdViewPosition::BottomLeft, "BottomLeft"},
    {AdViewPosition::BottomCenter, "BottomCenter"},
    {AdViewPosition::BottomRight, "BottomRight"},
};

constexpr std::pair<AdErrorCode, const char*> kErrorNames[] = {
    {AdErrorCode::Unspecified, "UNSPECIFIED"},
    {AdErrorCode::NoFill, "NO_FILL"},
    {AdErrorCode::NetworkError, "NETWORK_ERROR"},
    {AdErrorCode::Timeout, "TIMEOUT"},
    {AdErrorCode::NoNetwork, "NO_NETWORK"},
    {AdErrorCode::InternalError, "INTERNAL_ERROR"},
    {AdErrorCode::NotInitialized, "NOT_INITIALIZED"},
    {AdErrorCode::FullscreenAdAlreadyShowing, "FULLSCREEN_AD_ALREADY_SHOWING"},
    {AdErrorCode::FullscreenAdNotReady, "FULLSCREEN_AD_NOT_READY"},
    {AdErrorCode::AdDisplayFailed, "AD_DISPLAY_FAILED"},
};

}  // namespace

const char* adFormatLabel(AdFormat format) { return nameIn(kFormatLabels, format); }
const char* adFormatKey(AdFormat format) { return nameIn(kFormatKeys, format); }
std::optional<AdFormat> adFormatFromKey(std::string_view key) { return lookUp(kFormatKeys, key); }

// Defined by exclusion: a format added to the enum counts as fullscreen unless it is named here.
bool isFullscreen(AdFormat format) { return format != AdFormat::Banner && format != AdFormat::MRec; }

bool isMobileAdsFormat(AdFormat format) {
    return format == AdFormat::TieredInterstitial || format == AdFormat::AppOpen;
}

const char* adViewPositionName(AdViewPosition position) { return nameIn(kPositions, position); }
std::optional<AdViewPosition> adViewPositionFromName(std::string_view name) {
    return lookUp(kPositions, name);
}

const char* adErrorCodeName(AdErrorCode code) { return nameIn(kErrorNames, code); }
std::optional<AdErrorCode> adErrorCodeFromName(std::string_view name) {
    return lookUp(kErrorNames, name);
}

// The default covers the initialisation and display codes, and also a code added later until it
// gets a case of its own.
bool isLoadErrorCode(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified:
        case AdErrorCode::NoFill:
        case AdErrorCode::NetworkError:
        case AdErrorCode::Timeout:
        case AdErrorCode::NoNetwork:
        case AdErrorCode::InternalError:
            return true;
        default:
            return false;
    }
}

}  // namespace sdk
