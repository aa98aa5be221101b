#pragma once
// Brings up the analytics and remote-configuration services on the persistent ad object,
// tells the scene when each is usable, and sends the ad analytics.
#include <string>

#include "engine/object/component.h"
#include "game/core/callback_hook.h"
#include "sdk/mediation/ad_types.h"

class TovelAnalysisManager : public engine::Component {
    TT_COMPONENT(TovelAnalysisManager)
public:
    enum AnalyticsType {
        EngineAnalytics = 0,
        AnalyticsService = 1,
        OtherBackEnd = 2,
        NoAnalytics = 3,
    };

    static engine::Ref<TovelAnalysisManager> Instance;
    // The manager; logs an error and gives null when there is none.
    static TovelAnalysisManager* instance();

    AnalyticsType analyticsType = AnalyticsService;
    bool sendAnalytics = true;
    // Scene listeners: services up, then remote values usable.
    CallbackHook<> OnFirebaseInitialized;
    CallbackHook<> OnRemoteConfigInitialized;

    void FetchFireBase();
    // One ad event by its analytics name ("ad_rewarded", "ad_banner", ...).
    void AdAnalysis(const std::string& eventName);
    void PaidAdAnalytics(const std::string& adString, const sdk::AdInfo& adInfo);

    void Awake() override;
    void Start() override;

    static void reflect(engine::Reflector<TovelAnalysisManager>& r);

private:
    void sendAdEvent(const std::string& eventName);
};
