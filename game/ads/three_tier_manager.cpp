/*
 * Keeps one interstitial loaded from three ad unit ids, moving to the next tier when a load or a
 * show fails. Awake subscribes to the SDK before initialising it; the first initialised event
 * starts a load, OnLoaded stores the id in interstitialAd, showAd leads to showInterstitialAd, and
 * OnClosed loads again on the same tier. An empty interstitialAd means that no ad is held. Too
 * many load failures in a row stop the chain until a later show request starts a load. The
 * InactivityCountdown is paused while an ad is up.
 */
#include "game/ads/three_tier_manager.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/core/run_state.h"
#include "game/ads/ad_sdk_module.h"
#include "game/ads/ads_ids.h"
#include "game/ads/inactivity_countdown.h"
#include "sdk/mediation/mediation_sdk.h"
#include "sdk/services/service_hub.h"

namespace {

// Names the delayed call for both Invoke and CancelInvoke, which must use the same key.
constexpr const char* kResetCall = "ResetInterstitialCount";
constexpr sdk::AdFormat kTieredFormat = sdk::AdFormat::TieredInterstitial;

// Reads instance rather than calling Instance(), so no countdown is created just to be paused.
void stopCountdown() {
    if (InactivityCountdown::instance) InactivityCountdown::instance->CanCheckInActivty = false;
}

void resumeCountdown() {
    if (InactivityCountdown::instance) InactivityCountdown::instance->CanCheckInActivty = true;
}

}  // namespace

engine::Ref<ThreeTierManager> ThreeTierManager::Instance;

namespace {
[[maybe_unused]] const bool kThreeTierManagerRunStateListed = game::ListRunStateReset([] { ThreeTierManager::Instance.reset(); });
}  // namespace

// showAd logs this name before its range check, so a value outside the enum has to give a text
// too.
const char* ThreeTierManager::ThreeTierAdName(ThreeTierAd type) {
    switch (type) {
        case STATIC: return "STATIC";
        case INTERSTITIAL: return "INTERSTITIAL";
        case REWARDED: return "REWARDED";
        case REWARDED_INTERSTITIAL: return "REWARDED_INTERSTITIAL";
        case OPEN_AD: return "OPEN_AD";
    }
    return "UNKNOWN";
}

sdk::MediationSdk& ThreeTierManager::sdk() const { return AdSdkModule::Sdk(engine()); }

void ThreeTierManager::Awake() {
    Instance = this;
    // Ids that are already set win over the built-in ones. They must be in place before any ad
    // event arrives, because ownsEvent compares against them.
    if (INTERSTITIAL_ID_TIER_1.empty()) INTERSTITIAL_ID_TIER_1 = AdsIds::InterstitialTier1;
    if (INTERSTITIAL_ID_TIER_2.empty()) INTERSTITIAL_ID_TIER_2 = AdsIds::InterstitialTier2;
    if (INTERSTITIAL_ID_TIER_3.empty()) INTERSTITIAL_ID_TIER_3 = AdsIds::InterstitialTier3;
    subscribe();
    engine::Ref<ThreeTierManager> self(this);
    const sdk::ListenerId id = sdk().onMobileAdsInitialized().add([self](const bool&) {
        // Only the first initialised event starts a load; a repeated one is ignored.
        if (!self || self->initialised_) return;
        self->initialised_ = true;
        self->LoadInterstitialAd(false);
    });
    unsubscribe_.push_back([this, id] { sdk().onMobileAdsInitialized().remove(id); });
    sdk().initializeMobileAds();
}

