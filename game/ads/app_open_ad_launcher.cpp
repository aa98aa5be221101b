/*
 * Ties the app-open ad to two outside events: the mobile-ads SDK finishing its initialisation,
 * which triggers the first load, and the app returning from the background, which may show an ad.
 * Start subscribes to both, and OnDestroy removes whatever is still subscribed. The ad itself is
 * held by AppOpenAdManager; this component only decides when to call it.
 */
#include "game/ads/app_open_ad_launcher.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_sdk_module.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/core/my_constants.h"
#include "sdk/mediation/mediation_sdk.h"

namespace TovelAdmobOpenAds {

void AppOpenAdLauncher::AwakeOpen() { AppOpenAdManager::Instance().LoadAd(); }

void AppOpenAdLauncher::OnEnable() {
    // Only a root can survive scene loads; a launcher under the ad object rides along with it.
    if (!gameObject()->parent()) engine::DontDestroyOnLoad(gameObject());
}

void AppOpenAdLauncher::Start() {
    // The handlers capture a Ref and test it, so an event arriving after the component is gone
    // does nothing.
    engine::Ref<AppOpenAdLauncher> self(this);
    pauseListener_ = engine().platform().AddPauseListener([self](bool paused) {
        if (self) self->OnAppStateChanged(paused);
    });
    sdk::MediationSdk& sdk = AdSdkModule::Sdk(engine());
    initListener_ = sdk.onMobileAdsInitialized().add([self](const bool&) {
        if (self) self->OnMobileAdsInitialized();
    });
    // Comes after the subscription, so that the initialised event cannot fire before there is a
    // listener for it.
    sdk.initializeMobileAds();
}

void AppOpenAdLauncher::OnMobileAdsInitialized() {
    if (initListener_) {
        AdSdkModule::Sdk(engine()).onMobileAdsInitialized().remove(initListener_);
        // Zero means "not subscribed"; it keeps OnDestroy from removing the same listener again.
        initListener_ = 0;
    }
    if (MyConstants::appOpenCheck) AppOpenAdManager::Instance().LoadAd();
}

// Acts on the return only. With ResumeFromAds false, ConfigResumeApp true and the controller's
// interstitialcheck set, an ad is tried. With ResumeFromAds true, this return shows nothing and
// clears the flag, so the next one can show an ad again. Without a controller, interstitialSeen is
// false and no ad is tried.
void AppOpenAdLauncher::OnAppStateChanged(bool paused) {
    if (paused) return;
    const AdController* controller = AdController::instance.get();
    const bool interstitialSeen = controller && controller->interstitialcheck;
    if (AppOpenAdManager::ConfigResumeApp && !AppOpenAdManager::ResumeFromAds && interstitialSeen) {
        AppOpenAdManager::Instance().ShowAdIfAvailable();
    } else if (AppOpenAdManager::ResumeFromAds) {
        // The return from the controller's own full-screen ad is consumed.
        AppOpenAdManager::ResumeFromAds = false;
    }
}

void AppOpenAdLauncher::OnDestroy() {
    engine().platform().RemovePauseListener(pauseListener_);
    // Still non-zero only if the component goes away before the SDK has reported its
    // initialisation.
    if (initListener_) AdSdkModule::Sdk(engine()).onMobileAdsInitialized().remove(initListener_);
    Singleton<AppOpenAdLauncher>::OnDestroy();
}

void AppOpenAdLauncher::reflect(engine::Reflector<AppOpenAdLauncher>& r) {
    r.method("AwakeOpen", &AppOpenAdLauncher::AwakeOpen).method("OnAppStateChanged", &AppOpenAdLauncher::OnAppStateChanged);
}

}  // namespace TovelAdmobOpenAds
