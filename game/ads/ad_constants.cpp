/*
 * Keeps ad state in two layers: plain statics that live as long as the process, and stored
 * preferences for removed ads, rating, session count and consent. AdController reads the switches
 * and preferences before it loads or shows a format, and sets the flags around fullscreen ads.
 * Turning ads off or recording a rating saves the preference first and then hides the banner if a
 * controller exists. A run reset restores the statics but leaves the preferences as they were.
 */
#include "game/ads/ad_constants.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include "engine/log/log.h"
#include "engine/object/reflection.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_controller.h"
#include "game/core/run_state.h"
#include "game/core/stored_values.h"
#include "game/core/log_colour.h"

// These starting values are repeated in ResetToInitialValues. Change both together, or a reset run
// starts differently from a fresh process.
AdConstants::States AdConstants::currentState = AdConstants::OnGameOver;
bool AdConstants::showBannerAd = true;
bool AdConstants::showAdaptiveBannerAd = true;
bool AdConstants::showNativeBannerAd = true;
bool AdConstants::showStaticAd = true;
bool AdConstants::showInterstitialAd = true;
bool AdConstants::showRewardedAd = true;
bool AdConstants::showRewardedInterstitialAd = true;
bool AdConstants::showApplovinAppOpen = true;
bool AdConstants::showAdmobAppOpen = true;
bool AdConstants::isLowEndDevice = false;
bool AdConstants::limitAds = false;
int AdConstants::adDelay = 1;
int AdConstants::AdDelayReward = 2;
bool AdConstants::sawRewarded = false;
bool AdConstants::resumeFromAds = false;
bool AdConstants::IsAdWasShowing = false;
bool AdConstants::isAdmobSDKInitilized = false;
int AdConstants::tRoasfactor = 4;
float AdConstants::tRoasValue = 0.001f;
int AdConstants::firstAppOpenSession = 2;
bool AdConstants::shouldShowRateMenu = false;
bool AdConstants::isfirstTime = false;
bool AdConstants::isUiOverNgui = false;
bool AdConstants::showAppOpenAfterAd = false;

namespace {

// The call runs during static initialisation. The constant only gives it a place to happen, and
// maybe_unused stops the warning about a value nobody reads.
[[maybe_unused]] const bool kAdConstantsRunStateListed = game::ListRunStateReset(&AdConstants::ResetToInitialValues);

using game::core::prefs;

// Reads the instance directly, not through AdController::Instance(), because that logs an error
// when there is no controller, which is a normal case here.
void hideBannerIfControllerExists() {
    if (AdController* controller = AdController::instance.get()) controller->HideBanner();
}

}  // namespace

// A missing key reads as 1, so ads are on until disableAds stores 0. Any stored value other than 1
// also means off.
bool AdConstants::shouldDisplayAds() { return prefs().GetInt(kAdsKey, 1) == 1; }

void AdConstants::disableAds() {
    prefs().SetInt(kAdsKey, 0);
    prefs().Save();
    hideBannerIfControllerExists();
}

// Changes the stored flag only. No banner is shown and no ad format is initialised from here.
void AdConstants::EnableAds() {
    prefs().SetInt(kAdsKey, 1);
    prefs().Save();
}

bool AdConstants::shouldDisplayRateMenu() { return prefs().GetInt(kRateKey, 1) == 1; }

void AdConstants::userHasRatedApp() {
    prefs().SetInt(kRateKey, 0);
    prefs().Save();
    hideBannerIfControllerExists();
}

void AdConstants::CountGameSession() { game::AddToStoredCounter(prefs(), kGameSessionKey, 1); }

int AdConstants::getGameSession() { return prefs().GetInt(kGameSessionKey, 0); }

// Decides from the session count and firstAppOpenSession. With the spacing at 2, counts 0, 2 and 4
// pass while 1 and 3 do not. A spacing of -1 passes for every count.
bool AdConstants::CanShowFirstAppOpen() {
    const int sessions = getGameSession();
    const int spacing = firstAppOpenSession;
    // Zero has to be handled before the remainder below, since an integer modulo by zero is
    // undefined. It allows the ad only while the count is still 0.
    if (spacing == 0) return sessions == 0;
    if (spacing == -1) return true;
    return sessions % spacing == 0;
}

