#pragma once
// The ad layer's shared state: the ad state callers record, the per-format switches the
// device settings set, the rewarded pause and reward flag, and the ad preference keys.
#include <string>

class AdConstants {
public:
    // Unscoped so callers may write either AdConstants::OnRewarded or AdConstants::States::OnRewarded.
    enum States {
        OnGameOver = 0,
        OnPlaying = 1,
        OnBecomeActive = 2,
        OnPause = 3,
        OnMainMenu = 4,
        OnMoreGames = 5,
        OnHalfSummaryMenu = 6,
        Default = 7,
        OnRewarded = 8,
        OnRewardedInterstitial = 9,
    };

    enum RewardedAdsShowState {
        None = 0,
        Rewarded = 1,
        RewardedInterstitial = 2,
    };

    static constexpr const char* kAdsKey = "ADS_KEY";
    static constexpr const char* kRateKey = "RATE_KEY";
    static constexpr const char* kGameSessionKey = "GameSession";
    // The player's answer to the privacy question: 1 = consent given. Missing = not given.
    static constexpr const char* kUserConsentKey = "PrivacyConsentGiven";

    static States currentState;
    static bool showBannerAd;
    static bool showAdaptiveBannerAd;
    static bool showNativeBannerAd;
    static bool showStaticAd;
    static bool showInterstitialAd;
    static bool showRewardedAd;
    static bool showRewardedInterstitialAd;
    static bool showApplovinAppOpen;
    static bool showAdmobAppOpen;
    static bool isLowEndDevice;
    static bool limitAds;
    static int adDelay;
    static int AdDelayReward;
    static bool sawRewarded;
    static bool resumeFromAds;
    static bool IsAdWasShowing;
    static bool isAdmobSDKInitilized;
    static int tRoasfactor;
    static float tRoasValue;
    static int firstAppOpenSession;
    static bool shouldShowRateMenu;
    static bool isfirstTime;
    static bool isUiOverNgui;
    static bool showAppOpenAfterAd;

    static bool shouldDisplayAds();
    static void disableAds();
    static void EnableAds();
    static bool shouldDisplayRateMenu();
    static void userHasRatedApp();
    static void CountGameSession();
    static int getGameSession();
    static bool CanShowFirstAppOpen();
    static bool isInternetReachable();
    static bool GetInternetStatus();
    static std::string Colorize(const std::string& text, const std::string& color, bool bold);
    static void EnableGC();
    // The consent the player stored through the privacy dialog.
    static bool hasUserGivenConsent();

    // Back to the values the class starts a run with (a new run in tests).
    static void ResetToInitialValues();
    // Lists the state and operations for the driver and the inspector.
    static void RegisterStatics();
};
