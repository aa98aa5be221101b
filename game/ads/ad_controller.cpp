/*
 * Drives banner, MREC, interstitial and rewarded ads through one mediation SDK. Awake claims the
 * single instance, StartAdController starts the SDK, and OnSdkInitialized then attaches listeners
 * for each allowed format. After that the SDK's events do most of the work: they clear the loading
 * flags, schedule retries, restore sound and request the next fullscreen ad. Game code asks for
 * ads by kind and learns the outcome through static hooks. Removed ads block banners, MRECs and
 * interstitials, while rewarded videos stay available.
 */
#include "game/ads/ad_controller.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_sdk_module.h"
#include "game/ads/ads_ids.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/inactivity_countdown.h"
#include "game/ads/inapp_review_manager.h"
#include "game/analytics/device_settings_manager.h"
#include "game/analytics/tovel_analysis_manager.h"
#include "game/core/run_state.h"

// Set by the first Awake and cleared by the run reset. It may be null, so code that can run
// without a controller has to test it.
engine::Ref<AdController> AdController::instance;
// The hooks are static, so game code can subscribe before a controller exists and subscriptions do
// not depend on one controller object. This one runs when a rewarded video closes after its reward
// event arrived.
CallbackHook<> AdController::gaveRewardMethod;
CallbackHook<> AdController::cancelRewardedAdMethod;
// NoAdAvailable runs this hook and then the toast hook, so a listener on both hears about the same
// failure twice.
CallbackHook<> AdController::noRewardedVideoMethod;
CallbackHook<> AdController::noRewardedVideoMethod_Toast;
CallbackHook<> AdController::reviewDialogMethod;
// Receives false just before a fullscreen ad is requested, and true once it closes or fails to
// display.
CallbackHook<bool> AdController::updateGameSoundMethod;
CallbackHook<> AdController::maxSdkInitializationAddition;
CallbackHook<const AdController::RemoteValues&> AdController::onFirebaseRemoteConfigSuccess;

namespace {

// Without this reset a new run in the same process would find the old instance in Awake and call
// hooks that belong to the previous run.
[[maybe_unused]] const bool kAdControllerRunStateListed = game::ListRunStateReset([] {
    AdController::instance.reset();
    AdController::ResetHooks();
});

constexpr sdk::AdColor kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};

void logFramed(const std::string& text) { engine::Log::info(AdController::Framed(text)); }

TovelAnalysisManager* analysis() { return TovelAnalysisManager::Instance.get(); }

// The analytics name of each ad kind; null for the kinds that send none.
const char* analyticsEventOf(AdController::AdType type) {
    // The switch has no default, so compilers that check enum switches can point out a newly added
    // kind. The return after it covers a value outside the enum.
    switch (type) {
        case AdController::STATIC: return "ad_static";
        case AdController::INTERSTITIAL: return "ad_interstitial";
        case AdController::REWARDED: return "ad_rewarded";
        case AdController::REWARDED_INTERSTITIAL: return "ad_rewarded_interstitial";
        case AdController::NO_AD: return "ad_no_reward";
        case AdController::OPEN_AD: return "ad_app_open";
        case AdController::OPEN_AD_MAX: return "ad_app_open_max";
        case AdController::INTERSTITIAL_LIMITED: return "ad_limited_interstitial";
        case AdController::AudioMob: return nullptr;
    }
    return nullptr;
}

const char* analyticsEventOf(AdController::BannerAdTypes type) {
    switch (type) {
        case AdController::BANNER: return "ad_banner";
        case AdController::ADAPTIVE: return "ad_adaptive_banner";
        case AdController::NATIVE: return "ad_native";
        case AdController::IDLE_NATIVE: return nullptr;
    }
    return nullptr;
}

// The enum type of the argument picks the analyticsEventOf overload, so STATIC and BANNER reach
// different tables even if their numbers match. Nothing is sent when the analytics manager is
// absent or the kind has no event name.
template <class Kind>
void reportAd(Kind kind) {
    TovelAnalysisManager* a = analysis();
    const char* event = analyticsEventOf(kind);
    if (a && event) a->AdAnalysis(event);
}

}  // namespace

// --- statics -----------------------------------------------------------------------------

AdController* AdController::Instance() {
    if (!instance) {
        engine::Log::error("AdController instance is null. Make sure the instance is initialized before accessing it.");
        return nullptr;
    }
    return instance.get();
}

// Doubles the wait with each failed attempt: attempt 1 gives 2 seconds, attempt 2 gives 4 and
// attempt 3 gives 8, until kMaxRetryExponent caps the exponent. A negative count is treated as 0,
// which gives 1 second.
double AdController::RetryDelaySeconds(int attempts) {
    return std::pow(2.0, std::min(kMaxRetryExponent, std::max(0, attempts)));
}

std::string AdController::Framed(const std::string& text) { return "-------- " + text + " --------"; }

// Clears every static hook defined above. A new hook has to be added here too, or its subscribers
// outlive the run.
void AdController::ResetHooks() {
    gaveRewardMethod.clear();
    cancelRewardedAdMethod.clear();
    noRewardedVideoMethod.clear();
    noRewardedVideoMethod_Toast.clear();
    reviewDialogMethod.clear();
    updateGameSoundMethod.clear();
    maxSdkInitializationAddition.clear();
    onFirebaseRemoteConfigSuccess.clear();
}

