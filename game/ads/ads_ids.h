#pragma once
// The SDK key and the ad unit ids: build settings, read from the ads settings file at start.
// An empty id switches its format off.
#include <string>
#include <vector>

class AdsIds {
public:
    static std::string SDKKey;
    static std::string BannerAdUnitId;
    static std::string MRECBannerAdUnitId;
    static std::string InterstitialAdUnitId;
    static std::string RewardedAdUnitId;
    static std::string AppOpenAdTier1;
    static std::string AppOpenAdTier2;
    static std::string AppOpenAdTier3;
    // The tiered interstitial's unit ids of the mobile-ads SDK.
    static std::string InterstitialTier1;
    static std::string InterstitialTier2;
    static std::string InterstitialTier3;

    // The shipped settings file.
    static std::string SettingsFile();

    // Takes the ids from the settings file (empty: the shipped one); returns the problems found
    // (then nothing changes).
    static std::vector<std::string> LoadFile(const std::string& path = "");
    // Every id set to a test value, for unit tests that build their own controller.
    static void UseTestIds();
    // Back to the ids a run starts with: none until the settings file is read.
    static void ResetToInitialValues();
};
