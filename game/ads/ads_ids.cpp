/*
 * Holds the ad ids as process-wide static strings and switches them between three sets: the
 * built-in start values, those of the settings file, and fixed test values. The app-open and
 * tiered interstitial ids have built-in defaults, while the others start empty and are filled by
 * LoadFile. The reset is also handed to the run-state list, so one run's ids need not leak into
 * the next.
 */
#include "engine/platform/assets_dir.h"
#include "game/ads/ads_ids.h"

#include "game/core/run_state.h"
#include "sdk/mediation/ads_settings.h"

std::string AdsIds::SDKKey;
std::string AdsIds::BannerAdUnitId;
std::string AdsIds::MRECBannerAdUnitId;
std::string AdsIds::InterstitialAdUnitId;
std::string AdsIds::RewardedAdUnitId;
// These six literals appear again in ResetToInitialValues; change both places together, or a reset
// run starts with different ids than a fresh process.
std::string AdsIds::AppOpenAdTier1 = "tintoss-appopen-tier1";
std::string AdsIds::AppOpenAdTier2 = "tintoss-appopen-tier2";
std::string AdsIds::AppOpenAdTier3 = "tintoss-appopen-tier3";
std::string AdsIds::InterstitialTier1 = "tintoss-interstitial-tier1";
std::string AdsIds::InterstitialTier2 = "tintoss-interstitial-tier2";
std::string AdsIds::InterstitialTier3 = "tintoss-interstitial-tier3";

namespace {
// The constant is only a vehicle: initialising it makes the registration call during static
// initialisation, with no explicit setup call.
[[maybe_unused]] const bool kAdsIdsRunStateListed = game::ListRunStateReset(&AdsIds::ResetToInitialValues);
}  // namespace

std::string AdsIds::SettingsFile() { return engine::AssetPath("settings/ads.json"); }

std::vector<std::string> AdsIds::LoadFile(const std::string& path) {
    const sdk::AdsSettingsResult result = sdk::loadAdsSettingsFile(path.empty() ? SettingsFile() : path);
    // Leaving before the first assignment keeps the ids all old or all new, never a mix.
    if (!result.ok()) return result.errors;
    const sdk::AdsSettings& s = *result.settings;
    SDKKey = s.sdkKey;
    BannerAdUnitId = s.bannerAdUnitId;
    MRECBannerAdUnitId = s.mrecAdUnitId;
    InterstitialAdUnitId = s.interstitialAdUnitId;
    RewardedAdUnitId = s.rewardedAdUnitId;
    // The mobile-ads ids are optional in the file; the built-in ones stay when it has none.
    if (!s.tieredInterstitialAdUnitIds[0].empty()) {
        InterstitialTier1 = s.tieredInterstitialAdUnitIds[0];
        InterstitialTier2 = s.tieredInterstitialAdUnitIds[1];
        InterstitialTier3 = s.tieredInterstitialAdUnitIds[2];
    }
    // Same rule as for the interstitial tiers, decided separately, so a file may replace one group
    // and leave the other.
    if (!s.appOpenAdUnitIds[0].empty()) {
        AppOpenAdTier1 = s.appOpenAdUnitIds[0];
        AppOpenAdTier2 = s.appOpenAdUnitIds[1];
        AppOpenAdTier3 = s.appOpenAdUnitIds[2];
    }
    return {};
}

void AdsIds::ResetToInitialValues() {
    SDKKey.clear();
    BannerAdUnitId.clear();
    MRECBannerAdUnitId.clear();
    InterstitialAdUnitId.clear();
    RewardedAdUnitId.clear();
    AppOpenAdTier1 = "tintoss-appopen-tier1";
    AppOpenAdTier2 = "tintoss-appopen-tier2";
    AppOpenAdTier3 = "tintoss-appopen-tier3";
    InterstitialTier1 = "tintoss-interstitial-tier1";
    InterstitialTier2 = "tintoss-interstitial-tier2";
    InterstitialTier3 = "tintoss-interstitial-tier3";
}

// Sets all eleven ids, each to a different value, so a test can tell from the id alone which
// format and tier was requested.
void AdsIds::UseTestIds() {
    SDKKey = "test-sdk-key";
    BannerAdUnitId = "test-banner";
    MRECBannerAdUnitId = "test-mrec";
    InterstitialAdUnitId = "test-interstitial";
    RewardedAdUnitId = "test-rewarded";
    InterstitialTier1 = "test-tier1";
    InterstitialTier2 = "test-tier2";
    InterstitialTier3 = "test-tier3";
    AppOpenAdTier1 = "test-appopen1";
    AppOpenAdTier2 = "test-appopen2";
    AppOpenAdTier3 = "test-appopen3";
}