// Tests the platform's reported state and sends no request. Any value other than the two listed
// here counts as offline.
bool AdConstants::isInternetReachable() {
    const engine::NetworkReachability reach = engine::Engine::get().platform().reachability;
    return reach == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           reach == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool AdConstants::GetInternetStatus() { return isInternetReachable(); }

std::string AdConstants::Colorize(const std::string& text, const std::string& color, bool bold) {
    return game::core::colorize(text, color, bold);
}

void AdConstants::EnableGC() {
    // Memory is freed as objects go; there is no collector to run.
    engine::Log::info("AdConstants: no garbage collector to run");
}

bool AdConstants::hasUserGivenConsent() { return prefs().GetInt(kUserConsentKey, 0) == 1; }

// Touches the statics only, so removed ads, the rating, the session count and consent survive a
// reset.
void AdConstants::ResetToInitialValues() {
    currentState = OnGameOver;
    showBannerAd = showAdaptiveBannerAd = showNativeBannerAd = showStaticAd = true;
    showInterstitialAd = showRewardedAd = showRewardedInterstitialAd = true;
    showApplovinAppOpen = showAdmobAppOpen = true;
    isLowEndDevice = limitAds = false;
    adDelay = 1;
    AdDelayReward = 2;
    sawRewarded = resumeFromAds = IsAdWasShowing = isAdmobSDKInitilized = false;
    tRoasfactor = 4;
    tRoasValue = 0.001f;
    firstAppOpenSession = 2;
    shouldShowRateMenu = isfirstTime = isUiOverNgui = showAppOpenAfterAd = false;
}

void AdConstants::RegisterStatics() {
    // The registered addresses belong to static members, so they stay valid for the whole process
    // whenever the lambda runs.
    engine::StaticRegistry::instance().add("AdConstants", [](engine::StaticReflector& r) {
        r.field("currentState", &currentState)
            .field("showBannerAd", &showBannerAd)
            .field("showAdaptiveBannerAd", &showAdaptiveBannerAd)
            .field("showNativeBannerAd", &showNativeBannerAd)
            .field("showStaticAd", &showStaticAd)
            .field("showInterstitialAd", &showInterstitialAd)
            .field("showRewardedAd", &showRewardedAd)
            .field("showRewardedInterstitialAd", &showRewardedInterstitialAd)
            .field("showApplovinAppOpen", &showApplovinAppOpen)
            .field("showAdmobAppOpen", &showAdmobAppOpen)
            .field("isLowEndDevice", &isLowEndDevice)
            .field("limitAds", &limitAds)
            .field("adDelay", &adDelay)
            .field("AdDelayReward", &AdDelayReward)
            .field("sawRewarded", &sawRewarded)
            .field("resumeFromAds", &resumeFromAds)
            .field("IsAdWasShowing", &IsAdWasShowing)
            .field("isAdmobSDKInitilized", &isAdmobSDKInitilized)
            .field("tRoasfactor", &tRoasfactor)
            .field("tRoasValue", &tRoasValue)
            .field("firstAppOpenSession", &firstAppOpenSession)
            .field("shouldShowRateMenu", &shouldShowRateMenu)
            .field("isfirstTime", &isfirstTime)
            .field("isUiOverNgui", &isUiOverNgui)
            .field("showAppOpenAfterAd", &showAppOpenAfterAd)
            .method("shouldDisplayAds", &shouldDisplayAds)
            .method("disableAds", &disableAds)
            .method("EnableAds", &EnableAds)
            .method("shouldDisplayRateMenu", &shouldDisplayRateMenu)
            .method("userHasRatedApp", &userHasRatedApp)
            .method("CountGameSession", &CountGameSession)
            .method("getGameSession", &getGameSession)
            .method("CanShowFirstAppOpen", &CanShowFirstAppOpen)
            .method("isInternetReachable", &isInternetReachable)
            .method("GetInternetStatus", &GetInternetStatus)
            .method("Colorize", &Colorize)
            .method("EnableGC", &EnableGC);
    });
}
