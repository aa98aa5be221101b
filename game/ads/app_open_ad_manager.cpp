/*
 * Loads, holds and shows one app-open ad at a time. LoadAOA requests the id of the current tier,
 * and the SDK's events drive the rest: a failure moves on to the next tier, a success stores the
 * ad and its load time, and closing the ad or failing to display it requests a new one.
 * ShowAdIfAvailable is the single way to the screen and applies the gates for ads, prefs and
 * analytics. The manager is created on first use and dropped by ResetToInitialValues.
 */
#include "game/ads/app_open_ad_manager.h"

#include "engine/object/reflector.h"
#include "game/core/run_state.h"
#include <chrono>

#include "engine/log/log.h"
#include "engine/object/reflection.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_sdk_module.h"
#include "game/ads/ads_ids.h"
#include "game/core/reflected_call.h"
#include "sdk/mediation/mediation_sdk.h"

namespace {

constexpr sdk::AdFormat kFormat = sdk::AdFormat::AppOpen;
constexpr const char* kAppOpenCheckKey = "AppOpenCheck_";

// The default for utcNow, counted from the system clock's epoch with fractions of a second kept.
double systemUtcSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

bool AppOpenAdManager::ConfigOpenApp = true;
bool AppOpenAdManager::ConfigResumeApp = true;
bool AppOpenAdManager::hasDisplayedFirstAd = false;
bool AppOpenAdManager::ResumeFromAds = false;
std::unique_ptr<AppOpenAdManager> AppOpenAdManager::instance_;

AppOpenAdManager::AppOpenAdManager() : utcNow(systemUtcSeconds) {}

AppOpenAdManager::~AppOpenAdManager() = default;

// The reference is valid until ResetToInitialValues destroys the manager, so fetch it for each use
// instead of storing it.
AppOpenAdManager& AppOpenAdManager::Instance() {
    if (!instance_) instance_ = std::make_unique<AppOpenAdManager>();
    return *instance_;
}

namespace {
[[maybe_unused]] const bool kAppOpenAdManagerRunStateListed = game::ListRunStateReset(&AppOpenAdManager::ResetToInitialValues);
}  // namespace

// Destroying the manager also expires alive_, which silences the handlers it left in the SDK's
// lists. The values here must match the static initialisers above.
void AppOpenAdManager::ResetToInitialValues() {
    instance_.reset();
    ConfigOpenApp = true;
    ConfigResumeApp = true;
    hasDisplayedFirstAd = false;
    ResumeFromAds = false;
}

sdk::MediationSdk& AppOpenAdManager::sdk() const { return AdSdkModule::Sdk(engine::Engine::get()); }

std::string AppOpenAdManager::ID_TIER_1() const { return AdsIds::AppOpenAdTier1; }
std::string AppOpenAdManager::ID_TIER_2() const { return AdsIds::AppOpenAdTier2; }
std::string AppOpenAdManager::ID_TIER_3() const { return AdsIds::AppOpenAdTier3; }

// Any index other than 2 or 3 gives tier 1, so the result is a tier's id whatever tierIndex holds.
std::string AppOpenAdManager::currentTierId() const {
    if (tierIndex == 2) return ID_TIER_2();
    if (tierIndex == 3) return ID_TIER_3();
    return ID_TIER_1();
}

// The event lists belong to the format, not to this manager; each handler uses this test to ignore
// ids that are not one of its tiers.
bool AppOpenAdManager::owns(const std::string& adUnitId) const {
    return adUnitId == ID_TIER_1() || adUnitId == ID_TIER_2() || adUnitId == ID_TIER_3();
}

// The limit is 4 * 3600 = 14400 seconds and is exclusive: an ad aged 14399 s is available, one
// aged 14400 s is not. Since loadTime also comes from utcNow, a replacement clock must count from
// the same epoch as the one in use at load time.
bool AppOpenAdManager::IsAdAvailable() const { return !ad.empty() && utcNow() - loadTime < kAdLifetimeSeconds; }

void AppOpenAdManager::LoadAd() { LoadAOA(); }

void AppOpenAdManager::LoadAOA() {
    // One set of handlers for the run: attaching on every show would reload once per attach.
    attachHandlers();
    sdk().loadAppOpenAd(currentTierId());
}

void AppOpenAdManager::attachHandlers() {
    // Repeated calls with the same SDK return here. A different SDK object has empty lists of its
    // own, so it gets a fresh set of handlers.
    if (attachedTo_ == &sdk()) return;
    attachedTo_ = &sdk();
    sdk::FormatEvents& events = sdk().events(kFormat);
    const std::weak_ptr<int> alive = alive_;
    // Wraps each handler in a check of alive_. The handlers capture this, so calling one after the
    // manager's destruction would touch freed memory.
    auto keep = [alive](auto& list, auto handler) {
        list.add([alive, handler](const auto&... args) {
            if (!alive.expired()) handler(args...);
        });
    };
    keep(events.loaded, [this](const sdk::AdInfo& info) {
        if (!owns(info.adUnitId)) return;
        ad = info.adUnitId;
        // The next request starts from the top tier again, whichever tier answered this time.
        tierIndex = 1;
        loadTime = utcNow();
        // Only the first load of a manager's life tries to show at once. The flag is set after the
        // attempt whatever its outcome, so later loads wait for a call to ShowAdIfAvailable.
        if (!showFirstOpen && ConfigOpenApp) {
            ShowAdIfAvailable();
            showFirstOpen = true;
        }
    });
    keep(events.loadFailed, [this](const std::string& adUnitId, const sdk::AdError& error) {
        if (!owns(adUnitId)) return;
        engine::Log::info("Failed to load AOA tier " + std::to_string(tierIndex) + " - id: " + adUnitId +
                          ". Reason: " + error.message);
        // Tier 1 failing gives index 2 and a request for the second id. Tier 3 failing gives 4,
        // which wraps to 1 and ends the chain without a request; stopping there avoids an endless
        // loop while no tier can deliver. The next attempt then comes from LoadAd or
        // ShowAdIfAvailable.
        ++tierIndex;
        if (tierIndex > 3) {
            tierIndex = 1;
            return;
        }
        LoadAOA();
    });
    keep(events.hidden, [this](const sdk::AdInfo& info) {
        if (!owns(info.adUnitId)) return;
        // The ad is used up, so it is dropped before its replacement is requested; until that
        // loads, IsAdAvailable is false.
        ad.clear();
        isShowingAd = false;
        LoadAOA();
    });
    keep(events.displayFailed, [this](const sdk::AdInfo& info, const sdk::AdError& error) {
        if (!owns(info.adUnitId)) return;
        engine::Log::info("Failed to present the ad (reason: " + error.message + ")");
        ad.clear();
        isShowingAd = false;
        LoadAOA();
    });
    keep(events.displayed, [this](const sdk::AdInfo& info) {
        if (owns(info.adUnitId)) isShowingAd = true;
    });
    keep(events.revenuePaid, [this](const sdk::AdInfo& info) {
        if (owns(info.adUnitId))
            engine::Log::info("Received paid event. (currency: USD, value: " + std::to_string(info.revenue));
    });
}

// Shows the held ad or, when there is none or it has expired, requests a new one for a later call.
// While an ad is already on screen and still within its lifetime, neither happens.
void AppOpenAdManager::ShowAdIfAvailable() {
    if (!AdConstants::shouldDisplayAds()) return;
    if (IsAdAvailable() && !isShowingAd) {
        attachHandlers();
        // With the pref at 0, the value GetInt gives for a key not yet stored, the ad is not shown
        // but stays held for a later call.
        if (engine::Engine::get().prefs().GetInt(kAppOpenCheckKey) != 0) {
            // The event goes out before the ad, and its failure cancels the show, leaving the ad
            // held.
            if (!sendShownEvent()) return;
            sdk().showAppOpenAd(ad);
        } else {
            engine::Log::info("first flow app open not shown");
        }
        return;
    }
    if (!IsAdAvailable()) {
        // An expired ad is cleared here, so its id is not kept while the new request runs.
        ad.clear();
        LoadAOA();
    }
}

bool AppOpenAdManager::sendShownEvent() const {
    // The analysis manager is reached by name; without one no app-open ad is shown.
    if (game::core::callOnFirst("TovelAnalysisManager", "AdAnalysis", nlohmann::json::array({"ad_app_open"})))
        return true;
    engine::Log::info("app open not shown: no analysis manager");
    return false;
}

// Makes the switches and the manager's state reachable by name. The methods go through Instance,
// so even a read such as TierIndex creates the manager if none exists.
void AppOpenAdManager::RegisterStatics() {
    engine::StaticRegistry::instance().add("AppOpenAdManager", [](engine::StaticReflector& r) {
        r.field("ConfigOpenApp", &AppOpenAdManager::ConfigOpenApp)
            .field("ConfigResumeApp", &AppOpenAdManager::ConfigResumeApp)
            .field("hasDisplayedFirstAd", &AppOpenAdManager::hasDisplayedFirstAd)
            .field("ResumeFromAds", &AppOpenAdManager::ResumeFromAds)
            .method("LoadAd", +[] { AppOpenAdManager::Instance().LoadAd(); })
            .method("ShowAdIfAvailable", +[] { AppOpenAdManager::Instance().ShowAdIfAvailable(); })
            .method("IsAdAvailable", +[] { return AppOpenAdManager::Instance().IsAdAvailable(); })
            .method("HeldAd", +[] { return AppOpenAdManager::Instance().ad; })
            .method("TierIndex", +[] { return AppOpenAdManager::Instance().tierIndex; });
    });
}
