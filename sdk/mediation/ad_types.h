#pragma once
// The plain records the mediation SDK hands to its listeners.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The last two are the mobile-ads SDK's formats, served beside the mediation: an interstitial
// ranked in unit-id tiers and the app-open ad.
enum class AdFormat { Banner, MRec, Interstitial, Rewarded, TieredInterstitial, AppOpen };

inline constexpr std::array<AdFormat, 6> kAdFormats = {AdFormat::Banner,       AdFormat::MRec,
                                                       AdFormat::Interstitial, AdFormat::Rewarded,
                                                       AdFormat::TieredInterstitial, AdFormat::AppOpen};

// True for the formats of the mobile-ads SDK, which has its own initialisation.
bool isMobileAdsFormat(AdFormat format);

// The label an ad-info record carries: "BANNER", "MREC", "INTER", "REWARDED", "INTER", "APP_OPEN".
const char* adFormatLabel(AdFormat format);
// The key used in profile and settings files and in snapshots: "banner", "mrec", ...
const char* adFormatKey(AdFormat format);
std::optional<AdFormat> adFormatFromKey(std::string_view key);
bool isFullscreen(AdFormat format);

enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

const char* adViewPositionName(AdViewPosition position);
std::optional<AdViewPosition> adViewPositionFromName(std::string_view name);

enum class AdErrorCode {
    Unspecified,
    NoFill,
    NetworkError,
    Timeout,
    NoNetwork,
    InternalError,
    NotInitialized,
    FullscreenAdAlreadyShowing,
    FullscreenAdNotReady,
    AdDisplayFailed,
};

// "NO_FILL", "NETWORK_ERROR", "TIMEOUT", ...
const char* adErrorCodeName(AdErrorCode code);
std::optional<AdErrorCode> adErrorCodeFromName(std::string_view name);
// Codes a load can end with, and so the ones a profile may force.
bool isLoadErrorCode(AdErrorCode code);

struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;

    const char* name() const { return adErrorCodeName(code); }
};

struct AdInfo {
    std::string networkName;
    std::string adUnitId;
    AdFormat format = AdFormat::Banner;
    std::string placement;
    double revenue = 0.0;  // USD for this one impression
    std::string revenuePrecision;

    const char* formatLabel() const { return adFormatLabel(format); }
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    std::string countryCode;
};

struct AdColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

}  // namespace sdk