void ThreeTierManager::OnDestroy() {
    for (auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
    // Awake lets the newest manager take over Instance, so an older one that goes away must not
    // clear it.
    if (Instance.get() == this) Instance = nullptr;
}

void ThreeTierManager::subscribe() {
    sdk::FormatEvents& events = sdk().events(kTieredFormat);
    engine::Ref<ThreeTierManager> self(this);
    // Adds a handler and stores the matching removal for OnDestroy. The event list is captured by
    // reference, so it must still exist when the removals run.
    auto keep = [this](auto& list, auto handler) {
        const sdk::ListenerId id = list.add(handler);
        unsubscribe_.push_back([&list, id] { list.remove(id); });
    };
    keep(events.loaded, [self](const sdk::AdInfo& ad) { if (self) self->OnLoaded(ad); });
    keep(events.loadFailed, [self](const std::string& id, const sdk::AdError& e) { if (self) self->OnLoadFailed(id, e); });
    keep(events.displayed, [self](const sdk::AdInfo& ad) { if (self) self->OnOpened(ad); });
    keep(events.hidden, [self](const sdk::AdInfo& ad) { if (self) self->OnClosed(ad); });
    keep(events.displayFailed, [self](const sdk::AdInfo& ad, const sdk::AdError& e) { if (self) self->OnFailedToOpen(ad, e); });
    keep(events.revenuePaid, [self](const sdk::AdInfo& ad) { if (self) self->OnPaid(ad); });
    keep(events.clicked, [self](const sdk::AdInfo& ad) { if (self) self->OnClicked(ad); });
}

// The handlers receive the events of the whole ad format; each of them uses this to drop ad units
// that are not one of the three tiers.
bool ThreeTierManager::ownsEvent(const std::string& adUnitId) const {
    return adUnitId == INTERSTITIAL_ID_TIER_1 || adUnitId == INTERSTITIAL_ID_TIER_2 || adUnitId == INTERSTITIAL_ID_TIER_3;
}

void ThreeTierManager::showAd(ThreeTierAd type) {
    if (!AdConstants::shouldDisplayAds()) {
        engine::Log::info(std::string("USER has remove ads ") + ThreeTierAdName(type) + " cannnot be shown");
        return;
    }
    // Relies on STATIC being the lowest and OPEN_AD the highest value of the enum.
    if (type > OPEN_AD || type < STATIC) return;
    if (type == INTERSTITIAL) {
        showInterstitialAd();
    } else {
        engine::Log::info("Ad not enable");
    }
}

// Any index other than 2 or 3 falls back to the first tier.
std::string ThreeTierManager::GetCurrentInterstitialAdID() const {
    if (interstitialTierIndex == 2) return INTERSTITIAL_ID_TIER_2;
    if (interstitialTierIndex == 3) return INTERSTITIAL_ID_TIER_3;
    return INTERSTITIAL_ID_TIER_1;
}

// With idIncrement the tier goes 1, 2, 3 and back to 1, and it advances even when ads are switched
// off. The load finishes later through OnLoaded or OnLoadFailed, so the returned id is that of an
// ad still held, not of the one being requested.
std::string ThreeTierManager::LoadInterstitialAd(bool idIncrement) {
    if (idIncrement) interstitialTierIndex = interstitialTierIndex >= 3 ? 1 : interstitialTierIndex + 1;
    const std::string id = GetCurrentInterstitialAdID();
    if (!AdConstants::shouldDisplayAds()) {
        engine::Log::info("User has done remove ads");
        return interstitialAd;
    }
    // The held ad is destroyed before the next is requested, so at most one is kept.
    if (!interstitialAd.empty()) {
        sdk().destroyTieredInterstitial(interstitialAd);
        interstitialAd.clear();
    }
    engine::Log::info("[TierBasedAdManager] loading interstitial tier " + std::to_string(interstitialTierIndex) +
                      " - id: " + id);
    // Set before the request, so that a result delivered during the call is not overwritten.
    isLoadingInterstitialAd = true;
    sdk().loadTieredInterstitial(id);
    return interstitialAd;
}

// The empty test keeps a blank id from the SDK; the SDK then decides whether the stored ad can
// still be shown.
bool ThreeTierManager::isIntersitialAdAvailable() {
    return !interstitialAd.empty() && sdk().isTieredInterstitialReady(interstitialAd);
}

// Only clears the count and starts no load; the next showInterstitialAd that finds no ad does
// that.
void ThreeTierManager::ResetInterstitialCount() {
    if (failedAttemptsToLoadInterstitial > kFailuresBeforePause) failedAttemptsToLoadInterstitial = 0;
}

void ThreeTierManager::showInterstitialAd() {
    if (isLoadingInterstitialAd) engine::Log::info("[TierBasedAdManager] an interstitial load is outstanding already");
    if (isIntersitialAdAvailable()) {
        // Repeated here because this method is also registered for reflection and can be called
        // without showAd.
        if (!AdConstants::shouldDisplayAds()) {
            engine::Log::info("Remove ad done interstitial call cancel");
            return;
        }
        AdConstants::IsAdWasShowing = true;
        AdAnalysis(kTierEventPrefix + std::to_string(interstitialTierIndex));
        AdConstants::resumeFromAds = true;
        sdk().showTieredInterstitial(interstitialAd);
        // The countdown stays idle until OnClosed or OnFailedToOpen resumes it.
        stopCountdown();
        engine::Log::info("------ Showing interstitial AD: Tier{" + std::to_string(interstitialTierIndex) + " }-)} -------");
        return;
    }
    // Nothing is shown on this path: the call only requests an ad of the current tier for a later
    // attempt.
    engine::Log::info("[TierBasedAdManager] ------ interstitial AD IS NOT READY YET ------- ");
    LoadInterstitialAd(false);
}

void ThreeTierManager::AdAnalysis(const std::string& name) {
    engine::Log::info("[TierBasedAdManager] analytics event " + name);
    // Called just before the ad is shown, so an exception from analytics is logged here and does
    // not stop the show.
    try {
        sdk::ServiceHub::Of(engine()).analytics().logEvent(name);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("[TierBasedAdManager] analytics event failed: ") + e.what());
    }
}