// --- helpers -------------------------------------------------------------------------------

sdk::MediationSdk& AdController::sdk() const { return AdSdkModule::Sdk(engine()); }

double AdController::now() const { return engine().clock().realtimeSinceStartup(); }

bool AdController::adsEnabled() const { return AdConstants::shouldDisplayAds(); }

// Callers increase their attempt counter before calling, so the first failure arrives as 1 and
// waits 2 seconds. The loaded handler sets the counter back to 0, which makes the next series of
// failures start short again.
void AdController::retryLater(const char* call, int attempts, std::function<void()> load) {
    Invoke(call, static_cast<float>(RetryDelaySeconds(attempts)), std::move(load));
}

void AdController::stopInactivityCountdown() { InactivityCountdown::Instance().CanCheckInActivty = false; }

void AdController::restartInactivityCountdown() { InactivityCountdown::Instance().RestartAfterFullscreenAd(); }

// Connects one SDK event to a member function and remembers how to undo it. The format is stored
// with the undo step so that unsubscribe can drop one format and leave the others connected.
template <typename... Args>
void AdController::listen(sdk::AdFormat format, sdk::Listeners<Args...>& list,
                          void (AdController::*handler)(const Args&...)) {
    // Every SDK callback goes through a Ref, so nothing reaches a controller that is gone.
    engine::Ref<AdController> self(this);
    const sdk::ListenerId id = list.add([self, handler](const Args&... args) {
        if (AdController* controller = self.get()) (controller->*handler)(args...);
    });
    // The list is captured by reference, so the SDK's event list must still exist when this
    // removal runs.
    subscriptions_.push_back({format, [&list, id] { list.remove(id); }});
}

