#include "game/analytics/tovel_analysis_manager.h"

#include <sstream>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "game/core/log_colour.h"

engine::Ref<TovelAnalysisManager> TovelAnalysisManager::Instance;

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
    engine::Log::info(game::core::colorize("Remote config unavailable: the local JSON is in use", "Red", true));
    OnRemoteConfigInitialized.invoke();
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
        .method("AdAnalysis", &TovelAnalysisManager::AdAnalysis);
}