// checkForLoad is set when the countdown runs out and cleared by the panel's close(), so a show
// that the countdown did not ask for opens no panel. Counting then waits until close() or
// resumeCountdown allows it again.
void ThreeTierManager::openInSceneAdPanelIfAsked() {
    InactivityCountdown* countdown = InactivityCountdown::instance.get();
    if (!countdown || !countdown->checkForLoad) return;
    countdown->ShowInSceneAdPanel();
    countdown->CanCheckInActivty = false;
}

void ThreeTierManager::OnLoaded(const sdk::AdInfo& ad) {
    if (!ownsEvent(ad.adUnitId)) return;
    engine::Log::info("[TierBasedAdManager] interstitial loaded: tier " + std::to_string(interstitialTierIndex) +
                      " network " + ad.networkName);
    interstitialAd = ad.adUnitId;
    isLoadingInterstitialAd = false;
    failedAttemptsToLoadInterstitial = 0;
    // A success has already zeroed the count, so a pending reset is no longer needed.
    CancelInvoke(kResetCall);
}

void ThreeTierManager::OnLoadFailed(const std::string& adUnitId, const sdk::AdError& error) {
    if (!ownsEvent(adUnitId)) return;
    engine::Log::info("[TierBasedAdManager] interstitial failed to load: " + std::string(error.name()) + " " + error.message);
    isLoadingInterstitialAd = false;
    ++failedAttemptsToLoadInterstitial;
    // Past the limit the method returns without trying another tier or opening the panel, and only
    // schedules the reset of the count.
    if (failedAttemptsToLoadInterstitial > kFailuresBeforePause) {
        Invoke(kResetCall, kResetCountSeconds, [this] { ResetInterstitialCount(); });
        return;
    }
    LoadInterstitialAd(true);
    openInSceneAdPanelIfAsked();
}

void ThreeTierManager::OnOpened(const sdk::AdInfo& ad) {
    if (!ownsEvent(ad.adUnitId)) return;
    engine::Log::info("-------- interstitial ad Opened --------");
    engine::Log::info("-------- interstitial ad Imprasseioned --------");
    openInSceneAdPanelIfAsked();
}

void ThreeTierManager::OnClosed(const sdk::AdInfo& ad) {
    if (!ownsEvent(ad.adUnitId)) return;
    engine::Log::info("-------- interstitial ad closed --------");
    AdConstants::IsAdWasShowing = true;
    resumeCountdown();
    engine::Log::info("-------- interstitial ad dismissed --------");
    // The shown ad is used up; with the id cleared, LoadInterstitialAd skips the destroy call and
    // requests the same tier again.
    interstitialAd.clear();
    LoadInterstitialAd(false);
}

void ThreeTierManager::OnFailedToOpen(const sdk::AdInfo& ad, const sdk::AdError& error) {
    if (!ownsEvent(ad.adUnitId)) return;
    engine::Log::info(std::string("-------- interstitial ad  Failed -------- ") + error.name());
    resumeCountdown();
    interstitialAd.clear();
    // Unlike a normal close, a failed show moves on to the next tier.
    LoadInterstitialAd(true);
}

void ThreeTierManager::OnPaid(const sdk::AdInfo& ad) {
    if (!ownsEvent(ad.adUnitId)) return;
    // Rounds instead of truncating, so a product just under a whole number is not logged one too
    // low: 0.0123 USD gives 12300 micros.
    engine::Log::info("[TierBasedAdManager] paid " + std::to_string(std::llround(ad.revenue * 1e6)) + " USD micros");
}

void ThreeTierManager::OnClicked(const sdk::AdInfo& ad) {
    if (ownsEvent(ad.adUnitId)) engine::Log::info("a-------- interstitial ad Clicked --------");
}

void ThreeTierManager::reflect(engine::Reflector<ThreeTierManager>& r) {
    r.field("INTERSTITIAL_ID_TIER_1", &ThreeTierManager::INTERSTITIAL_ID_TIER_1)
        .field("INTERSTITIAL_ID_TIER_2", &ThreeTierManager::INTERSTITIAL_ID_TIER_2)
        .field("INTERSTITIAL_ID_TIER_3", &ThreeTierManager::INTERSTITIAL_ID_TIER_3)
        .field("interstitialAd", &ThreeTierManager::interstitialAd)
        .field("interstitialTierIndex", &ThreeTierManager::interstitialTierIndex)
        .field("isLoadingInterstitialAd", &ThreeTierManager::isLoadingInterstitialAd)
        .field("failedAttemptsToLoadInterstitial", &ThreeTierManager::failedAttemptsToLoadInterstitial)
        .method("showAd", &ThreeTierManager::showAd)
        .method("showInterstitialAd", &ThreeTierManager::showInterstitialAd)
        .method("LoadInterstitialAd", &ThreeTierManager::LoadInterstitialAd)
        .method("isIntersitialAdAvailable", &ThreeTierManager::isIntersitialAdAvailable)
        .method("GetCurrentInterstitialAdID", &ThreeTierManager::GetCurrentInterstitialAdID)
        .method("ResetInterstitialCount", &ThreeTierManager::ResetInterstitialCount);
}
