#include "game/analytics/tovel_analysis_manager.h"

#include <sstream>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "game/ads/ad_constants.h"
#include "game/core/run_state.h"

engine::Ref<TovelAnalysisManager> TovelAnalysisManager::Instance;

namespace {
[[maybe_unused]] const bool kRunStateListed = game::ListRunStateReset([] { TovelAnalysisManager::Instance.reset(); });
}  // namespace

TovelAnalysisManager* TovelAnalysisManager::instance() {
    if (!Instance) {
        engine::Log::error(
            "TovelAnalysisManager instance is null. Make sure the instance is initialized before accessing it.");
        return nullptr;
    }
    return Instance.get();
}

void TovelAnalysisManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void TovelAnalysisManager::Start() {
    engine::Log::info("Checking Dependencies");
    // No analytics service is linked into this build: the bring-up ends at once.
    engine::Log::info("Analytics services unavailable; events are logged only");
    OnFirebaseInitialized.invoke();
}

void TovelAnalysisManager::FetchFireBase() {
    // Without a remote-configuration service the fetch fails and the local values stay.
    engine::Log::info("Fetch encountered an error.");
    engine::Log::info(AdConstants::Colorize("Remote config unavailable: the local JSON is in use", "Red", true));
    OnRemoteConfigInitialized.invoke();
}

void TovelAnalysisManager::AdAnalysis(AdController::AdType type) {
    switch (type) {
        case AdController::STATIC: AdAnalysis(std::string("ad_static")); return;
        case AdController::INTERSTITIAL: AdAnalysis(std::string("ad_interstitial")); return;
        case AdController::REWARDED: AdAnalysis(std::string("ad_rewarded")); return;
        case AdController::REWARDED_INTERSTITIAL: AdAnalysis(std::string("ad_rewarded_interstitial")); return;
        case AdController::NO_AD: AdAnalysis(std::string("ad_no_reward")); return;
        case AdController::OPEN_AD: AdAnalysis(std::string("ad_app_open")); return;
        case AdController::OPEN_AD_MAX: AdAnalysis(std::string("ad_app_open_max")); return;
        case AdController::INTERSTITIAL_LIMITED: AdAnalysis(std::string("ad_limited_interstitial")); return;
        case AdController::AudioMob: return;
    }
}

void TovelAnalysisManager::AdAnalysis(AdController::BannerAdTypes type) {
    switch (type) {
        case AdController::BANNER: AdAnalysis(std::string("ad_banner")); return;
        case AdController::ADAPTIVE: AdAnalysis(std::string("ad_adaptive_banner")); return;
        case AdController::NATIVE: AdAnalysis(std::string("ad_native")); return;
        case AdController::IDLE_NATIVE: return;
    }
}

void TovelAnalysisManager::AdAnalysis(const std::string& eventName) {
    if (!sendAnalytics) return;
    sendAdEvent(eventName);
}

void TovelAnalysisManager::sendAdEvent(const std::string& eventName) {
    switch (analyticsType) {
        case EngineAnalytics: engine::Log::info("analytics: Ads_Analysis " + eventName); return;
        case AnalyticsService: engine::Log::info("analytics: event " + eventName); return;
        case NoAnalytics: engine::Log::info("No analytics sent"); return;
        case OtherBackEnd: return;
    }
}

void TovelAnalysisManager::PaidAdAnalytics(const std::string& adString, const sdk::AdInfo& adInfo) {
    if (!sendAnalytics) return;
    std::ostringstream value;
    value << adInfo.revenue;
    switch (analyticsType) {
        case AnalyticsService:
            engine::Log::info("analytics: event paid_ad_impressions_new ad_source=" + adInfo.networkName +
                              " ad_unit_name=" + adInfo.adUnitId + " ad_format=" + adString +
                              " value=" + value.str() + " currency=USD");
            engine::Log::info("mz paid event sent");
            return;
        case EngineAnalytics:
            engine::Log::info("analytics: paid_ad_impressions valueMicros=" + value.str() +
                              " precision=" + adInfo.revenuePrecision + " network=" + adInfo.networkName);
            return;
        case NoAnalytics: engine::Log::info("No analytics sent"); return;
        case OtherBackEnd: return;
    }
}

void TovelAnalysisManager::reflect(engine::Reflector<TovelAnalysisManager>& r) {
    r.field("analyticsType", &TovelAnalysisManager::analyticsType)
        .field("sendAnalytics", &TovelAnalysisManager::sendAnalytics)
        .method("FetchFireBase", &TovelAnalysisManager::FetchFireBase)
        .method("AdAnalysis", static_cast<void (TovelAnalysisManager::*)(const std::string&)>(
                                  &TovelAnalysisManager::AdAnalysis));
}
