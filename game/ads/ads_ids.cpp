#include "engine/platform/assets_dir.h"
#include "game/ads/ads_ids.h"

#include "game/core/run_state.h"
#include "sdk/mediation/ads_settings.h"

std::string AdsIds::SDKKey;
std::string AdsIds::BannerAdUnitId;
std::string AdsIds::MRECBannerAdUnitId;
std::string AdsIds::InterstitialAdUnitId;
std::string AdsIds::RewardedAdUnitId;
std::string AdsIds::AppOpenAdTier1 = "tintoss-appopen-tier1";
std::string AdsIds::AppOpenAdTier2 = "tintoss-appopen-tier2";
std::string AdsIds::AppOpenAdTier3 = "tintoss-appopen-tier3";

namespace {
[[maybe_unused]] const bool kRunStateListed = game::ListRunStateReset(&AdsIds::ResetToInitialValues);
}  // namespace

std::string AdsIds::SettingsFile() { return engine::AssetPath("settings/ads.json"); }

std::vector<std::string> AdsIds::LoadFile(const std::string& path) {
    const sdk::AdsSettingsResult result = sdk::loadAdsSettingsFile(path.empty() ? SettingsFile() : path);
    if (!result.ok()) return result.errors;
    const sdk::AdsSettings& s = *result.settings;
    SDKKey = s.sdkKey;
    BannerAdUnitId = s.bannerAdUnitId;
    MRECBannerAdUnitId = s.mrecAdUnitId;
    InterstitialAdUnitId = s.interstitialAdUnitId;
    RewardedAdUnitId = s.rewardedAdUnitId;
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
}

void AdsIds::UseTestIds() {
    SDKKey = "test-sdk-key";
    BannerAdUnitId = "test-banner";
    MRECBannerAdUnitId = "test-mrec";
    InterstitialAdUnitId = "test-interstitial";
    RewardedAdUnitId = "test-rewarded";
}
