/*
 * Declares the game's single front for ads and the state it keeps between calls. Each format
 * (banner, MREC, interstitial, rewarded) has its own initialise, load and show functions, its own
 * loading flag and retry counter, and its own private handlers for SDK events. Requests come in
 * through the public functions, SDK events come in through the handlers, and outcomes leave
 * through static hooks that belong to the class rather than to one object. Each subscription is
 * recorded with its ad format, so one format's handlers can be removed without touching the
 * others.
 */
#pragma once
// The one persistent component through which the game shows banners, MRECs, interstitials
// and rewarded videos of the mediation SDK. Callers set the reward name and the ad state and
// call ShowAd, ShowBannerAd or HideBannerAd; results come back through the static hooks.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/analytics/tovel_analysis_manager.h"
#include "engine/object/component.h"
#include "game/core/callback_hook.h"
#include "sdk/mediation/ad_types.h"
#include "sdk/mediation/listeners.h"

namespace sdk {
// Named only as a reference return type here, so a forward declaration is enough; code that calls
// through sdk() needs the full header.
class MediationSdk;
}
class InappReviewManager;

// Overrides Awake and OnDestroy but has no Update, so nothing here runs per frame: work starts
// from a caller, an SDK event or a delayed load.
class AdController : public engine::Component {
    TT_COMPONENT(AdController)
public:
    // Unscoped so callers may write AdController::REWARDED or AdController::AdType::REWARDED.
    enum AdType {
        // Both enums are unscoped and share the class's scope, so a name added to one must not
        // occur in the other.
        STATIC = 0,
        INTERSTITIAL = 1,
        REWARDED = 2,
        REWARDED_INTERSTITIAL = 3,
        NO_AD = 4,
        OPEN_AD = 5,
        OPEN_AD_MAX = 6,
        INTERSTITIAL_LIMITED = 7,
        AudioMob = 8,
    };

    // The numbers overlap with AdType (NATIVE and REWARDED are both 2), so once stored as a plain
    // int the two kinds can't be told apart.
    enum BannerAdTypes {
        BANNER = 0,
        ADAPTIVE = 1,
        NATIVE = 2,
        IDLE_NATIVE = 3,
    };

    using RemoteValues = TovelAnalysisManager::RemoteValues;

    static constexpr float kStandardBannerWidth = 320.0f;
    // Caps the doubling of the retry delay: exponent 6 gives 2^6 = 64 seconds, so an eighth
    // failure waits no longer than the sixth.
    static constexpr int kMaxRetryExponent = 6;

    // --- settings (scene values) ----------------------------------------------------------
    bool isSmartBanner = false;
    bool isAdaptiveBanner = false;
    bool showBannerOnIntialization = false;
    bool shouldHaveBannerBg = false;
    sdk::AdViewPosition bannerPosition = sdk::AdViewPosition::BottomCenter;
    sdk::AdViewPosition NativeBannerPos = sdk::AdViewPosition::BottomCenter;
    bool shouldResetIntersititialTimeOnReward = false;
    bool dontDestroyOnLoad = true;

    // --- run-time state -------------------------------------------------------------------
    static engine::Ref<AdController> instance;
    bool isSdkInitialized = false;
    bool isBannerAdShowing = false;
    bool isMRECBannerAdShowing = false;
    bool isBannerAdisbeingLoaded = false;
    bool isMRECBannerAdisbeingLoaded = false;
    bool isInterstitialAdisbeingLoaded = false;
    bool isRewardedAdisbeingLoaded = false;
    // Failures are counted per format, so a failing banner doesn't lengthen the wait of the other
    // formats. Three failures in a row mean a delay of 8 seconds.
    int bannerRetryAttempt = 0;
    int mRecRetryAttempt = 0;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    // Seconds on the engine's real-time clock.
    double currentTime_Interstitial = 0.0;
    double currentTime_Rewarded = 0.0;
    bool DisplayingRewarded = false;
    bool interstitialcheck = false;
    engine::Ref<InappReviewManager> iapInstance;
    std::vector<std::string> adaptersUsed;

    // --- static hooks -----------------------------------------------------------------------
    static CallbackHook<> gaveRewardMethod;
    // Static like its neighbours, so subscribers outlive the controller object; one that dies
    // earlier has to unsubscribe itself or be dropped by ResetHooks.
    static CallbackHook<> cancelRewardedAdMethod;
    static CallbackHook<> noRewardedVideoMethod;
    static CallbackHook<> noRewardedVideoMethod_Toast;
    static CallbackHook<> reviewDialogMethod;
    static CallbackHook<bool> updateGameSoundMethod;
    static CallbackHook<> maxSdkInitializationAddition;
    // The values are passed by reference, so a subscriber that needs them after the call should
    // take a copy.
    static CallbackHook<const RemoteValues&> onFirebaseRemoteConfigSuccess;

    // The controller; logs an error and gives null when there is none.
    static AdController* Instance();
    // Seconds before the next load after `attempts` consecutive failures: 2, 4, ... 64, 64.
    static double RetryDelaySeconds(int attempts);
    // The framed form of every ad log line.
    static std::string Framed(const std::string& text);
    // Drops every subscriber of the static hooks (a new run in tests).
    static void ResetHooks();