void AdController::unsubscribe(sdk::AdFormat format) {
    // erase returns the next element, so the iterator moves forward by hand only when nothing was
    // erased. The removal has to run before the erase, which destroys the stored function.
    for (auto it = subscriptions_.begin(); it != subscriptions_.end();) {
        if (it->format == format) {
            it->remove();
            it = subscriptions_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- lifecycle -------------------------------------------------------------------------------

void AdController::Awake() {
    // The first controller wins. A later one destroys its own object and leaves the instance
    // pointer and the remote values listener with the first.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
    } else {
        instance = this;
        // Optional, and applied only to the controller that stays. It keeps the object, and the ad
        // state it holds, across scene changes.
        if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
        engine::Ref<AdController> self(this);
        remoteValuesListener_ = TovelAnalysisManager::OnRemoteValuesDelivered.add([self](const RemoteValues& values) {
            if (self) self->OnFirebaseCompleteFetching(values);
        });
    }
    // The player's own answer, not an assumed yes: the privacy dialog stores it.
    sdk().setHasUserConsent(AdConstants::hasUserGivenConsent());
    sdk().setDoNotSell(false);
    AdConstants::CountGameSession();
}

void AdController::OnDestroy() {
    // Only the controller that claimed the instance registered this listener, so a duplicate has
    // nothing to remove.
    if (remoteValuesListener_) TovelAnalysisManager::OnRemoteValuesDelivered.remove(remoteValuesListener_);
    unsubscribe(sdk::AdFormat::Banner);
    unsubscribe(sdk::AdFormat::Interstitial);
    unsubscribe(sdk::AdFormat::Rewarded);
}

// Prepares the companion components and then starts the SDK. Ads cannot load until the SDK
// answers, because the readiness checks all require isSdkInitialized.
void AdController::StartAdController() {
    if (started_) {
        engine::Log::warning("AdController: StartAdController runs once per run; ignored");
        return;
    }
    // Set before any work so that a repeated call cannot attach a second initialisation listener,
    // which would set up every format twice.
    started_ = true;
    engine::Log::info("AdController: the screen is kept from dimming");
    iapInstance = GetComponent<InappReviewManager>();
    // The review manager is created when the object lacks one, whereas missing device settings are
    // simply skipped below.
    if (!iapInstance) iapInstance = gameObject()->AddComponent<InappReviewManager>();
    // Has to come before the SDK starts: the per-format switches are read when OnSdkInitialized
    // sets up the formats, and a format switched off at that moment gets no listeners.
    if (auto* deviceSettings = GetComponent<DeviceSettingsManager>()) deviceSettings->ApplyDeviceSettings();
    engine::Ref<AdController> self(this);
    // Attached before initialize, so the answer cannot arrive while nobody is listening.
    sdk().onSdkInitialized().add([self](const sdk::SdkConfiguration& configuration) {
        if (AdController* controller = self.get()) controller->OnSdkInitialized(configuration);
    });
    sdk().initialize(AdsIds::SDKKey);
}

void AdController::OnSdkInitialized(const sdk::SdkConfiguration&) {
    // Must be set first. Each Initialize method below begins with a readiness check that fails
    // while this is false.
    isSdkInitialized = true;
    logFramed(AdConstants::Colorize("Mediation SDK Initialized", "Green", true));
    // Outside the adsEnabled test on purpose of the rule that rewarded videos remain for players
    // who removed ads. The other three formats are skipped for them.
    InitializeRewardedAds();
    if (adsEnabled()) {
        InitializeBannerAds();
        InitializeMRecAds();
        InitializeInterstitialAds();
    }
    // Runs after the formats are set up, so a subscriber can already use the controller.
    if (maxSdkInitializationAddition.hasSubscribers()) maxSdkInitializationAddition.invoke();
}

// --- what callers use --------------------------------------------------------------------------

void AdController::ShowAd(AdType type) {
    switch (type) {
        case REWARDED:
        case REWARDED_INTERSTITIAL: ShowRewardedAd(); return;
        case STATIC:
        case INTERSTITIAL:
            if (adsEnabled()) ShowInterstitial();
            return;
        default: return;
    }
}

// Uses the same mapping as ShowAd. A load that is already running is not repeated, because the
// load methods check their own flag.
void AdController::LoadAd(AdType type) {
    switch (type) {
        case REWARDED:
        case REWARDED_INTERSTITIAL: LoadRewardedAd(); return;
        case STATIC:
        case INTERSTITIAL:
            if (adsEnabled()) LoadInterstitial();
            return;
        default: return;
    }
}

// The unnamed bool has no effect. IDLE_NATIVE is accepted and ignored, both here and in
// HideBannerAd.
void AdController::ShowBannerAd(BannerAdTypes type, bool) {
    if (!adsEnabled()) return;
    switch (type) {
        case BANNER:
        case ADAPTIVE: ShowBanner(); return;
        case NATIVE: ShowMRec(); return;
        case IDLE_NATIVE: return;
    }
}

// Does not test adsEnabled, so a banner already on screen can still be taken down after ads are
// turned off.
void AdController::HideBannerAd(BannerAdTypes type) {
    switch (type) {
        case BANNER:
        case ADAPTIVE: HideBanner(); return;
        case NATIVE: HideMRec(); return;
        case IDLE_NATIVE: return;
    }
}

// Only hides. The SDK view remains created, so a later ShowBannerAd can use it again without
// another initialisation.
void AdController::DestroyBannerAd(BannerAdTypes type) { HideBannerAd(type); }

// Hides or shows the view for a moment without changing isBannerAdShowing. That is why a call with
// false can be undone by a call with true. After HideBanner has cleared the flag, both calls do
// nothing until a banner loads again.
void AdController::ToggleBannerVisibility(bool show) {
    if (!isBannerAdShowing) return;
    if (show) {
        sdk().showBanner(AdsIds::BannerAdUnitId);
    } else {
        sdk().hideBanner(AdsIds::BannerAdUnitId);
    }
}

// Works like ToggleBannerVisibility, with the flag that OnMRecAdLoaded sets. The flag is left
// alone here so the view can be brought back.
void AdController::ToggleMRecVisibility(bool show) {
    if (!isMRECBannerAdShowing) return;
    if (show) {
        sdk().showMRec(AdsIds::MRECBannerAdUnitId);
    } else {
        sdk().hideMRec(AdsIds::MRECBannerAdUnitId);
    }
}

// Does nothing once the player has rated. Otherwise the MREC is taken off the screen before the
// dialog opens, even if no dialog is subscribed. The bool has no effect.
void AdController::PromptRateMenu(bool) {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    HideMRec();
    if (reviewDialogMethod.hasSubscribers()) reviewDialogMethod.invoke();
}

// The controller changes no audio itself; the subscriber has to act on the status.
void AdController::UpdateGameSound(bool status) {
    logFramed(std::string("Game Sound => ") + (status ? "ON" : "OFF"));
    if (updateGameSoundMethod.hasSubscribers()) updateGameSoundMethod.invoke(status);
}

void AdController::UpdateGame_Sounds_Banners(bool status) { UpdateGameSound(status); }

// Passes remote values from the analytics manager on to the game's hook. Values that arrive while
// the hook has no subscriber are not kept for later.
void AdController::OnFirebaseCompleteFetching(const RemoteValues& values) {
    if (onFirebaseRemoteConfigSuccess.hasSubscribers()) onFirebaseRemoteConfigSuccess.invoke(values);
}

// --- readiness ---------------------------------------------------------------------------------

bool AdController::IsBannerAdReadyToLoad() const {
    return !AdsIds::BannerAdUnitId.empty() && isSdkInitialized && adsEnabled() && AdConstants::showBannerAd;
}

bool AdController::IsMRecBannerAdReadToLoad() const {
    return !AdsIds::MRECBannerAdUnitId.empty() && isSdkInitialized && adsEnabled() &&
           AdConstants::showNativeBannerAd;
}

// Says that the MREC may be shown now: it is allowed and no load is pending. Unlike the
// interstitial and rewarded checks, it does not ask the SDK whether an ad is ready.
bool AdController::IsMRecBannerAdAvailable() const {
    return IsMRecBannerAdReadToLoad() && !isMRECBannerAdisbeingLoaded;
}

// A load in progress counts as not ready, which keeps LoadInterstitial from sending overlapping
// requests.
bool AdController::IsInterstitialReadyToLoad() const {
    return !AdsIds::InterstitialAdUnitId.empty() && isSdkInitialized && adsEnabled() &&
           AdConstants::showInterstitialAd && !isInterstitialAdisbeingLoaded;
}

// Asks whether an ad can be shown, where the method above asks whether one can be requested. The
// SDK is queried only after the unit id and initialisation tests pass.
bool AdController::IsInterstitialAdAvailable() {
    return !AdsIds::InterstitialAdUnitId.empty() && isSdkInitialized &&
           sdk().isInterstitialReady(AdsIds::InterstitialAdUnitId) && adsEnabled() &&
           AdConstants::showInterstitialAd;
}

// Leaves out adsEnabled, in line with rewarded videos staying available after ads are removed.
bool AdController::IsRewardedAdReadyToLoad() const {
    return !AdsIds::RewardedAdUnitId.empty() && isSdkInitialized && AdConstants::showRewardedAd &&
           !isRewardedAdisbeingLoaded;
}

bool AdController::IsRewardedAdAvailable() {
    return !AdsIds::RewardedAdUnitId.empty() && isSdkInitialized &&
           sdk().isRewardedAdReady(AdsIds::RewardedAdUnitId) && AdConstants::showRewardedAd &&
           now() >= currentTime_Rewarded + AdConstants::AdDelayReward;
}

// --- banner ------------------------------------------------------------------------------------

void AdController::InitializeBannerAds() {
    // If the banner is not allowed at this point, bannerCreated_ stays unset and the later banner
    // methods skip their SDK calls. Turning the switch on afterwards does not create the view.
    if (!IsBannerAdReadyToLoad()) return;
    logFramed("Initializing Banner ad");
    constexpr sdk::AdFormat format = sdk::AdFormat::Banner;
    sdk::FormatEvents& events = sdk().events(format);
    // Listeners go on before the view is created, so that none of its events are missed.
    listen(format, events.loaded, &AdController::OnBannerAdLoaded);
    listen(format, events.loadFailed, &AdController::OnBannerAdLoadFailed);
    listen(format, events.clicked, &AdController::OnBannerAdClicked);
    listen(format, events.revenuePaid, &AdController::OnBannerAdRevenuePaid);
    const std::string& id = AdsIds::BannerAdUnitId;
    isBannerAdShowing = false;
    sdk().createBanner(id, bannerPosition);
    // Load, show and hide test this before touching the SDK, because they can be called when no
    // view was ever created.
    bannerCreated_ = true;
    // A smart banner takes the full screen width, any other uses the fixed standard width.
    sdk().setBannerWidth(id, isSmartBanner ? static_cast<float>(engine().screenWidth()) : kStandardBannerWidth);
    if (isAdaptiveBanner) sdk().setBannerExtraParameter(id, "adaptive_banner", "true");
    if (shouldHaveBannerBg) {
        sdk().setBannerBackgroundColor(id, kOpaqueBlack);
    }
    // Starts the automatic first show: this loads the banner, and OnBannerAdLoaded displays it
    // when it arrives.
    if (showBannerOnIntialization) LoadBanner();
}

void AdController::LoadBanner() {
    logFramed("Loading Banner ad");
    isBannerAdisbeingLoaded = true;
    if (bannerCreated_) sdk().loadBanner(AdsIds::BannerAdUnitId);
}

// Does not test adsEnabled itself. ShowBannerAd does that, so it is the entry point for game code.
void AdController::ShowBanner() {
    logFramed("Showing Banner ad");
    isBannerAdisbeingLoaded = true;
    if (bannerCreated_) sdk().showBanner(AdsIds::BannerAdUnitId);
    // Banner and MREC never share the screen.
    HideMRec();
}

// Also called by AdConstants when ads are turned off or the app is rated, possibly before the view
// exists. The bannerCreated_ test below covers that case.
void AdController::HideBanner() {
    isBannerAdShowing = false;
    logFramed("Hiding Banner ad");
    if (bannerCreated_) sdk().hideBanner(AdsIds::BannerAdUnitId);
}

void AdController::OnBannerAdLoaded(const sdk::AdInfo&) {
    reportAd(BANNER);
    logFramed("Banner ad loaded");
    isBannerAdisbeingLoaded = false;
    isBannerAdShowing = true;
    bannerRetryAttempt = 0;
    // Goes through ShowBannerAd so that ads turned off during the load still keep the banner away.
    if (showBannerOnIntialization) ShowBannerAd(BANNER);
    // Makes the automatic show happen once. Otherwise each refreshed banner would come back even
    // after the game had hidden it.
    showBannerOnIntialization = false;
}

// Schedules another load with a growing delay. The failure also ends the automatic first show, so
// a retry that succeeds loads the banner without calling ShowBannerAd.
void AdController::OnBannerAdLoadFailed(const std::string&, const sdk::AdError& error) {
    logFramed(std::string("Banner ad failed to load with error code: ") + error.name());
    isBannerAdShowing = false;
    isBannerAdisbeingLoaded = false;
    ++bannerRetryAttempt;
    retryLater("LoadBanner", bannerRetryAttempt, [this] { LoadBanner(); });
    showBannerOnIntialization = false;
}

void AdController::OnBannerAdClicked(const sdk::AdInfo&) { logFramed("Banner ad clicked"); }

void AdController::OnBannerAdRevenuePaid(const sdk::AdInfo& adInfo) {
    logFramed("Banner ad revenue paid");
    TrackAdRevenue(adInfo);
}

// --- MREC --------------------------------------------------------------------------------------

void AdController::InitializeMRecAds() {
    if (!IsMRecBannerAdReadToLoad()) return;
    logFramed("Initializing MRec Banner Ad ");
    constexpr sdk::AdFormat format = sdk::AdFormat::MRec;
    sdk::FormatEvents& events = sdk().events(format);
    listen(format, events.loaded, &AdController::OnMRecAdLoaded);
    listen(format, events.loadFailed, &AdController::OnMRecAdLoadFailed);
    listen(format, events.clicked, &AdController::OnMRecAdClicked);
    listen(format, events.revenuePaid, &AdController::OnMRecAdRevenuePaid);
    isMRECBannerAdShowing = false;
    // No load call follows the creation here, unlike the banner and the fullscreen formats.
    sdk().createMRec(AdsIds::MRECBannerAdUnitId, NativeBannerPos);
    mrecCreated_ = true;
}

// Skips the request while a load is pending. The analytics event is sent for each accepted show,
// whereas the banner's event is sent for each load.
void AdController::ShowMRec() {
    if (!IsMRecBannerAdAvailable()) return;
    reportAd(NATIVE);
    isMRECBannerAdShowing = false;
    isMRECBannerAdisbeingLoaded = false;
    logFramed("MRec ad Shown");
    if (mrecCreated_) sdk().showMRec(AdsIds::MRECBannerAdUnitId);
    // Keeps banner and MREC from appearing together. The two show methods call only each other's
    // hide method, so they cannot call one another in a loop.
    HideBanner();
}

void AdController::HideMRec() {
    isMRECBannerAdShowing = false;
    logFramed("MRec ad Hide");
    if (mrecCreated_) sdk().hideMRec(AdsIds::MRECBannerAdUnitId);
}

void AdController::LoadMRec() {
    isMRECBannerAdShowing = false;
    // Makes IsMRecBannerAdAvailable false until the loaded or failed event clears it, so ShowMRec
    // does nothing in between.
    isMRECBannerAdisbeingLoaded = true;
    if (mrecCreated_) sdk().showMRec(AdsIds::MRECBannerAdUnitId);
}

void AdController::OnMRecAdLoaded(const sdk::AdInfo&) {
    logFramed("MRec ad loaded");
    isMRECBannerAdisbeingLoaded = false;
    isMRECBannerAdShowing = true;
    mRecRetryAttempt = 0;
}

void AdController::OnMRecAdLoadFailed(const std::string&, const sdk::AdError& error) {
    logFramed(std::string("MRec ad failed to load with error code: ") + error.name());
    isMRECBannerAdShowing = false;
    isMRECBannerAdisbeingLoaded = false;
    // The SDK refreshes the view itself; no retry from here.
    ++mRecRetryAttempt;
}

void AdController::OnMRecAdClicked(const sdk::AdInfo&) { logFramed("MRec ad clicked"); }

void AdController::OnMRecAdRevenuePaid(const sdk::AdInfo& adInfo) {
    logFramed("MRec ad revenue paid");
    TrackAdRevenue(adInfo);
}

// --- interstitial ------------------------------------------------------------------------------

void AdController::InitializeInterstitialAds() {
    if (!IsInterstitialReadyToLoad()) return;
    logFramed("Initializing interstitial Ad");
    currentTime_Interstitial = now();
    constexpr sdk::AdFormat format = sdk::AdFormat::Interstitial;
    sdk::FormatEvents& events = sdk().events(format);
    listen(format, events.loaded, &AdController::OnInterstitialLoaded);
    listen(format, events.loadFailed, &AdController::OnInterstitialLoadFailed);
    listen(format, events.displayFailed, &AdController::OnInterstitialDisplayFailed);
    listen(format, events.hidden, &AdController::OnInterstitialHidden);
    listen(format, events.revenuePaid, &AdController::OnInterstitialRevenuePaid);
    LoadInterstitial();
}

void AdController::LoadInterstitial() {
    if (!IsInterstitialReadyToLoad()) return;
    // Set before the SDK call, so that an event delivered during the call can clear it and is not
    // overwritten afterwards. The loaded and load failed handlers are what release it.
    isInterstitialAdisbeingLoaded = true;
    sdk().loadInterstitial(AdsIds::InterstitialAdUnitId);
}

void AdController::ShowInterstitial() {
    // A request that comes too early is not remembered: it starts a load, and the caller has to
    // ask again later.
    if (!IsInterstitialAdAvailable()) {
        logFramed("Interstitial Ad is not ready yet");
        LoadInterstitial();
        return;
    }
    reportAd(INTERSTITIAL);
    // Sound goes off before the ad is requested, so game audio does not play over its start. The
    // hidden and display failed handlers turn it back on.
    UpdateGameSound(false);
    // Coming back from our own ad must not bring up an app-open ad.
    AdConstants::resumeFromAds = true;
    AppOpenAdManager::ResumeFromAds = true;
    sdk().showInterstitial(AdsIds::InterstitialAdUnitId);
    // Inactivity is not counted while the ad covers the game. OnInterstitialHidden starts the
    // countdown again.
    stopInactivityCountdown();
}

void AdController::OnInterstitialLoaded(const sdk::AdInfo&) {
    logFramed("Interstitial loaded");
    isInterstitialAdisbeingLoaded = false;
    interstitialRetryAttempt = 0;
}

void AdController::OnInterstitialLoadFailed(const std::string&, const sdk::AdError& error) {
    ++interstitialRetryAttempt;
    logFramed(std::string("Interstitial failed to load with error code: ") + error.name());
    isInterstitialAdisbeingLoaded = false;
    // LoadInterstitial checks readiness again when the delay ends. If ads were turned off in the
    // meantime it returns without a request, and the chain of retries stops.
    retryLater("LoadInterstitial", interstitialRetryAttempt, [this] { LoadInterstitial(); });
}

// Undoes the sound and resume state set by ShowInterstitial, since no hidden event will do it for
// an ad that never appeared. Then it asks for a replacement.
void AdController::OnInterstitialDisplayFailed(const sdk::AdInfo&, const sdk::AdError& error) {
    AdConstants::resumeFromAds = false;
    logFramed(std::string("Interstitial failed to display with error code: ") + error.name());
    UpdateGameSound(true);
    LoadInterstitial();
}

// Returns the game to normal after the ad and loads the next one right away, so it has time to
// arrive before the next show.
void AdController::OnInterstitialHidden(const sdk::AdInfo&) {
    AdConstants::resumeFromAds = false;
    AdConstants::IsAdWasShowing = true;
    logFramed("Interstitial dismissed");
    currentTime_Interstitial = now();
    UpdateGameSound(true);
    LoadInterstitial();
    interstitialcheck = true;
    restartInactivityCountdown();
}

void AdController::OnInterstitialRevenuePaid(const sdk::AdInfo& adInfo) {
    logFramed("Interstitial revenue paid");
    AdConstants::IsAdWasShowing = true;
    TrackAdRevenue(adInfo);
}

// --- rewarded ----------------------------------------------------------------------------------

void AdController::InitializeRewardedAds() {
    if (!IsRewardedAdReadyToLoad()) return;
    logFramed("Initializing Rewarded Ad");
    // The pause tested by IsRewardedAdAvailable counts from here until a first video has closed.
    currentTime_Rewarded = now();
    constexpr sdk::AdFormat format = sdk::AdFormat::Rewarded;
    sdk::FormatEvents& events = sdk().events(format);
    listen(format, events.loaded, &AdController::OnRewardedAdLoaded);
    listen(format, events.loadFailed, &AdController::OnRewardedAdLoadFailed);
    listen(format, events.displayFailed, &AdController::OnRewardedAdDisplayFailed);
    listen(format, events.displayed, &AdController::OnRewardedAdDisplayed);
    listen(format, events.clicked, &AdController::OnRewardedAdClicked);
    listen(format, events.hidden, &AdController::OnRewardedAdHidden);
    listen(format, events.receivedReward, &AdController::OnRewardedAdReceivedReward);
    listen(format, events.revenuePaid, &AdController::OnRewardedAdRevenuePaid);
    LoadRewardedAd();
}

void AdController::LoadRewardedAd() {
    if (!IsRewardedAdReadyToLoad()) return;
    // Set before the request for the same reason as in LoadInterstitial, and it blocks a second
    // request until an SDK event clears it.
    isRewardedAdisbeingLoaded = true;
    sdk().loadRewardedAd(AdsIds::RewardedAdUnitId);
}

// Ends in one of three ways: dropped because a video is already showing, answered through
// NoAdAvailable because none can be shown, or handed to the SDK. In the last case the outcome
// comes later, through the hidden or display failed event.
void AdController::ShowRewardedAd() {
    AdConstants::sawRewarded = false;
    // A video on screen already: this request is dropped, without the no-video path.
    if (DisplayingRewarded) return;
    if (!IsRewardedAdAvailable()) {
        logFramed("Rewarded Ad is not ready yet");
        // Also reached during the pause after a video, when the SDK may have an ad ready. The
        // following load prepares a video for the next request but does not show it.
        NoAdAvailable();
        LoadRewardedAd();
        return;
    }
    reportAd(REWARDED);
    UpdateGameSound(false);
    AdConstants::resumeFromAds = true;
    AppOpenAdManager::ResumeFromAds = true;
    sdk().showRewardedAd(AdsIds::RewardedAdUnitId);
    DisplayingRewarded = true;
    stopInactivityCountdown();
}

// Installs the caller's callbacks in the static hooks and then follows the normal path. An empty
// function leaves its hook as it was. The hooks are shared, so a callback installed here can also
// run for a later video started through the plain overload.
void AdController::ShowRewardedAd(std::function<void()> success, std::function<void()> noAd,
                                  std::function<void()> skipped) {
    if (IsRewardedAdAvailable()) {
        if (success) gaveRewardMethod.replaceWith(std::move(success));
        if (noAd) noRewardedVideoMethod.replaceWith(std::move(noAd));
        if (skipped) cancelRewardedAdMethod.replaceWith(std::move(skipped));
    }
    ShowRewardedAd();
}

void AdController::NoAdAvailable() {
    logFramed("No Rewarded Ad Available");
    if (noRewardedVideoMethod.hasSubscribers()) noRewardedVideoMethod.invoke();
    if (noRewardedVideoMethod_Toast.hasSubscribers()) noRewardedVideoMethod_Toast.invoke();
}

// Runs exactly one of the two outcomes when the video closes. The reward event has to arrive
// before the hidden event, because the flag is read only at this point.
void AdController::DecideForReward() {
    if (AdConstants::sawRewarded) {
        GaveReward();
    } else {
        CancelReward();
    }
}

void AdController::GaveReward() {
    // When enabled, a reward counts as a fresh start for the interstitial time, just as closing an
    // interstitial does.
    if (shouldResetIntersititialTimeOnReward) currentTime_Interstitial = now();
    logFramed("Gave Reward");
    if (gaveRewardMethod.hasSubscribers()) gaveRewardMethod.invoke();
}

void AdController::CancelReward() {
    logFramed("Reward Skipped");
    if (cancelRewardedAdMethod.hasSubscribers()) cancelRewardedAdMethod.invoke();
}

void AdController::OnRewardedAdLoaded(const sdk::AdInfo&) {
    logFramed("Rewarded ad loaded");
    DisplayingRewarded = false;
    isRewardedAdisbeingLoaded = false;
    rewardedRetryAttempt = 0;
}

// Does not run the no-video hooks: a background load failed and no player request is waiting on
// it. Only the retry is scheduled.
void AdController::OnRewardedAdLoadFailed(const std::string&, const sdk::AdError& error) {
    ++rewardedRetryAttempt;
    logFramed(std::string("Rewarded ad failed to load with error code: ") + error.name());
    DisplayingRewarded = false;
    isRewardedAdisbeingLoaded = false;
    retryLater("LoadRewardedAd", rewardedRetryAttempt, [this] { LoadRewardedAd(); });
}

// Here the player did ask for a video, so unlike a failed load this runs the no-video hooks. The
// display flag is cleared first, or a new request made from one of those hooks would be dropped.
void AdController::OnRewardedAdDisplayFailed(const sdk::AdInfo&, const sdk::AdError& error) {
    AdConstants::resumeFromAds = false;
    DisplayingRewarded = false;
    isRewardedAdisbeingLoaded = false;
    logFramed(std::string("Rewarded ad failed to display with error code: ") + error.name());
    UpdateGameSound(true);
    NoAdAvailable();
    LoadRewardedAd();
}

void AdController::OnRewardedAdDisplayed(const sdk::AdInfo&) {
    logFramed("Rewarded ad displayed");
    AdConstants::IsAdWasShowing = true;
    DisplayingRewarded = true;
    isRewardedAdisbeingLoaded = false;
}

void AdController::OnRewardedAdClicked(const sdk::AdInfo&) { logFramed("Rewarded ad clicked"); }

void AdController::OnRewardedAdHidden(const sdk::AdInfo&) {
    AdConstants::resumeFromAds = false;
    logFramed("Rewarded ad dismissed");
    currentTime_Rewarded = now();  // the pause before the next rewarded video starts here
    UpdateGameSound(true);
    AdConstants::IsAdWasShowing = true;
    // DisplayingRewarded is still true while the reward or skip hooks run. A callback that calls
    // ShowRewardedAd at once is therefore dropped silently; a follow-up video has to be requested
    // later.
    DecideForReward();
    LoadRewardedAd();
    DisplayingRewarded = false;
    isRewardedAdisbeingLoaded = false;
    restartInactivityCountdown();
}

// Only records that the reward was earned. The hook waits for the hidden event, so the game reacts
// after the video has left the screen.
void AdController::OnRewardedAdReceivedReward(const sdk::AdInfo&, const sdk::AdReward&) {
    logFramed("Rewarded ad received reward");
    AdConstants::sawRewarded = true;
}

void AdController::OnRewardedAdRevenuePaid(const sdk::AdInfo& adInfo) {
    logFramed("Rewarded ad revenue paid");
    AdConstants::IsAdWasShowing = true;
    TrackAdRevenue(adInfo);
}

// --- revenue -----------------------------------------------------------------------------------

void AdController::TrackAdRevenue(const sdk::AdInfo& adInfo) {
    std::ostringstream revenue;
    // Default stream formatting keeps six significant digits, so 0.00123456789 is logged as
    // 0.00123457. That affects the log text only, because analytics receives adInfo itself.
    revenue << adInfo.revenue;
    engine::Log::info("Ad revenue paid:");
    engine::Log::info("  Network: " + adInfo.networkName);
    engine::Log::info("  Ad unit: " + adInfo.adUnitId);
    engine::Log::info(std::string("  Ad format: ") + adInfo.formatLabel());
    engine::Log::info("  Revenue: " + revenue.str() + " USD");
    if (auto* a = analysis()) a->PaidAdAnalytics(adInfo.formatLabel(), adInfo, countryCode());
}

// --- reflection --------------------------------------------------------------------------------

std::string AdController::countryCode() const { return sdk().configuration().countryCode; }

// Exposes settings, live state and operations by name. The strings are separate from the C++
// identifiers, so renaming a member does not rename its entry. ShowRewardedAd needs the cast
// because it is overloaded, and its address alone would not say which version is meant.
void AdController::reflect(engine::Reflector<AdController>& r) {
    r.field("isSmartBanner", &AdController::isSmartBanner)
        .field("isAdaptiveBanner", &AdController::isAdaptiveBanner)
        .field("showBannerOnIntialization", &AdController::showBannerOnIntialization)
        .field("shouldHaveBannerBg", &AdController::shouldHaveBannerBg)
        .field("bannerPosition", &AdController::bannerPosition)
        .field("NativeBannerPos", &AdController::NativeBannerPos)
        .field("shouldResetIntersititialTimeOnReward", &AdController::shouldResetIntersititialTimeOnReward)
        .field("dontDestroyOnLoad", &AdController::dontDestroyOnLoad)
        .field("isSdkInitialized", &AdController::isSdkInitialized)
        .field("isBannerAdShowing", &AdController::isBannerAdShowing)
        .field("isMRECBannerAdShowing", &AdController::isMRECBannerAdShowing)
        .field("isBannerAdisbeingLoaded", &AdController::isBannerAdisbeingLoaded)
        .field("isMRECBannerAdisbeingLoaded", &AdController::isMRECBannerAdisbeingLoaded)
        .field("isInterstitialAdisbeingLoaded", &AdController::isInterstitialAdisbeingLoaded)
        .field("isRewardedAdisbeingLoaded", &AdController::isRewardedAdisbeingLoaded)
        .field("bannerRetryAttempt", &AdController::bannerRetryAttempt)
        .field("mRecRetryAttempt", &AdController::mRecRetryAttempt)
        .field("interstitialRetryAttempt", &AdController::interstitialRetryAttempt)
        .field("rewardedRetryAttempt", &AdController::rewardedRetryAttempt)
        .field("currentTime_Interstitial", &AdController::currentTime_Interstitial)
        .field("currentTime_Rewarded", &AdController::currentTime_Rewarded)
        .field("DisplayingRewarded", &AdController::DisplayingRewarded)
        .field("interstitialcheck", &AdController::interstitialcheck)
        .field("iapInstance", &AdController::iapInstance)
        .field("adaptersUsed", &AdController::adaptersUsed)
        .method("ShowAd", &AdController::ShowAd)
        .method("LoadAd", &AdController::LoadAd)
        .method("ShowBannerAd", &AdController::ShowBannerAd)
        .method("HideBannerAd", &AdController::HideBannerAd)
        .method("DestroyBannerAd", &AdController::DestroyBannerAd)
        .method("IsRewardedAdAvailable", &AdController::IsRewardedAdAvailable)
        .method("ToggleBannerVisibility", &AdController::ToggleBannerVisibility)
        .method("ToggleMRecVisibility", &AdController::ToggleMRecVisibility)
        .method("PromptRateMenu", &AdController::PromptRateMenu)
        .method("UpdateGameSound", &AdController::UpdateGameSound)
        .method("UpdateGame_Sounds_Banners", &AdController::UpdateGame_Sounds_Banners)
        .method("StartAdController", &AdController::StartAdController)
        .method("ShowRewardedAd", static_cast<void (AdController::*)()>(&AdController::ShowRewardedAd))
        .method("IsBannerAdReadyToLoad", &AdController::IsBannerAdReadyToLoad)
        .method("IsMRecBannerAdReadToLoad", &AdController::IsMRecBannerAdReadToLoad)
        .method("IsMRecBannerAdAvailable", &AdController::IsMRecBannerAdAvailable)
        .method("IsInterstitialReadyToLoad", &AdController::IsInterstitialReadyToLoad)
        .method("IsInterstitialAdAvailable", &AdController::IsInterstitialAdAvailable)
        .method("IsRewardedAdReadyToLoad", &AdController::IsRewardedAdReadyToLoad)
        .method("LoadBanner", &AdController::LoadBanner)
        .method("ShowBanner", &AdController::ShowBanner)
        .method("HideBanner", &AdController::HideBanner)
        .method("ShowMRec", &AdController::ShowMRec)
        .method("HideMRec", &AdController::HideMRec)
        .method("LoadMRec", &AdController::LoadMRec)
        .method("LoadInterstitial", &AdController::LoadInterstitial)
        .method("ShowInterstitial", &AdController::ShowInterstitial)
        .method("LoadRewardedAd", &AdController::LoadRewardedAd)
        .method("NoAdAvailable", &AdController::NoAdAvailable);
}