    // --- what callers use -------------------------------------------------------------------
    void ShowAd(AdType type);
    void LoadAd(AdType type);
    void ShowBannerAd(BannerAdTypes type, bool IsFirstCall = false);
    void HideBannerAd(BannerAdTypes type);
    void DestroyBannerAd(BannerAdTypes type);
    bool IsRewardedAdAvailable();
    void ToggleBannerVisibility(bool show);
    void ToggleMRecVisibility(bool show);
    void PromptRateMenu(bool ratePopUp);
    void UpdateGameSound(bool status);
    void UpdateGame_Sounds_Banners(bool status);
    void OnFirebaseCompleteFetching(const RemoteValues& values);
    void StartAdController();
    void ShowRewardedAd();
    // For callers that bring their own callbacks: they replace the three rewarded hooks.
    void ShowRewardedAd(std::function<void()> success, std::function<void()> noAd,
                        std::function<void()> skipped);

    // --- readiness ----------------------------------------------------------------------------
    bool IsBannerAdReadyToLoad() const;
    bool IsMRecBannerAdReadToLoad() const;
    bool IsMRecBannerAdAvailable() const;
    bool IsInterstitialReadyToLoad() const;
    // Not const, unlike the other checks in this group, so it can't be called through a const
    // controller.
    bool IsInterstitialAdAvailable();
    bool IsRewardedAdReadyToLoad() const;

    // --- formats --------------------------------------------------------------------------------
    void InitializeBannerAds();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void InitializeMRecAds();
    void ShowMRec();
    void HideMRec();
    void LoadMRec();
    void InitializeInterstitialAds();
    void LoadInterstitial();
    void ShowInterstitial();
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void NoAdAvailable();
    void DecideForReward();
    void GaveReward();
    void CancelReward();
    void TrackAdRevenue(const sdk::AdInfo& adInfo);

    bool adControllerStarted() const { return started_; }
    // The country of the SDK's configuration ("" before it is initialised).
    std::string countryCode() const;

    // --- lifecycle ----------------------------------------------------------------------------
    void Awake() override;
    void OnDestroy() override;

    static void reflect(engine::Reflector<AdController>& r);

private:
    std::uint64_t remoteValuesListener_ = 0;

    // One registered handler and the closure that takes it off again. The listener lists differ in
    // type by event, and the closure hides that, so a single vector can hold them all.
    struct Subscription {
        sdk::AdFormat format;
        std::function<void()> remove;
    };

    // Const yet returns a mutable reference, which lets the const readiness checks query the SDK.
    // The SDK is owned by AdSdkModule, not by this component.
    sdk::MediationSdk& sdk() const;
    double now() const;
    bool adsEnabled() const;
    // The load closure is run later, so whatever it captures must still be alive when the delay
    // ends.
    void retryLater(const char* call, int attempts, std::function<void()> load);
    void stopInactivityCountdown();
    void restartInactivityCountdown();
    // Args is deduced from both the list and the handler, so a handler whose parameters differ
    // from the event's payload fails to compile. The body isn't in the header, so it must be
    // visible wherever this is called.
    template <typename... Args>
    void listen(sdk::AdFormat format, sdk::Listeners<Args...>& list, void (AdController::*handler)(const Args&...));
    void unsubscribe(sdk::AdFormat format);

    void OnSdkInitialized(const sdk::SdkConfiguration& configuration);

    void OnBannerAdLoaded(const sdk::AdInfo& adInfo);
    // A failed load is reported with the ad unit id and an error, not with the AdInfo that the
    // other banner handlers receive.
    void OnBannerAdLoadFailed(const std::string& adUnitId, const sdk::AdError& error);
    void OnBannerAdClicked(const sdk::AdInfo& adInfo);
    void OnBannerAdRevenuePaid(const sdk::AdInfo& adInfo);

    void OnMRecAdLoaded(const sdk::AdInfo& adInfo);
    void OnMRecAdLoadFailed(const std::string& adUnitId, const sdk::AdError& error);
    void OnMRecAdClicked(const sdk::AdInfo& adInfo);
    void OnMRecAdRevenuePaid(const sdk::AdInfo& adInfo);

    void OnInterstitialLoaded(const sdk::AdInfo& adInfo);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const sdk::AdError& error);
    void OnInterstitialDisplayFailed(const sdk::AdInfo& adInfo, const sdk::AdError& error);
    void OnInterstitialHidden(const sdk::AdInfo& adInfo);
    void OnInterstitialRevenuePaid(const sdk::AdInfo& adInfo);

    void OnRewardedAdLoaded(const sdk::AdInfo& adInfo);
    void OnRewardedAdLoadFailed(const std::string& adUnitId, const sdk::AdError& error);
    void OnRewardedAdDisplayFailed(const sdk::AdInfo& adInfo, const sdk::AdError& error);
    void OnRewardedAdDisplayed(const sdk::AdInfo& adInfo);
    void OnRewardedAdClicked(const sdk::AdInfo& adInfo);
    void OnRewardedAdHidden(const sdk::AdInfo& adInfo);
    // Earning the reward and hiding the ad are separate events with separate handlers; this is the
    // only one that is given the AdReward.
    void OnRewardedAdReceivedReward(const sdk::AdInfo& adInfo, const sdk::AdReward& reward);
    void OnRewardedAdRevenuePaid(const sdk::AdInfo& adInfo);

    bool started_ = false;
    bool bannerCreated_ = false;
    bool mrecCreated_ = false;
    // The SDK lives for the whole run and the handlers are members of this object, so the entries
    // must be removed before the component goes away.
    std::vector<Subscription> subscriptions_;
};
